// The document of zudhost --json built as a JSON object, item by item from
// decoded items: the reference the streaming writer (host/views/json_output)
// is held to in the tests, byte for byte once serialised with JsonText. It
// nests the items on its own, so that a fault in the host's nesting shows.
#pragma once
#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/views/json_output.h"
#include "host/views/json_text.h"
#include "record_reader/record_decoder.h"

namespace zud {
namespace testing {

// The tree of decoded items: the root with its children. Items must start
// with the root, as Decode makes them (a cut-off list is fine).
// `rollbacks` (when given) gets the number of the guard's rollback notes.
nlohmann::ordered_json TreeJson(const std::vector<decode::Item>& items, size_t* rollbacks = nullptr);

// The whole document: format version, file, size, completeness, stop, report and tree.
nlohmann::ordered_json DocumentJson(const std::vector<decode::Item>& items, const host::DocumentInfo& info);

}  // namespace testing
}  // namespace zud
