#include "host/views/columns.h"

#include <algorithm>

namespace zud {
namespace host {

size_t Width(const std::string& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) == 0x80) continue;
    // U+1100 and up in the ranges of wide characters, roughly: CJK, kana, Hangul, full-width forms.
    if (c >= 0xE1 && c <= 0xED && i + 1 < s.size()) {
      const unsigned char d = static_cast<unsigned char>(s[i + 1]);
      const bool wide = c == 0xE1 ? d < 0x88 : (c >= 0xE3 && c <= 0xE9) || (c == 0xEA && d >= 0xB0) || c == 0xEB || c == 0xEC || (c == 0xED && d < 0x9E);
      n += wide ? 2 : 1;
    } else if (c == 0xEF && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0xBC &&
               static_cast<unsigned char>(s[i + 1]) <= 0xBD) {
      n += 2;  // full-width forms
    } else if (c == 0xE2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0xBA) {
      n += 2;  // CJK radicals and symbols
    } else {
      n += 1;
    }
  }
  return n;
}

std::string Pad(const std::string& s, size_t width) { return s + std::string(width - std::min(width, Width(s)), ' '); }

}  // namespace host
}  // namespace zud
