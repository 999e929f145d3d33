// The analyzed data as one JSON document per file (zudhost --json, and the
// data of the --html page). The document is lossless: every record of the
// stream can be written back from it byte for byte (see the README for the
// format).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/views/document_info.h"
#include "host/views/text_out.h"
#include "record_reader/record_decoder.h"
#include "record_reader/record_walker.h"

namespace zud {
namespace host {

// The version of the document's format ("zudhost" member).
constexpr int kJsonVersion = 2;

// Why a file gives no tree, as the JSON line of a file that fails says
// ("reason"): it cannot be read, the plug-in does not read it, the analysis
// failed, or the plug-in's data does not decode.
enum class FailureReason { Unreadable, Refused, Failed, Malformed };
const char* FailureReasonName(FailureReason reason);  // "unreadable", "refused", "failed", "malformed"

// The one line of a file that shows no document: {"zudhost", "file",
// "fileSize", "ok": false, "reason", "message"}, without its line feed.
void PutFailureJson(TextBuffer& out, const std::string& file, int64_t fileSize, FailureReason reason,
                    const std::string& message);

// A field carries this many of its first bytes in the file at most.
constexpr size_t kFileBytesPerField = 64;

// The whole document (format version, file, size, completeness, stop,
// report, warnings, tree, rollbacks) of the analyzed data `data`, written
// straight from the data (a malformed record ends it).
// `rollbacks` (when given) gets the number of the guard's rollbacks met.
void PutDocumentJson(TextBuffer& out, std::string_view data, const DocumentInfo& info, size_t* rollbacks = nullptr);
// PutDocumentJson of data that must be well-formed whole; when it is not,
// false with `error` saying why, and nothing of the document in `out`.
bool PutCheckedDocumentJson(TextBuffer& out, std::string_view data, const DocumentInfo& info, std::string& error,
                            size_t* rollbacks = nullptr);
std::string DocumentJsonText(std::string_view data, const DocumentInfo& info);

// Items written one at a time as the document writes each, in stream order
// (what follows a field or the one before it is read as the document's walk
// reads it): a field whole, a root or node up to its children's list
// ("children":[, which the caller closes).
class ItemHeadWriter {
 public:
  ItemHeadWriter(const FileBytes* bytes, const std::string& file);
  ~ItemHeadWriter();
  void Put(TextBuffer& out, const decode::ItemView& item);
  // An item that is not written (a level end) passes as the one before the next.
  void Pass(const decode::ItemView& item);
  size_t Rollbacks() const;  // the guard's rollback notes met so far

 private:
  struct Walking;
  Walking* walking_;
};

// Shift-JIS text as UTF-8, and whether the UTF-8 converts back to the same
// bytes (the document then needs no copy of the bytes).
std::string Utf8Text(const std::string& sjis, bool* exact);

}  // namespace host
}  // namespace zud
