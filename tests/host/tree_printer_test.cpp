/*
 * Checks how a stream of emitted items turns into the indented text lines of a tree, and how
 * single values turn into text. The tree tests write records into a fresh SFStream, the file name
 * first, and hand it to Tree, which reads the bytes back, checks that they decode and returns the
 * lines. Whole lists of lines are compared, so a missing, extra or misplaced line fails as well as
 * a wrong one. The value tests skip the stream: they fill a decode::Part by hand and compare what
 * ValueText gives, for doubles against a reference built on printf and strtod.
 */
#include "host/views/tree_printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "output/records.h"

namespace zud {
namespace {

using host::TreeLines;
using host::ValueText;

// Decodes what the emitters wrote, as the host does with a plug-in's data.
std::vector<std::string> Tree(SFStream& s) {
  // The emitters have left the stream in its writing state; it must be turned round before the
  // bytes can be read back.
  s.SetDirection(0);
  std::vector<uint8_t> bytes(s.BytesWritten());
  s.Read(static_cast<int>(bytes.size()), bytes.data());
  std::vector<decode::Item> items;
  std::string error;
  // This only proves that the stream is well formed and reports why if not; the items are dropped,
  // because TreeLines takes the raw bytes. A failure here does not stop the test, so the line
  // comparison still runs.
  EXPECT_TRUE(decode::Decode(bytes.data(), bytes.size(), items, error)) << error;
  return TreeLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// A node of level n is indented by 2 * n spaces and a field by one step more than the open node,
// so the same kFieldLevel gives 4 spaces under level 1 and 6 under level 2.
TEST(HostTreePrinter, FieldsStandOneLevelBelowTheOpenNodeAndLevelEndsReturnToTheParent) {
  SFStream s;
  EmitFileName(&s, "sample.psd");
  EmitLabel(&s, "File header section", 1);
  const uint32_t signature = 0x38425053;
  // The value is passed as an integer in memory; the line shows it in hex and again as characters
  // from the high byte down, 38 42 50 53 as '8BPS'. The text emitted next is what follows the
  // equals sign.
  EmitItem(&s, "Signature", kFieldLevel, 0, 4, &signature, kBits32);
  EmitText(&s, "8BPS");
  EmitItemU16(&s, "Channels", kFieldLevel, 12, 3);
  EmitItem(&s, "Image resources section", 1, 30, 40, nullptr, 0);
  EmitItem(&s, "Image resource block[1]", 2, 34, 28, nullptr, 0);
  EmitItemU16(&s, "ID", kFieldLevel, 38, 1005);
  EmitText(&s, "ResolutionInfo structure");
  // Closes the level 2 block but leaves the level 1 section open, so the next field moves from 6
  // spaces back to 4.
  EmitLevelEnd(&s, 2);
  EmitItem(&s, "Unkown data", kFieldLevel, 62, 8, nullptr, 0);
  EmitNote(&s, "skipped");
  // With level 1 closed only the root is left, and the trailer stands at 2 spaces, beside the
  // sections.
  EmitLevelEnd(&s, 1);
  EmitItemU32(&s, "Trailer", kFieldLevel, 70, 0);

  EXPECT_EQ(Tree(s), (std::vector<std::string>{
                         "sample.psd",
                         "  File header section",
                         "    Signature  @0 (0x0) size 4 (0x4)  0x38425053 '8BPS' = 8BPS",
                         "    Channels  @12 (0xC) size 2 (0x2)  3",
                         "  Image resources section  @30 (0x1E) size 40 (0x28)",
                         "    Image resource block[1]  @34 (0x22) size 28 (0x1C)",
                         "      ID  @38 (0x26) size 2 (0x2)  1005 = ResolutionInfo structure",
                         "    Unkown data  @62 (0x3E) size 8 (0x8) ! skipped",
                         "  Trailer  @70 (0x46) size 4 (0x4)  0",
                     }));
}

TEST(HostTreePrinter, NodesIndentByTheirLevelAndASiblingClosesDeeperNodes) {
  SFStream s;
  EmitFileName(&s, "x.atn");
  // The indent comes from the level number, not from the count of open nodes: level 3 gives 6
  // spaces although levels 1 and 2 were never opened.
  EmitItem(&s, "Deep", 3, 0, 4, nullptr, 0);  // opened without its parents
  EmitItemU8(&s, "In deep", kFieldLevel, 0, 1);
  EmitItem(&s, "Next", 1, 4, 4, nullptr, 0);  // no level end before it
  EmitItemU8(&s, "In next", kFieldLevel, 4, 2);
  // Level 1 is the deepest open node, so an end of level 5 must leave it open; the field after it
  // still gets 4 spaces.
  EmitLevelEnd(&s, 5);  // closes nothing that is open
  EmitItemU8(&s, "Still in next", kFieldLevel, 5, 3);

  EXPECT_EQ(Tree(s), (std::vector<std::string>{
                         "x.atn",
                         "      Deep  @0 (0x0) size 4 (0x4)",
                         "        In deep  @0 (0x0) size 1 (0x1)  1",
                         "  Next  @4 (0x4) size 4 (0x4)",
                         "    In next  @4 (0x4) size 1 (0x1)  2",
                         "    Still in next  @5 (0x5) size 1 (0x1)  3",
                     }));
}

// The root acts as level 0: fields outside every node get the same 2 spaces as a level 1 node.
TEST(HostTreePrinter, FieldsBeforeAnyNodeAndAfterTheLastLevelEndBelongToTheRoot) {
  SFStream s;
  EmitFileName(&s, "a.aco");
  EmitItemU16(&s, "Version", kFieldLevel, 0, 1);
  EmitItem(&s, "Color[1]", 1, 2, 10, nullptr, 0);
  EmitLevelEnd(&s, 1);
  EmitItemU16(&s, "Count", kFieldLevel, 12, 0);

  EXPECT_EQ(Tree(s), (std::vector<std::string>{
                         "a.aco",
                         "  Version  @0 (0x0) size 2 (0x2)  1",
                         "  Color[1]  @2 (0x2) size 10 (0xA)",
                         "  Count  @12 (0xC) size 2 (0x2)  0",
                     }));
}

TEST(HostTreePrinter, ItemLinesShowEveryPartInStreamOrder) {
  SFStream s;
  EmitFileName(&s, "b.psd");
  // A color of four components, each with its name.
  EmitLabel(&s, "Color", kFieldLevel);
  // Offset, size and values are separate records here, where EmitItem takes them in one call; they
  // must gather on the line of the last label.
  EmitOffset(&s, 100);
  EmitSize(&s, 8);
  const char* names[] = {"Red", "Green", "Blue", "-"};
  for (uint16_t i = 0; i < 4; ++i) {
    const uint16_t component = static_cast<uint16_t>(i * 1000);
    EmitValue(&s, 2, &component, kUnsigned);
    // A text belongs to the value just before it, so values and texts must alternate to give pairs
    // such as 1000 = Green.
    EmitText(&s, names[i]);
  }
  // 0x100000002 is 4294967298; cut to 32 bits it would show as @2.
  EmitItem64U16(&s, "Length", kFieldLevel, 0x100000002ull, 7);  // beyond 4 GiB
  EmitLabel(&s, "Marker", 2);                                    // a label alone, then a note
  EmitNote(&s, "no offset");
  // The marker is a level 2 node even without offset or size, so this field goes below it at 6
  // spaces. With no offset record the line has no @ part.
  EmitLabel(&s, "Sized", kFieldLevel);
  EmitSize(&s, 300);

  EXPECT_EQ(Tree(s), (std::vector<std::string>{
                         "b.psd",
                         "  Color  @100 (0x64) size 8 (0x8)  0 = Red  1000 = Green  2000 = Blue  3000 = -",
                         "  Length  @4294967298 (0x100000002) size 2 (0x2)  7",
                         "    Marker ! no offset",
                         "      Sized  size 300 (0x12C)",
                     }));
}

TEST(HostTreePrinter, EightBitTextComesOutAsUtf8WithControlBytesEscaped) {
  SFStream s;
  EmitFileName(&s, "\x95\x5C.psd");  // a Shift-JIS pair whose second byte is a backslash
  // The size of 4 cuts the 8 bytes of the literal to 83 8C 83 43, which read as Windows-1252 give
  // ƒŒƒC. The label, text and note around it take another path: there 95 5C becomes one kanji.
  EmitItem(&s, "Layer name", kFieldLevel, 0, 4, "\x83\x8C\x83\x43\x83\x84\x81\x5B", kChars);
  EmitText(&s, "line\r\nend\x7F");
  EmitNote(&s, "\xB1\x0A\x95\x5C");  // half-width katakana, a line feed, a kanji

  EXPECT_EQ(Tree(s), (std::vector<std::string>{
                         "表.psd",
                         // A value is not known for the plug-in's converted text here (no
                         // file to look at): bytes that are not UTF-8 read as Windows-1252.
                         "  Layer name  @0 (0x0) size 4 (0x4)  \"ƒŒƒC\" = line\\x0D\\x0Aend\\x7F ! ｱ\\x0A表",
                     }));
}

// Character values by the host's rule: ASCII and valid UTF-8 as they are,
// other bytes as Windows-1252 (its five unassigned bytes as U+FFFD); control
// characters, C1 ones included, made visible.
TEST(HostTreePrinter, CharacterValuesAreDecodedByTheHostsRule) {
  const struct {
    std::string bytes;
    const char* shown;
  } kCases[] = {
      {"plain", "\"plain\""},
      {"na\xC3\xAFve \xE6\x97\xA5", "\"naïve 日\""},
      {"UnicodeName\xE4\xE4\xE4", "\"UnicodeNameäää\""},
      {"\x80\x81\x9F", "\"€\xEF\xBF\xBDŸ\""},
      {"a\x1B[31m\x07", "\"a\\x1B[31m\\x07\""},
      {"\xC2\x9B" "2J", "\"\\u{9B}2J\""},
      {"<b>&amp;</b>", "\"<b>&amp;</b>\""},
  };
  for (const auto& c : kCases) {
    decode::Part part;
    part.kind = decode::Part::Value;
    part.format = 1;
    part.bytes = c.bytes;
    EXPECT_EQ(ValueText(part), c.shown) << c.bytes;
  }
}

// One value as ValueText receives it: the format number, the raw bytes, whose count is the width,
// and the exact text expected.
struct ValueCase {
  int format;
  std::vector<uint8_t> bytes;  // as they stand in the analyzed data, little-endian
  const char* shown;
};

TEST(HostTreePrinter, ValuesByFormatAndWidth) {
  double third = 1.0 / 3, tenth = 0.1, big = -1.5e300;
  // Copies the double as it lies in memory, which matches the little-endian order of the table
  // only on a little-endian machine.
  auto le = [](double d) {
    std::vector<uint8_t> b(8);
    std::memcpy(b.data(), &d, 8);
    return b;
  };
  // Formats 0 and 3 read the bytes as unsigned and signed integers, 1 as characters, 4 as a
  // double, 2 and 5 as hex of 4 and 8 bytes with their characters. Signed example: 60 79 FE FF is
  // 0xFFFE7960, so -100000. In the character form bytes that cannot be printed become dots.
  const ValueCase cases[] = {
      {0, {0xFF}, "255"},
      {0, {0x34, 0x12}, "4660"},
      {0, {0xFF, 0xFF, 0xFF, 0xFF}, "4294967295"},
      {0, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "18446744073709551615"},
      {1, {}, "\"\""},
      {1, {'a', 'b', '"'}, "\"ab\"\""},
      {2, {0x53, 0x50, 0x42, 0x38}, "0x38425053 '8BPS'"},
      {2, {0x00, 0x00, 0x48, 0x00}, "0x00480000 '.H..'"},  // 72.0 in 16.16 fixed point
      {3, {0xFE, 0xFF}, "-2"},
      {3, {0xFF, 0x7F}, "32767"},
      {3, {0x60, 0x79, 0xFE, 0xFF}, "-100000"},
      {3, {0x80}, "-128"},
      {3, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "-1"},
      {4, le(72.0), "72"},
      {4, le(tenth), "0.1"},
      {4, le(third), "0.3333333333333333"},
      {4, le(big), "-1.5e+300"},
      {5, {'X', 'F', 'r', 'l', 'M', 'I', 'B', '8'}, "0x3842494D6C724658 '8BIMlrFX'"},
      {5, {0x01, 0, 0, 0, 0, 0, 0, 0x80}, "0x8000000000000001 '........'"},
      // Widths that do not suit the format show the bytes.
      {0, {}, "[]"},
      {0, {1, 2, 3}, "[01 02 03]"},
      {2, {0x38, 0x42}, "[38 42]"},
      {3, {1, 2, 3}, "[01 02 03]"},
      {4, {0, 0, 0x80, 0x3F}, "[00 00 80 3F]"},
      {5, {1, 2, 3, 4}, "[01 02 03 04]"},
  };
  for (const ValueCase& c : cases) {
    // Building the string from iterators keeps zero bytes, which a C string would end at.
    decode::Part part{decode::Part::Value, c.format, std::string(c.bytes.begin(), c.bytes.end())};
    EXPECT_EQ(ValueText(part), c.shown) << "format " << c.format << ", " << c.bytes.size() << " bytes";
  }
}

// The shortest of 15 to 17 significant digits that reads back, as printf and
// strtod make it: the tree's own writing must agree on every double.
std::string PrintfDouble(double d) {
  char buf[40];
  // One third needs 16 digits, since 0.333333333333333 reads back as another double; 0.1 stops at
  // 15. Fewer than 15 are not tried, so the smallest subnormal gives 4.94065645841247e-324 and not
  // 5e-324.
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, d);
    // NaN equals nothing, so it runs through all three rounds and keeps the text of the last.
    if (std::strtod(buf, nullptr) == d) break;
  }
  return buf;
}

TEST(HostTreePrinter, DoublesReadBackWithTheFewestOf15To17Digits) {
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                0.1,
                                1.0 / 3,
                                2.0 / 3,
                                1e15,
                                1e16,
                                1e17,
                                123456789012345678.0,
                                5e-324,
                                2.2250738585072014e-308,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::nan(""),
                                // where fixed and scientific notation meet, with few digits
                                1e-4,
                                -1e-5,
                                0.000123,
                                1e14,
                                123456789012345.0,
                                999999999999999.0,
                                -1234.5,
                                100.0,
                                1.5e300,
                                -2.5e-300,
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::min() / 2};
  // The fixed seed makes a failure repeatable.
  std::mt19937_64 random(20261215);
  for (int i = 0; i < 20000; ++i) {
    // Raw bits reach the whole range of exponents, with subnormals, infinities and NaNs among
    // them.
    const uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    values.push_back(d);
    // The shift leaves 53 bits, which a double holds exactly; the scaling then divides by a power
    // of two from 2^0 to 2^79.
    values.push_back(std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 80)));
    // Gives -1000 to 1000 with at most three decimals: 1234567 becomes 234567 and then 234.567.
    // The cast to signed comes before the subtraction, which would wrap below zero in unsigned
    // arithmetic.
    values.push_back(static_cast<double>(static_cast<int64_t>(random() % 2000001) - 1000000) / 1000);
  }
  for (double d : values) {
    decode::Part part{decode::Part::Value, 4, std::string(8, '\0')};
    std::memcpy(&part.bytes[0], &d, 8);
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    // Comparing texts lets NaN and negative zero be checked too, which == on doubles could not do.
    ASSERT_EQ(ValueText(part), PrintfDouble(d)) << "bits " << std::hex << bits;
  }
}

// Labels, texts and notes with a byte that needs care (a control byte, DEL,
// a Shift-JIS character) anywhere in them: the line shows each as
// TerminalText does, whatever its length and place.
TEST(HostTreePrinter, TextWithBytesThatNeedCareAtAnyPlace) {
  const std::string kNeedCare[] = {"\x01", "\x1F", "\x7F", "\x0A", "\x95\x5C", "\x83\x8C", "\xFF"};
  for (const std::string& special : kNeedCare) {
    // Lengths 0 to 20 with every insertion point make 231 places for each special, both ends
    // included.
    for (size_t length = 0; length <= 20; ++length) {
      for (size_t at = 0; at <= length; ++at) {
        std::string text(length, 'x');
        // Distinct letters, A to T at the longest, make a dropped, doubled or swapped byte
        // visible.
        for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('A' + i);
        text.insert(at, special);
        SFStream s;
        EmitFileName(&s, "t.psd");
        // None of the specials holds a zero byte, so c_str() passes the whole text.
        EmitLabel(&s, text.c_str(), kFieldLevel);
        EmitText(&s, text.c_str());
        const std::vector<std::string> lines = Tree(s);
        ASSERT_EQ(lines.size(), 2u);
        // The expected text comes from TerminalText itself, so this checks that the tree agrees
        // with it, not that its escapes are right.
        const std::string shown = host::TerminalText(text);
        EXPECT_EQ(lines[1], "  " + shown + " = " + shown) << length << " bytes, special at " << at;
      }
    }
  }
}

}  // namespace
}  // namespace zud
