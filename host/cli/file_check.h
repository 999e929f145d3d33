// What zudhost finds out about a file before the plug-in sees it, as a real
// host does: whether the system lets it be read, and why the plug-in's
// support test turns it down.
#pragma once
#include <string>

namespace zud {
namespace host {

// Empty when `path` is a regular file that can be read; otherwise what the
// system says (its strerror text: no such file, is a directory, permission
// denied ...).
std::string WhyUnreadable(const std::string& path);

// Why the support test refuses a readable file: it is empty, too large, or
// neither begins with the document signature nor has a side file's
// extension (its first bytes and its extension are named). In the language
// of the host texts.
std::string WhyRefused(const std::string& path);

}  // namespace host
}  // namespace zud
