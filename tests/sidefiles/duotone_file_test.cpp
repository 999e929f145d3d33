/*
 * Checks duotone files, whose layout is fixed: a 4-byte header, four 10-byte colors, four 64-byte
 * names, four 28-byte curves, a 2-byte dot gain and eleven 10-byte overprint colors, 524 bytes
 * together. The tests start from one sample and change its ink count, swap its names, lengthen it
 * or cut it. Offsets in the expected lines follow from that layout, so a change to the size of one
 * part moves those of the parts after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "sidefiles/side_files.h"
#include "tests/support/harness.h"
#include "tests/support/layer_fixtures.h"
#include "tests/support/sample_side_files.h"

namespace zud {
namespace {

using testing::Analyze;
using testing::AnalyzePart;
using testing::ByteBuilder;
using testing::Grep;
using testing::InkName;
using testing::Lines;
using testing::PartResult;
using testing::RunResult;

PartResult DuotoneFile(const ByteBuilder& b) {
  return AnalyzePart(b, [](PsdAnalyzer& a) { return AnalyzeSideFile(a, *SideFileOf(".ado"), 1) ? 1 : 0; });
}

// The sample with other ink names.
ByteBuilder WithInkNames(const ByteBuilder& names) {
  // The sample needs a name because s is used after this statement. Bytes 44 to 299 are the four
  // names, 4 * 64 = 256 bytes, so the replacement must have that size for the later parts to keep
  // their offsets.
  const ByteBuilder sample = testing::SampleDuotone();
  const auto& s = sample.bytes();
  return ByteBuilder().raw({s.begin(), s.begin() + 44}).append(names).raw({s.begin() + 300, s.end()});
}

TEST(DuotoneFile, TheWholeFile) {
  ByteBuilder b = testing::SampleDuotone();
  ASSERT_EQ(b.size(), 524u);
  RunResult r = Analyze("d.ado", b);
  ASSERT_GT(r.size, 0u);
  // Four colors, names and curves are shown although the sample has two inks; the unused names
  // come out empty.
  EXPECT_EQ(testing::Nodes(r.dump), Lines({
      "N1 \"Ink color[1]\"", "N1 \"Ink color[2]\"", "N1 \"Ink color[3]\"", "N1 \"Ink color[4]\"",
      "N1 \"Ink name[1]\" @44 +64 \"Black\"", "N1 \"Ink name[2]\" @108 +64 \"Teal\"",
      "N1 \"Ink name[3]\" @172 +64 \"\"", "N1 \"Ink name[4]\" @236 +64 \"\"",
      "N1 \"Ink curve[1]\"", "N1 \"Ink curve[2]\"", "N1 \"Ink curve[3]\"", "N1 \"Ink curve[4]\"",
      "N1 \"Overprint colors\"",
      "N2 \"Overprint color[1]\"", "N2 \"Overprint color[2]\"", "N2 \"Overprint color[3]\"",
      "N2 \"Overprint color[4]\"", "N2 \"Overprint color[5]\"", "N2 \"Overprint color[6]\"",
      "N2 \"Overprint color[7]\"", "N2 \"Overprint color[8]\"", "N2 \"Overprint color[9]\"",
      "N2 \"Overprint color[10]\"", "N2 \"Overprint color[11]\"",
  }));
  EXPECT_EQ(r.dump.substr(0, r.dump.find("N1")),
            Lines({"R \"d.ado\"", "F \"Version\" @0 +2 u16:1", "F \"Count\" @2 +2 u16:2 =\"Duotone\""}));
  // Color data starts at 6 because the header takes 4 bytes and the color space 2.
  EXPECT_EQ(Grep(r.dump, "Ink color[1]") + Grep(r.dump, "@6 "),
            Lines({"N1 \"Ink color[1]\"",
                   "F \"Color data\" @6 +8 u16:65535 =\"Cyan\" u16:65535 =\"Magenta\" u16:65535 =\"Yellow\" "
                   "u16:0 =\"Black\""}));
  // The override is the last 2 bytes of each 28-byte curve: 300 + 26 = 326, then steps of 28.
  EXPECT_EQ(Grep(r.dump, "Override"),
            Lines({"F \"Override\" @326 +2 u16:0 =\"Let printer supply curve\"",
                   "F \"Override\" @354 +2 u16:1 =\"Override printer's default transfer curve\"",
                   "F \"Override\" @382 +2 u16:0 =\"Let printer supply curve\"",
                   "F \"Override\" @410 +2 u16:0 =\"Let printer supply curve\""}));
  EXPECT_EQ(Grep(r.dump, "Dot gain"), "F \"Dot gain\" @412 +2 u16:20\n");
  EXPECT_EQ(r.dump.substr(r.dump.size() - 3), "E2\n") << "nothing after the last overprint color";
  EXPECT_NE(r.report.find("File format        : Adobe Photoshop Duotone file format\r\n"), std::string::npos);
}

TEST(DuotoneFile, InkCountsAndTheirNames) {
  const char* const names[] = {"Monotone", "Duotone", "Tritone", "Quadtone"};
  for (uint16_t inks = 1; inks <= 4; ++inks) {
    PartResult r = DuotoneFile(testing::SampleDuotone(inks));
    EXPECT_EQ(r.result, 1);
    // Counts start at 1 and the array at 0, hence the index inks - 1.
    EXPECT_EQ(Grep(r.dump, "\"Count\""), "F \"Count\" @2 +2 u16:" + std::to_string(inks) + " =\"" + names[inks - 1] + "\"\n");
  }
  // Ink counts 0 and 5 fail after the two header fields.
  for (uint16_t inks : {0, 5}) {
    SCOPED_TRACE(inks);
    PartResult r = DuotoneFile(testing::SampleDuotone(inks));
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.code, 201u);
    // The count is dumped before it is rejected, and then without a name beside its value.
    EXPECT_EQ(r.dump, Lines({"F \"Version\" @0 +2 u16:1", "F \"Count\" @2 +2 u16:" + std::to_string(inks)}));
  }
}

TEST(DuotoneFile, InkNameLengths) {
  const std::string long63(63, 'x');
  ByteBuilder names;
  // A name field holds at most 63 characters. A stated length of 200 is therefore cut to 63, and a
  // stated length of 0 gives an empty name even though the text is "ab".
  names.append(InkName(long63, 200)).append(InkName(long63, 63)).append(InkName("ab", 0)).append(InkName("Cyan"));
  PartResult r = DuotoneFile(WithInkNames(names));
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(Grep(r.dump, "Ink name"),
            Lines({"N1 \"Ink name[1]\" @44 +64 \"" + long63 + "\"", "N1 \"Ink name[2]\" @108 +64 \"" + long63 + "\"",
                   "N1 \"Ink name[3]\" @172 +64 \"\"", "N1 \"Ink name[4]\" @236 +64 \"Cyan\""}));
}

TEST(DuotoneFile, BytesAfterTheOverprintColors) {
  PartResult r = DuotoneFile(ByteBuilder().append(testing::SampleDuotone()).u32(1).u8(2));
  EXPECT_EQ(r.result, 1);
  // 524 bytes of sample plus 5 more; they are read to the end and shown as one field.
  EXPECT_EQ(r.position, 529);
  const std::string tail = "E2\nF \"Unkown data\" @524 +5\n";
  EXPECT_EQ(r.dump.substr(r.dump.size() - tail.size()), tail);
}

// Every part that is cut short fails with 201, the file cut at each boundary
// and inside each part.
TEST(DuotoneFile, PartsThatDoNotFitFailWith201) {
  const ByteBuilder whole = testing::SampleDuotone();
  const auto& sample = whole.bytes();
  // Ending exactly at a boundary is no excuse here, unlike in a curve file: at 4, 44, 300, 412 or
  // 414 the next part has no bytes at all and the run still fails. The other sizes stop inside a
  // part, down to 523, which is one byte short of the whole.
  for (size_t size : {1, 3, 4, 9, 14, 43, 44, 100, 299, 300, 327, 411, 412, 413, 414, 500, 523}) {
    SCOPED_TRACE(size);
    RunResult r = Analyze("d.ado", std::vector<uint8_t>(sample.begin(), sample.begin() + size));
    EXPECT_EQ(r.size, 0u);
    EXPECT_EQ(r.domain, ErrorDomain::Psd);
    EXPECT_EQ(r.code, 201u);
  }
}

}  // namespace
}  // namespace zud
