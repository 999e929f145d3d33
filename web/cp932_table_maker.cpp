// Writes the Shift-JIS tables of the browser build (cp932_table.h) from this
// system's own conversion (platform/codepage.cpp over iconv), so that the
// browser build converts every character to the bytes the native build gives:
//   cp932_table_maker OUT.h
// The conversion keeps no state from one character to the next, so a table
// of single characters gives the same bytes for any text.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/codepage.h"

namespace {

constexpr uint16_t kNone = 0xFFFF;

std::string Utf8(uint32_t code) {
  std::string s;
  platform::AppendUtf8(code, s);
  return s;
}

// The one code point of `utf8` (of the first plane), or -1 when it holds
// another number of them or the replacement character.
int OneCodePoint(const std::string& utf8) {
  if (utf8 == "\xEF\xBF\xBD") return -1;
  const unsigned char c = utf8.empty() ? 0 : static_cast<unsigned char>(utf8[0]);
  const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  if (utf8.size() != length || length == 4) return -1;
  uint32_t code = length == 1 ? c : c & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(utf8[k]) & 0x3F);
  return static_cast<int>(code);
}

void PutTable(std::FILE* out, const char* declaration, const uint16_t* values, size_t count) {
  std::fprintf(out, "%s = {", declaration);
  for (size_t i = 0; i < count; ++i) std::fprintf(out, "%s0x%X,", i % 16 ? "" : "\n  ", values[i]);
  std::fprintf(out, "\n};\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: cp932_table_maker OUT.h\n");
    return 2;
  }
  // Unicode to Shift-JIS: the bytes of every code point of the first plane.
  std::vector<uint16_t> from(0x10000, kNone);
  for (uint32_t code = 0; code <= 0xFFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    std::string sjis;
    if (!platform::Utf8ToSjis(Utf8(code), sjis)) continue;
    if (sjis.size() == 1) from[code] = static_cast<unsigned char>(sjis[0]);
    else if (sjis.size() == 2) from[code] = static_cast<uint16_t>(static_cast<unsigned char>(sjis[0]) << 8 | static_cast<unsigned char>(sjis[1]));
    else {
      std::fprintf(stderr, "U+%04X gives %zu bytes\n", code, sjis.size());
      return 1;
    }
  }
  // Shift-JIS to Unicode: single bytes, and the pairs of each lead byte.
  std::vector<uint16_t> single(256, 0);
  for (int b = 0; b < 256; ++b) {
    const int code = OneCodePoint(platform::SjisToUtf8(std::string(1, static_cast<char>(b))));
    if (code >= 0) single[b] = static_cast<uint16_t>(code);
  }
  std::vector<uint16_t> leadIndex(256, kNone);
  std::vector<uint16_t> pairs;
  for (int b = 0x80; b < 256; ++b) {
    if (single[b] != 0) continue;
    std::vector<uint16_t> row(256, 0);
    bool any = false;
    for (int t = 0; t < 256; ++t) {
      const std::string two{static_cast<char>(b), static_cast<char>(t)};
      const int code = OneCodePoint(platform::SjisToUtf8(two));
      if (code > 0) row[t] = static_cast<uint16_t>(code), any = true;
    }
    if (!any) continue;
    leadIndex[b] = static_cast<uint16_t>(pairs.size() / 256);
    pairs.insert(pairs.end(), row.begin(), row.end());
  }

  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "// Made by cp932_table_maker from this system's Shift-JIS conversion; do not edit.\n");
  std::fprintf(out, "#pragma once\n#include <cstdint>\n\nnamespace platform {\nnamespace {\n\n");
  std::fprintf(out, "constexpr uint16_t kCp932None = 0x%X;\n", kNone);
  PutTable(out, "const uint16_t kCp932FromUnicode[0x10000]", from.data(), from.size());
  PutTable(out, "const uint16_t kCp932ToUnicodeSingle[256]", single.data(), single.size());
  std::fprintf(out, "const int16_t kCp932Lead[256] = {");
  for (int b = 0; b < 256; ++b) std::fprintf(out, "%s%d,", b % 16 ? "" : "\n  ", leadIndex[b] == kNone ? -1 : leadIndex[b]);
  std::fprintf(out, "\n};\n");
  char declaration[80];
  std::snprintf(declaration, sizeof declaration, "const uint16_t kCp932ToUnicodePairs[%zu][256]", pairs.size() / 256);
  std::fprintf(out, "%s = {", declaration);
  for (size_t r = 0; r < pairs.size() / 256; ++r) {
    std::fprintf(out, "\n  {");
    for (int t = 0; t < 256; ++t) std::fprintf(out, "%s0x%X,", t % 16 ? "" : "\n   ", pairs[r * 256 + t]);
    std::fprintf(out, "\n  },");
  }
  std::fprintf(out, "\n};\n\n}  // namespace\n}  // namespace platform\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
