// Turns decoded analyzed data into the indented lines the stand-in host
// prints. Nodes are indented two spaces per tree level; a field stands one
// level below the node that is open when it comes, and a level end closes
// the node open at its level, so later fields attach to the parent again.
//
//   sample.psd
//     File header section  @0 (0x0) size 26 (0x1A)
//       Signature  @0 (0x0) size 4 (0x4)  0x38425053 '8BPS' = 8BPS
//       Channels  @12 (0xC) size 2 (0x2)  3
//
// Labels, texts and notes are Shift-JIS and come out as UTF-8; character
// values are decoded by the rule of file_text.h.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/views/document_info.h"
#include "host/views/file_text.h"
#include "host/views/text_out.h"
#include "record_reader/record_decoder.h"

namespace zud {
namespace host {

// One line per root, node and field of the analyzed data `data`; level ends
// make no line. A malformed record ends the data (see decode::Walker).
std::vector<std::string> TreeLines(std::string_view data);
// The same lines, each ended by a line feed. With the file's bytes in
// `info`, Unicode fields the plug-in left without a value show their text
// read from the file and the host names what the plug-in does not;
// `rollbacks` (when given) gets the number of the guard's rollbacks met.
void PutTree(TextBuffer& out, std::string_view data, const DocumentInfo* info = nullptr, size_t* rollbacks = nullptr);
// PutTree of data that must be well-formed whole; when it is not, false with
// `error` saying why, and nothing of the tree in `out`.
bool PutCheckedTree(TextBuffer& out, std::string_view data, std::string& error, const DocumentInfo* info = nullptr,
                    size_t* rollbacks = nullptr);
// PutTree written to `out` in large blocks; false when a write failed.
bool WriteTree(std::FILE* out, std::string_view data);

// The line that ends the tree of a failed analysis shown as far as it got:
// where the file stood and why it stopped, indented like a field of the node
// still open at the end ("-- stopped at @1234 (0x4D2): message"; without an
// offset when `offset` is negative). `message` is UTF-8; its line breaks
// become blanks. When `offset` is at or past `fileSize` (when known), the
// line says that the file ends there and which node was being read.
std::string StopLine(std::string_view data, int64_t offset, const std::string& message, int64_t fileSize = -1);
// The label of the innermost node open at the end of the data (the root's
// when none is), UTF-8.
std::string OpenNodeLabel(std::string_view data);

// A value as the tree shows it: format 0 unsigned decimal, 1 the text in
// double quotes, 2 and 5 the bit pattern in hex with its characters in file
// order ('.' for unprintable ones), 3 signed decimal, 4 the double. A value
// whose width does not suit its format shows its bytes, e.g. [01 02 03].
std::string ValueText(const decode::Part& part);

// Shift-JIS text as UTF-8 for a terminal; control bytes become \xNN so that a
// text never breaks its line.
std::string TerminalText(const std::string& sjis);

}  // namespace host
}  // namespace zud
