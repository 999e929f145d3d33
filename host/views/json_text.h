// The JSON documents the host builds as objects (the diff's, the images'
// index) written out.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace zud {
namespace host {

// Serialises without throwing; text that is not UTF-8 is replaced. `indent`
// -1 for one line.
std::string JsonText(const nlohmann::ordered_json& document, int indent = -1);

}  // namespace host
}  // namespace zud
