// The columns a text takes on a terminal, for lining up UTF-8 text: the wide
// characters of East Asian scripts take two.
#pragma once
#include <cstddef>
#include <string>

namespace zud {
namespace host {

size_t Width(const std::string& s);
// `s` with blanks after it up to `width` columns (as it is when already wider).
std::string Pad(const std::string& s, size_t width);

}  // namespace host
}  // namespace zud
