/*
 * Turns an ordered JSON object into text, keeping its members in insertion order.
 */
#include "host/views/json_text.h"

namespace zud {
namespace host {

std::string JsonText(const nlohmann::ordered_json& document, int indent) {
  return document.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace host
}  // namespace zud
