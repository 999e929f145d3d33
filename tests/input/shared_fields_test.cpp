/*
 * Feeds the string, signature and field readers a few bytes built in memory and checks what they
 * return, what they dump and where they stop. AnalyzePart runs a lambda on an analyzer over those
 * bytes and reports the lambda's return value, the dump text, the error code and the position
 * afterwards. Readers that take a remaining count lower it through the pointer as they consume
 * bytes, so several tests check its value after the call too. The name tables are checked by
 * direct lookups, without an analyzer.
 */
#include "input/shared_fields.h"

#include <gtest/gtest.h>

#include "input/fields.h"
#include "tests/support/harness.h"

namespace zud {
namespace {

using testing::AnalyzePart;
using testing::ByteBuilder;
using testing::Lines;

// Handed to the readers as the code to report when the data runs short. Getting it back shows that
// the caller's code came through, and not a reader's own, such as 1 or 121.
constexpr uint32_t kCode = 125;

struct StringCase {
  const char* what;
  ByteBuilder input;
  uint32_t remaining;
  // Only the Pascal rows pass this on; the Unicode rows hold 0 as a filler.
  int padding;
  int result;
  // On success this is remaining less result. A failure still keeps what was read before it: 5
  // becomes 4 once the length byte is taken, while a refusal before the first read leaves the
  // count as it was.
  uint32_t remainingAfter;
  std::string dump;
  uint32_t code;
};

TEST(PascalString, Cases) {
  // Padding rounds the whole field, length byte included: 1 + 3 characters is already 4, while 1 +
  // 4 = 5 grows to 8. A failure after the length byte leaves a line with an offset but no length;
  // a refusal before it leaves no line.
  StringCase cases[] = {
      {"empty, padded to even", ByteBuilder().u8(0).u8(0), 10, kPadToEven, 2, 8, Lines({"F \"PString\" @0 +2"}), 0},
      {"3 chars to four", ByteBuilder().pascal("abc"), 10, kPadToFour, 4, 6,
       Lines({"F \"PString\" @0 +4 \"abc\""}), 0},
      {"4 chars to four reads the pad", ByteBuilder().pascal("abcd", 4), 8, kPadToFour, 8, 0,
       Lines({"F \"PString\" @0 +8 \"abcd\""}), 0},
      {"no padding", ByteBuilder().pascal("ab"), 3, kNoPadding, 3, 0, Lines({"F \"PString\" @0 +3 \"ab\""}), 0},
      {"room for less than two", ByteBuilder().u8(0).u8(0), 1, kPadToEven, -1, 1, "", kCode},
      {"chars beyond the count", ByteBuilder().pascal("abcdef"), 5, kNoPadding, -1, 4,
       Lines({"F \"PString\" @0"}), kCode},
      {"file ends inside", ByteBuilder().u8(9).str("ab"), 20, kNoPadding, -1, 19,
       Lines({"F \"PString\" @0"}), kCode},
  };
  for (StringCase& c : cases) {
    uint32_t remaining = c.remaining;
    auto r = AnalyzePart(c.input, [&](PsdAnalyzer& a) {
      // With a null name the field is labelled PString, as the rows expect.
      return AnalyzePascalString(a, nullptr, &remaining, kCode, c.padding);
    });
    EXPECT_EQ(r.result, c.result) << c.what;
    EXPECT_EQ(remaining, c.remainingAfter) << c.what;
    EXPECT_EQ(r.dump, c.dump) << c.what;
    EXPECT_EQ(r.code, c.code) << c.what;
  }
  auto r = AnalyzePart(ByteBuilder().u8(0), [](PsdAnalyzer& a) {
    return AnalyzePascalString(a, "x", nullptr, kCode, 0);
  });
  EXPECT_EQ(r.result, -1);
  EXPECT_EQ(r.code, 1u);  // no remaining count given
}

TEST(UnicodeString, Cases) {
  // The result is 4 bytes of count plus 2 for each UTF-16 unit. The emoji takes two units, so with
  // the "a" it makes 4 + 3 * 2 = 10. The huge count doubles to 0x100000002, which cut to 32 bits
  // would be 2 and would fit, so the row fails if the size is computed too narrowly.
  StringCase cases[] = {
      {"count 0 consumes the count only", ByteBuilder().u32(0), 10, 0, 4, 6, "", 0},
      {"ascii", ByteBuilder().unicode(u"Hi"), 8, 0, 8, 0, Lines({"F \"Name\" @0 +8 \"Hi\""}), 0},
      {"two Japanese characters become Shift-JIS", ByteBuilder().unicode(u"\u65E5\u672C"), 8, 0, 8, 0,
       Lines({"F \"Name\" @0 +8 \"\\x93\\xFA\\x96{\""}), 0},
      {"no Shift-JIS form: no value", ByteBuilder().unicode(u"a\U0001F600"), 12, 0, 10, 2,
       Lines({"F \"Name\" @0 +10"}), 0},
      {"wave dash and minus in their JIS form, and the bytes code page 932 keeps for itself",
       ByteBuilder().unicode(u"\u301C\u2212\u0080\uF8F0"), 12, 0, 12, 0,
       Lines({"F \"Name\" @0 +12 \"\\x81`\\x81|\\x80\\xA0\""}), 0},
      {"a terminating zero unit is not part of the text", ByteBuilder().unicode(std::u16string(u"Hi\0", 3)), 10,
       0, 10, 0, Lines({"F \"Name\" @0 +10 \"Hi\""}), 0},
      {"a zero unit ends the text", ByteBuilder().unicode(std::u16string(u"A\0B", 3)), 10, 0, 10, 0,
       Lines({"F \"Name\" @0 +10 \"A\""}), 0},
      {"a zero first unit leaves no value", ByteBuilder().unicode(std::u16string(u"\0B", 2)), 8, 0, 8, 0,
       Lines({"F \"Name\" @0 +8"}), 0},
      {"count beyond the remaining bytes", ByteBuilder().unicode(u"abc"), 9, 0, -1, 5, "", kCode},
      {"huge count", ByteBuilder().u32(0x80000001u).u16('a'), 0xFFFFFFF0u, 0, -1, 0xFFFFFFECu, "", kCode},
      {"file ends inside", ByteBuilder().u32(3).u16('a'), 100, 0, -1, 96, Lines({"F \"Name\" @0 +10"}), kCode},
      {"no room for the count", ByteBuilder().u32(0), 3, 0, -1, 3, "", kCode},
  };
  for (StringCase& c : cases) {
    uint32_t remaining = c.remaining;
    auto r = AnalyzePart(c.input, [&](PsdAnalyzer& a) { return AnalyzeUnicodeString(a, "Name", &remaining, kCode); });
    EXPECT_EQ(r.result, c.result) << c.what;
    EXPECT_EQ(remaining, c.remainingAfter) << c.what;
    EXPECT_EQ(r.dump, c.dump) << c.what;
    EXPECT_EQ(r.code, c.code) << c.what;
  }
}

TEST(UnicodeChars, WithoutACountAndWideChars) {
  uint32_t remaining = 4;
  auto r = AnalyzePart(ByteBuilder().u16('O').u16('K'), [&](PsdAnalyzer& a) {
    // No count stands before these units, so two of them give 4 bytes and not 8.
    return AnalyzeUnicodeChars(a, 2, nullptr, &remaining, kCode, false);
  });
  EXPECT_EQ(r.result, 4);
  EXPECT_EQ(r.dump, Lines({"F \"Unicode string\" @0 +4 \"OK\""}));

  remaining = 9;
  // A wide character takes 4 bytes, and its second 16 bits do not reach the text: the 0xFFFF after
  // the O leaves no trace.
  r = AnalyzePart(ByteBuilder().u16('O').u16(0xFFFF).u16('K').u16(0), [&](PsdAnalyzer& a) {
    return AnalyzeWideChars(a, 2, nullptr, &remaining, kCode);
  });
  EXPECT_EQ(r.result, 8);
  EXPECT_EQ(remaining, 1u);
  EXPECT_EQ(r.dump, Lines({"F \"Double bytes character\" @0 +8 \"OK\""}));
  EXPECT_EQ(r.position, 8);

  // A zero character ends the text; the field still covers every character.
  remaining = 12;
  r = AnalyzePart(ByteBuilder().u16('O').u16(0).u16(0).u16(0).u16('K').u16(0), [&](PsdAnalyzer& a) {
    return AnalyzeWideChars(a, 3, nullptr, &remaining, kCode);
  });
  EXPECT_EQ(r.result, 12);
  EXPECT_EQ(r.dump, Lines({"F \"Double bytes character\" @0 +12 \"O\""}));
  EXPECT_EQ(r.position, 12);
}

TEST(FixedString, ShortAndLong) {
  auto r = AnalyzePart(ByteBuilder().str("abc"), [](PsdAnalyzer& a) { return AnalyzeFixedString(a, "S", 3, kCode); });
  EXPECT_EQ(r.result, 3);
  EXPECT_EQ(r.dump, Lines({"F \"S\" @0 +3 \"abc\""}));

  ByteBuilder b;
  // The text shown stops at 255 characters although the field covers 300. The byte 1 lies behind
  // the field, and position 300 shows that it stays unread.
  b.fill(300, 'x').u8(1);
  r = AnalyzePart(b, [](PsdAnalyzer& a) { return AnalyzeFixedString(a, "S", 300, kCode); });
  EXPECT_EQ(r.result, 300);
  EXPECT_EQ(r.dump, Lines({"F \"S\" @0 +300 \"" + std::string(255, 'x') + "\""}));
  EXPECT_EQ(r.position, 300);

  r = AnalyzePart(ByteBuilder().str("ab"), [](PsdAnalyzer& a) { return AnalyzeFixedString(a, "S", 3, kCode); });
  EXPECT_EQ(r.result, -1);
  EXPECT_EQ(r.code, kCode);

  // A count of 2 GB or more is a success, not a negative result.
  int64_t result = 0;
  // b holds only 301 bytes, yet the position moves on to the full count. The return value is
  // caught in a 64-bit variable because as a signed 32-bit number it would be negative and look
  // like a failure.
  r = AnalyzePart(b, [&](PsdAnalyzer& a) {
    result = AnalyzeFixedString(a, "S", 0x80000000u, kCode);
    return 1;
  });
  EXPECT_EQ(result, 0x80000000ll);
  EXPECT_EQ(r.position, 0x80000000ll);
}

TEST(UnknownData, ShowsAndSkips) {
  auto r = AnalyzePart(ByteBuilder().zeros(10), [](PsdAnalyzer& a) { return AnalyzeUnknownData(a, "Unkown data", 0); });
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.dump, "");
  // The trailing 2 is the offset the analyzer starts at, hence @2 and an end at 2 + 7 = 9.
  r = AnalyzePart(ByteBuilder().zeros(10), [](PsdAnalyzer& a) { return AnalyzeUnknownData(a, "Unkown data", 7); }, 2);
  EXPECT_EQ(r.result, 7);
  EXPECT_EQ(r.dump, Lines({"F \"Unkown data\" @2 +7"}));
  EXPECT_EQ(r.position, 9);
}

TEST(SignatureText, ReversedAndLimits) {
  auto r = AnalyzePart(ByteBuilder().str("8BIM"), [](PsdAnalyzer& a) {
    Fields f(a, 99);
    f.sig("Signature");
    return f ? 1 : 0;
  });
  EXPECT_EQ(r.dump, Lines({"F \"Signature\" @0 +4 x32:0x3842494D =\"8BIM\""}));

  r = AnalyzePart(ByteBuilder(), [](PsdAnalyzer& a) {
    const uint8_t bytes[21] = {'a'};
    return EmitSignatureText(a, 21, bytes, false) ? 1 : 0;
  });
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.code, 121u);

  // The length 4 is spelled out because the string would otherwise end at its zero byte. The
  // number still shows all four bytes; only the text is cut.
  r = AnalyzePart(ByteBuilder().str(std::string("a\0bc", 4)), [](PsdAnalyzer& a) {
    Fields f(a, 99);
    f.sig("Key");  // a zero byte ends the text
    return f ? 1 : 0;
  });
  EXPECT_EQ(r.dump, Lines({"F \"Key\" @0 +4 x32:0x61006263 =\"a\""}));
}

TEST(EnumerationTexts, Names) {
  // The tables differ on a value they do not list: color mode and compression give a fallback
  // text, color space and resolution unit give null, which a caller has to test for.
  EXPECT_STREQ(ColorModeName(3), "RGB");
  EXPECT_STREQ(ColorModeName(5), "Unkown color mode");
  EXPECT_STREQ(ColorModeName(0x10009), "Lab");  // only the low 16 bits count
  EXPECT_STREQ(ColorSpaceName(8), "Grayscale");
  EXPECT_EQ(ColorSpaceName(3), nullptr);
  EXPECT_STREQ(ResolutionUnitName(1), "pixels/inche");
  EXPECT_EQ(ResolutionUnitName(3), nullptr);
  EXPECT_STREQ(LengthUnitName(5), "colmuns");
  EXPECT_STREQ(CompressionName(1), "RLE compressed(PackBits)");
  EXPECT_STREQ(CompressionName(4), "Unkown type");
}

TEST(FieldCursor, StopsAtTheFirstFailureAndKeepsItsCode) {
  uint32_t remaining = 7;
  auto r = AnalyzePart(ByteBuilder().i32(-10).u16(5).u32(1), [&](PsdAnalyzer& a) {
    // The 7 bytes go down to 3 after Top and to 1 after Count. The u32 then fails with the fit
    // code 110, and the u8 is not read although it would fit, because the cursor has already
    // failed.
    Fields f(a, &remaining, /*fit*/ 110, /*short*/ 125);
    f.i32("Top");
    f.u16("Count");
    f.u32("Never");  // does not fit in the one byte left
    f.u8("Also never");
    return f ? 1 : 0;
  });
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.code, 110u);
  EXPECT_EQ(remaining, 1u);
  EXPECT_EQ(r.dump, Lines({"F \"Top\" @0 +4 i32:-10", "F \"Count\" @4 +2 u16:5"}));

  r = AnalyzePart(ByteBuilder().u16(1).u8(2), [&](PsdAnalyzer& a) {
    // Without a remaining count only the end of the file can stop the cursor, so the one code
    // given is the one for short data. B has a single byte left and gets no line.
    Fields f(a, 125);
    f.u16("A");
    f.u16("B");  // the file ends inside it
    return f ? 1 : 0;
  });
  EXPECT_EQ(r.code, 125u);
  EXPECT_EQ(r.dump, Lines({"F \"A\" @0 +2 u16:1"}));
}

}  // namespace
}  // namespace zud
