// A document's tree written apart from its page, for a page that reads its
// items as it shows them (the browser page, docs/web.md): the tables of the
// items' places and ranges, and each item's JSON as the document has it,
// one after another. The items are the tree's in stream order (the root
// first; a level end that closes nodes is kept by the outermost of them, one
// that closes nothing is left out, as the page shows neither).
//
// The tables (little-endian; N items):
//   u32 N, u32 rollbacks (the guard's rollback notes in the tree)
//   i32 parent[N]     (-1 for the root)
//   u32 end[N]        (one past the last item below it: the children of i
//                      are i + 1, then end[i + 1], ... before end[i])
//   f64 offset[N], f64 size[N]   (-1 where it has none)
//   u32 sameLabel[N]  (the first item with the same label)
//   u32 json[N + 1]   (where each item's JSON starts in the items' JSON, and
//                      one past its end: item i ends before json[i + 1] - 1)
// The items' JSON is one JSON array of the items in that order, each the
// document's (--json) for it, a root's or node's with its children left
// out ("children":[]) and its "end" kept.
#pragma once
#include <string>
#include <string_view>

#include "host/views/json_output.h"

namespace zud {
namespace host {

// Writes the tables of the analyzed data `data` to `tablesPath` and the
// items' JSON to `jsonPath`; false with `error` set when a file cannot be
// written.
bool WriteItemTables(const std::string& tablesPath, const std::string& jsonPath, std::string_view data,
                     const DocumentInfo& info, std::string& error);

}  // namespace host
}  // namespace zud
