// The two file-name operations.
#pragma once
#include <string>

namespace zud {

#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// The part of the path after the last separator; empty when there is none.
std::string BaseName(const std::string& path);
// From the last full stop to the end, A to Z lower-cased; empty when there is none.
std::string ExtensionOf(const std::string& name);

}  // namespace zud
