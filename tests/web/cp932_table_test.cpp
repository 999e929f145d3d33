// The browser build's Shift-JIS conversion (tables) against the native one
// (iconv) it is made from: every character of the first plane both ways,
// every one- and two-byte sequence back, and random texts mixing the
// characters that need care (the twins code page 932 files elsewhere, its
// own single bytes, surrogates, characters without a form, bad bytes).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/codepage.h"

namespace tabled {
bool Utf16ToSjis(const uint16_t* units, size_t count, std::string& out);
bool Utf8ToSjis(const std::string& utf8, std::string& out);
std::string SjisToUtf8(const std::string& sjis);
}  // namespace tabled

namespace {

std::string Hex(const std::string& s) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string h;
  for (unsigned char c : s) h += {kDigits[c >> 4], kDigits[c & 15], ' '};
  return h;
}

// "ok BYTES" or "fails": what a conversion to Shift-JIS gave.
std::string ToSjis(bool ok, const std::string& out) { return ok ? "ok " + Hex(out) : "fails"; }

std::string NativeUtf16(const std::vector<uint16_t>& u) {
  std::string out;
  const bool ok = platform::Utf16ToSjis(u.data(), u.size(), out);
  return ToSjis(ok, out);
}
std::string TabledUtf16(const std::vector<uint16_t>& u) {
  std::string out;
  const bool ok = tabled::Utf16ToSjis(u.data(), u.size(), out);
  return ToSjis(ok, out);
}
std::string NativeUtf8(const std::string& s) {
  std::string out;
  const bool ok = platform::Utf8ToSjis(s, out);
  return ToSjis(ok, out);
}
std::string TabledUtf8(const std::string& s) {
  std::string out;
  const bool ok = tabled::Utf8ToSjis(s, out);
  return ToSjis(ok, out);
}

std::string Utf8(uint32_t c) {
  std::string s;
  platform::AppendUtf8(c, s);
  return s;
}

TEST(Cp932Tables, EveryUnitConvertsAsNatively) {
  int differences = 0, converted = 0;
  for (uint32_t u = 0; u <= 0xFFFF; ++u) {
    const std::vector<uint16_t> one{static_cast<uint16_t>(u)};
    const std::string native = NativeUtf16(one);
    if (native != "fails") ++converted;
    if (native != TabledUtf16(one) && ++differences <= 5) ADD_FAILURE() << "U+" << std::hex << u << ": " << native << " / " << TabledUtf16(one);
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    const std::string native8 = NativeUtf8(Utf8(u));
    if (native8 != TabledUtf8(Utf8(u)) && ++differences <= 5) ADD_FAILURE() << "UTF-8 U+" << std::hex << u << ": " << native8 << " / " << TabledUtf8(Utf8(u));
  }
  EXPECT_EQ(differences, 0);
  EXPECT_GT(converted, 7000);  // the table holds the characters of code page 932, not nothing
}

TEST(Cp932Tables, EveryByteAndPairDecodesAsNatively) {
  int differences = 0;
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    if (platform::SjisToUtf8(one) != tabled::SjisToUtf8(one) && ++differences <= 5) ADD_FAILURE() << "byte " << Hex(one);
    for (int t = 0; t < 256; ++t) {
      const std::string two{static_cast<char>(b), static_cast<char>(t)};
      if (platform::SjisToUtf8(two) != tabled::SjisToUtf8(two) && ++differences <= 5)
        ADD_FAILURE() << Hex(two) << ": " << Hex(platform::SjisToUtf8(two)) << " / " << Hex(tabled::SjisToUtf8(two));
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(Cp932Tables, MalformedUtf8FailsAsNatively) {
  const char* const kCases[] = {
      "\xC0\x80",          // overlong
      "a\x80",             // a lone continuation byte
      "\xED\xA0\x80",      // a surrogate
      "\xE3\x81",          // cut short
      "\xF0\x9F\x98\x80",  // beyond the first plane
      "\xF4\x90\x80\x80",  // beyond Unicode
      "\xE3\x81\x82\xFF",  // a good character, then a byte that starts nothing
  };
  for (const char* c : kCases) EXPECT_EQ(TabledUtf8(c), NativeUtf8(c)) << Hex(c);
}

TEST(Cp932Tables, MixedTextsConvertAsNatively) {
  // Units that need care, beside plain and Japanese ones.
  const std::vector<uint16_t> kPool = {'A', '~', '\\', 0x00, 0x7F, 0x80, 0xA5, 0xA2, 0xAC, 0xE4, 0x203E, 0x2014, 0x2016,
                                       0x2212, 0x301C, 0x3042, 0x30A2, 0x4E00, 0x9ED1, 0xFF5E, 0xFF61, 0xFF9F, 0xF8F0, 0xF8F1,
                                       0xF8F3, 0xD83D, 0xDE00, 0x0144, 0x4E2A, 0xE000, 0x2460, 0x2170, 0xFFE2};
  std::mt19937 random(932);
  int differences = 0;
  for (int i = 0; i < 20000; ++i) {
    std::vector<uint16_t> text(1 + random() % 8);
    for (uint16_t& u : text) u = kPool[random() % kPool.size()];
    if (NativeUtf16(text) != TabledUtf16(text) && ++differences <= 5) ADD_FAILURE() << NativeUtf16(text) << " / " << TabledUtf16(text);
    std::string bytes(1 + random() % 8, '\0');
    for (char& b : bytes) b = static_cast<char>(random() % 4 ? 0x80 + random() % 0x80 : random() % 0x80);
    if (platform::SjisToUtf8(bytes) != tabled::SjisToUtf8(bytes) && ++differences <= 5) ADD_FAILURE() << "back: " << Hex(bytes);
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace
