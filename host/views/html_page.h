// One self-contained HTML page for a file (zudhost --html): the collapsible
// tree, a hex view that highlights the bytes of the selected item, a search
// over labels and values, the report and the thumbnail. It needs no network.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/views/json_output.h"
#include "record_reader/record_decoder.h"

namespace zud {
namespace host {

// A file up to this size is inlined whole; a larger one contributes its first
// bytes and the first bytes of every item, up to this many bytes in all.
constexpr uint64_t kInlineWholeFile = 8u << 20;
constexpr uint64_t kInlineHead = 64u << 10;
constexpr uint64_t kInlinePerItem = 4096;

// How the page holds its data: in the page (Whole), or apart (Apart): the
// page's data element left empty, and its data object written to `dataPath`
// with the document's tree left out (null) and none of the file's bytes
// (a page that reads the tree and the bytes from elsewhere; see item_table.h).
enum class PageForm { Whole, Apart };

// The page for the analyzed data `data` of the file at `path`, with the
// document of DocumentJson for its items as its data. False with `error` set
// when the page cannot be written.
bool WritePage(const std::string& outPath, std::string_view data, const DocumentInfo& info, const std::string& path,
               std::string& error, PageForm form = PageForm::Whole, const std::string& dataPath = std::string());

}  // namespace host
}  // namespace zud
