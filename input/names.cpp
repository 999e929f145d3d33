/*
 * Searches from the right, so the last separator or full stop decides where a name is split.
 */
#include "input/names.h"

namespace zud {

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind(kPathSeparator);
  return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

std::string ExtensionOf(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return std::string();
  // The full stop stays in: "A.TAR.GZ" gives ".gz".
  std::string ext = name.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

}  // namespace zud
