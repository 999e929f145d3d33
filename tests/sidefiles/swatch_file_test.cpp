/*
 * Checks swatch files from single colors up to whole files with a trailing block. SwatchFile runs
 * the side file entry point on built bytes, while TakenBy runs AnalyzeSwatchColor alone with a
 * level and a byte budget. A file is a chain of sections, each a version, a count and 10-byte
 * colors, with a name after each color from version 2 on. What follows the last section is read as
 * a tagged block if it fits and otherwise shown as unknown data, and both count as success.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "psd/descriptors/descriptor_parser.h"
#include "record_reader/record_decoder.h"
#include "sidefiles/side_files.h"
#include "sidefiles/swatch_color.h"
#include "tests/support/harness.h"
#include "tests/support/layer_fixtures.h"
#include "tests/support/sample_side_files.h"

namespace zud {
namespace {

using testing::Analyze;
using testing::AnalyzePart;
using testing::ByteBuilder;
using testing::Grep;
using testing::Lines;
using testing::PartResult;
using testing::RunResult;
using testing::SwatchColor;
using testing::TakenBy;

PartResult SwatchFile(const ByteBuilder& b) {
  return AnalyzePart(b, [](PsdAnalyzer& a) { return AnalyzeSideFile(a, *SideFileOf(".aco"), 1) ? 1 : 0; });
}

TEST(SwatchFile, OneVersionOneSectionOfTwoRgbColors) {
  ByteBuilder b;
  b.u16(1).u16(2).append(SwatchColor(0, {255, 128, 0, 0})).append(SwatchColor(0, {1, 2, 3, 4}));
  // A 4-byte header and two colors of 10 bytes each.
  ASSERT_EQ(b.size(), 24u);
  RunResult r = Analyze("two.aco", b);
  ASSERT_EQ(r.size, r.data.size());
  EXPECT_EQ(r.dump, Lines({
      "R \"two.aco\"",
      "F \"Version\" @0 +2 u16:1",
      "F \"Count\" @2 +2 u16:2",
      "N1 \"Color[1]\"",
      "F \"Color space\" @4 +2 u16:0 =\"RGB\"",
      "F \"Color data\" @6 +8 u16:255 =\"Red\" u16:128 =\"Green\" u16:0 =\"Blue\" u16:0 =\"Unused\"",
      "E1",
      "N1 \"Color[2]\"",
      "F \"Color space\" @14 +2 u16:0 =\"RGB\"",
      "F \"Color data\" @16 +8 u16:1 =\"Red\" u16:2 =\"Green\" u16:3 =\"Blue\" u16:4 =\"Unused\"",
      "E1",
  }));
  // The text is compared to its end, so the format must be the last line of the report.
  EXPECT_EQ(r.report.substr(r.report.find("File format")),
            "File format        : Adobe Photoshop Color file format\r\n");
}

// The version 2 section repeats the colors with their names; the numbering
// starts again at 1.
TEST(SwatchFile, VersionTwoSectionAddsTheNames) {
  PartResult r = SwatchFile(testing::SampleSwatches());
  EXPECT_EQ(r.result, 1);
  // The first section ends at 4 + 3 * 10 = 34. The second has a header up to 38, and each name
  // takes 4 bytes for its count and 2 per character: "Red" is 10 bytes at 48, so the next color
  // starts at 58.
  EXPECT_EQ(r.position, 100);
  // The two searches are joined, so both versions come before both counts, not in file order.
  EXPECT_EQ(Grep(r.dump, "\"Version\"") + Grep(r.dump, "\"Count\""),
            Lines({"F \"Version\" @0 +2 u16:1", "F \"Version\" @34 +2 u16:2", "F \"Count\" @2 +2 u16:3",
                   "F \"Count\" @36 +2 u16:3"}));
  EXPECT_EQ(Grep(r.dump, "Unicode string"),
            Lines({"F \"Unicode string\" @48 +10 \"Red\"", "F \"Unicode string\" @68 +10 \"Lab\"",
                   "F \"Unicode string\" @88 +12 \"Cyan\""}));
  EXPECT_EQ(Grep(r.dump, "N1"), Lines({"N1 \"Color[1]\"", "N1 \"Color[2]\"", "N1 \"Color[3]\"", "N1 \"Color[1]\"",
                                        "N1 \"Color[2]\"", "N1 \"Color[3]\""}));
  // Each name belongs to its color: it comes before the color's level end.
  EXPECT_NE(r.dump.find("\"Cyan\"\nE1\n"), std::string::npos);
}

TEST(SwatchColor, ComponentsByColorSpace) {
  // The sign belongs to the color space and to the component: in space 7 the second and third
  // values are signed, while the unused fourth prints -1 as 65535.
  const struct {
    uint16_t space;
    std::vector<int32_t> components;
    std::string line;
  } cases[] = {
      {7, {5000, -20, 30, -1},
       "F \"Color data\" @2 +8 u16:5000 =\"Lightness\" i16:-20 =\"a Chrominance\" i16:30 =\"b Chrominance\" "
       "u16:65535 =\"Unused\""},
      {7, {0, -12800, 12700, 0},
       "F \"Color data\" @2 +8 u16:0 =\"Lightness\" i16:-12800 =\"a Chrominance\" i16:12700 =\"b Chrominance\" "
       "u16:0 =\"Unused\""},
      {1, {100, 65535, 3, 0},
       "F \"Color data\" @2 +8 u16:100 =\"Hue\" u16:65535 =\"Saturation\" u16:3 =\"Brightness\" u16:0 =\"Unused\""},
      {2, {1, 2, 3, 4},
       "F \"Color data\" @2 +8 u16:1 =\"Cyan\" u16:2 =\"Magenta\" u16:3 =\"Yellow\" u16:4 =\"Black\""},
      {8, {5000, 0, 0, 0},
       "F \"Color data\" @2 +8 u16:5000 =\"Gray\" u16:0 =\"Unused\" u16:0 =\"Unused\" u16:0 =\"Unused\""},
      // A color space without names: unsigned values alone, even where Lab would be signed.
      {3, {1, 65535, 65534, 4}, "F \"Color data\" @2 +8 u16:1 u16:65535 u16:65534 u16:4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Exactly one color: 2 bytes of color space and four components of 2 bytes.
    uint32_t remaining = 10;
    PartResult r = AnalyzePart(SwatchColor(c.space, c.components), [&](PsdAnalyzer& a) {
      return TakenBy(a, 3, &remaining, 198, [](Fields& f) { return AnalyzeSwatchColor(f, nullptr, 1); });
    });
    EXPECT_EQ(r.result, 10);
    EXPECT_EQ(remaining, 0u);
    EXPECT_EQ(Grep(r.dump, "Color data"), c.line + "\n");
    // At level 3 a labelled color would open an N3 node.
    EXPECT_EQ(r.dump.find("N3"), std::string::npos) << "no node without a label";
  }
}

TEST(SwatchColor, NothingLeftLevelTooDeepAndNoRoom) {
  const ByteBuilder color = SwatchColor(0, {1, 2, 3, 4});
  // Room is the budget handed to the call, not the data, which is a full color in each case. That
  // is why 0 ends quietly with no code while 9 is an error: nothing left means no more colors, a
  // partial color means a cut file.
  const struct {
    const char* what;
    uint32_t room;
    int level;
    int result;
    uint32_t code;
  } cases[] = {
      {"nothing remains", 0, 1, 0, 0},
      {"nine bytes remain", 9, 1, -1, 198},
      {"a level above 13", 10, 14, -1, 7},
      {"level 13", 10, 13, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own copy, because the call receives a pointer to it and takes what it
    // reads off the budget.
    uint32_t remaining = c.room;
    PartResult r = AnalyzePart(color, [&](PsdAnalyzer& a) {
      return TakenBy(a, c.level, &remaining, 198, [](Fields& f) { return AnalyzeSwatchColor(f, "Color[1]", 1); });
    });
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.code, c.code);
    if (c.result == 0) {
      EXPECT_EQ(r.dump, "");
    }
  }
}

TEST(SwatchFile, ColorsCountedBeyondTheFileAreSkipped) {
  ByteBuilder b;
  // The file ends exactly after the second color, at byte 24, so colors 3 to 5 have nothing to
  // read and are skipped without an error.
  b.u16(1).u16(5).append(SwatchColor(0, {1, 2, 3, 0})).append(SwatchColor(0, {4, 5, 6, 0}));
  PartResult r = SwatchFile(b);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.code, 0u);
  EXPECT_EQ(testing::Nodes(r.dump), Lines({"N1 \"Color[1]\"", "N1 \"Color[2]\""}));
}

TEST(SwatchFile, SectionsThatDoNotFitFailWith198) {
  // Each file ends inside a part, so the skipping of missing colors does not apply. A name of
  // three characters, for instance, needs 6 bytes after its count and has 2. In the last case the
  // extra bytes hold 2, a section version, but no count follows.
  const struct {
    const char* what;
    ByteBuilder bytes;
  } cases[] = {
      {"a header of three bytes", ByteBuilder().u16(1).u8(0)},
      {"a color cut in the middle", ByteBuilder().u16(1).u16(2).append(SwatchColor(0, {1, 2, 3, 4})).u16(0).u16(7)},
      {"a name whose count is cut", ByteBuilder().u16(2).u16(1).append(SwatchColor(0, {1, 2, 3, 4})).u16(0)},
      {"a name longer than the file", ByteBuilder().u16(2).u16(1).append(SwatchColor(0, {1, 2, 3, 4})).u32(3).u16('a')},
      {"two bytes after the last section", ByteBuilder().u16(1).u16(1).append(SwatchColor(0, {1, 2, 3, 4})).u16(2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunResult r = Analyze("cut.aco", c.bytes);
    EXPECT_EQ(r.size, 0u);
    EXPECT_EQ(r.domain, ErrorDomain::Psd);
    EXPECT_EQ(r.code, 198u);
  }
}

// Recent editors end the file with a tagged block holding a descriptor of the
// swatch groups; it is shown after the sections and the run succeeds.
TEST(SwatchFile, TrailingBlockAfterTheLastSection) {
  // The 100 bytes of sections are followed by a 12-byte block header and 50 bytes of data, which
  // are 4 for the descriptor version and 46 for the descriptor. The block therefore covers 62
  // bytes and ends at 162.
  ByteBuilder b = testing::SampleSwatchesWithGroups();
  PartResult r = SwatchFile(b);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.position, static_cast<int64_t>(b.size()));
  const std::string tail = r.dump.substr(r.dump.find("N1 \"Swatch groups\""));
  EXPECT_EQ(tail, Lines({
      "N1 \"Swatch groups\" @100 +62",
      "F \"Signature\" @100 +4 x32:0x3842494D =\"8BIM\"",
      "F \"Key\" @104 +4 x32:0x70687279 =\"phry\"",
      "F \"Length\" @108 +4 u32:50",
      "F \"Descriptor version\" @112 +4 u32:16 =\"For Photoshop 6.0\"",
      "N2 \"Descriptor\"",
      "F \"ClassID\" @116 +6",
      "F \"ClassID2\" @122 +8 \"null\"",
      "F \"Number of items\" @130 +4 u32:1",
      "F \"Key[1]\" @134 +8 \"Nm  \"",
      "F \"Type[1]\" @142 +4 u32:1413830740 =\"TEXT\"",
      "N3 \"item Type[1]\"",
      "F \"Unicode string\" @146 +16 \"Sample\"",
      "E3",
      "E2",
      "E1",
  }));
}

// A descriptor that cannot be read is replaced by one field with a note, and
// what follows the block is still shown.
TEST(SwatchFile, TrailingBlockWithADescriptorThatCannotBeRead) {
  std::vector<uint8_t> broken = testing::SampleSwatchGroupsDescriptor();
  // The descriptor is 46 bytes long and starts at 116, so index 46 - 20 = 26 falls at file offset
  // 142, where the type of the first item is stored.
  broken[broken.size() - 20] = 'Z';  // the type code "TEXT" becomes "ZEXT"
  ByteBuilder b = ByteBuilder().append(testing::SampleSwatches()).append(testing::SwatchTrailer(broken)).u16(7);
  PartResult r = SwatchFile(b);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.position, static_cast<int64_t>(b.size()));
  // The fields read before the failure must not stay in the dump: one field covers the 46 bytes,
  // no N2 node remains, and the block's own level is still closed. Reading then goes on at 162
  // with the two added bytes.
  const std::string tail = r.dump.substr(r.dump.find("F \"Descriptor version\""));
  EXPECT_EQ(tail, Lines({
      "F \"Descriptor version\" @112 +4 u32:16 =\"For Photoshop 6.0\"",
      "F \"Descriptor\" @116 +46 !\"" + decode::Escape(kDescriptorSkippedNote) + "\"",
      "E1",
      "F \"Unkown data\" @162 +2",
  }));
}

// What follows the last section when it is not the block with a descriptor,
// after a version 1 section of one color (14 bytes).
TEST(SwatchFile, OtherTrailingData) {
  const ByteBuilder section = ByteBuilder().u16(1).u16(1).append(SwatchColor(0, {1, 2, 3, 4}));
  // The block needs a full 12-byte header and a length that fits in the file; if either is
  // missing, the whole tail becomes one unknown field. Inside an accepted block the unread rest is
  // shown before its E1: length 6 leaves 6 - 4 = 2 bytes at 30. Bytes after the block come after
  // that E1, as at 26 when the length is 0.
  const struct {
    const char* what;
    ByteBuilder tail;
    std::vector<std::string> lines;
  } cases[] = {
      {"a block whose data holds no descriptor", ByteBuilder().str("8BIM").str("abcd").u32(6).u32(3).u16(0),
       {"N1 \"Unkown key\" @14 +18", "F \"Signature\" @14 +4 x32:0x3842494D =\"8BIM\"",
        "F \"Key\" @18 +4 x32:0x61626364 =\"abcd\"", "F \"Length\" @22 +4 u32:6",
        "F \"Descriptor version\" @26 +4 u32:3", "F \"Unkown data\" @30 +2", "E1"}},
      {"a block of length 0 and bytes after it", ByteBuilder().str("8BIM").str("phry").u32(0).u8(9),
       {"N1 \"Swatch groups\" @14 +12", "F \"Signature\" @14 +4 x32:0x3842494D =\"8BIM\"",
        "F \"Key\" @18 +4 x32:0x70687279 =\"phry\"", "F \"Length\" @22 +4 u32:0", "E1",
        "F \"Unkown data\" @26 +1"}},
      {"a block longer than the file", ByteBuilder().str("8BIM").str("phry").u32(100).u32(16),
       {"F \"Unkown data\" @14 +16"}},
      {"a signature without room for its header", ByteBuilder().str("8BIM").u32(0), {"F \"Unkown data\" @14 +8"}},
      {"a section of version 3", ByteBuilder().u16(3).u16(1).append(SwatchColor(0, {1, 2, 3, 4})),
       {"F \"Unkown data\" @14 +14"}},
      {"a section of version 0", ByteBuilder().u16(0).u16(0), {"F \"Unkown data\" @14 +4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ByteBuilder b = ByteBuilder().append(section).append(c.tail);
    PartResult r = SwatchFile(b);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.position, static_cast<int64_t>(b.size()));
    // The first E1 closes the single color of the section, so the 3 characters of that line are
    // skipped and the comparison starts with the tail.
    EXPECT_EQ(r.dump.substr(r.dump.find("E1\n") + 3), Lines(c.lines));
  }
}

// Only what follows a section can be the block: a first section is read as
// the sections are, whatever its version.
TEST(SwatchFile, AFirstSectionIsReadWhateverItsVersion) {
  // The signature is read as two numbers: "8B" is 0x3842 = 14402 and "IM" is 0x494D = 18765. The 8
  // bytes after this header are fewer than the 10 a color needs, hence 198.
  PartResult r = SwatchFile(ByteBuilder().str("8BIM").str("phry").u32(0));
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.code, 198u);
  EXPECT_EQ(r.dump.substr(0, 56), "F \"Version\" @0 +2 u16:14402\nF \"Count\" @2 +2 u16:18765\n");

  ByteBuilder three;
  // A first section of version 3 is read with names, as version 2 is. The name follows the color
  // at 4 + 10 = 14 and takes 4 + 2 = 6 bytes. The same version after another section is shown as
  // unknown data instead.
  three.u16(3).u16(1).append(SwatchColor(0, {1, 2, 3, 4})).unicode(u"x");
  r = SwatchFile(three);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(Grep(r.dump, "Unicode"), "F \"Unicode string\" @14 +6 \"x\"\n");
}

}  // namespace
}  // namespace zud
