// zudhost --textconv FILE: the tree as text made for line diffs, which git
// runs on both versions of a document before its own diff (a textconv
// driver). Each item is one line, indented two spaces a level below the
// root, with its label (a node by its name: Layer record "Back"), values,
// texts and notes, and no offsets or sizes, so that only what changed
// changes lines; a field of bytes the tree does not dissect (no value)
// stands with a short hash of them:
//
//   File header section
//     Channels  3
//     Reserved  [bytes 5f3a0c9e]
//   Image resources section
//     Image resource 1005 (ResolutionInfo structure)
//       ID  1005 = ResolutionInfo structure
//
// The root, named after the file (a temporary name when git runs it), is
// left out.
#pragma once
#include <string>
#include <string_view>

#include "host/views/file_text.h"

namespace zud {
namespace host {

// The text of the analyzed data `data` of the file whose bytes are `file`;
// false with `error` set when the data is malformed.
bool TextconvText(std::string_view data, const FileBytes& file, std::string& out, std::string& error);

}  // namespace host
}  // namespace zud
