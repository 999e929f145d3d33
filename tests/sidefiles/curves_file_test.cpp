/*
 * Builds curve files in memory and checks the nodes, fields and error codes that come out. Analyze
 * covers a whole run with its root line and report, CurvesFile calls the side file entry point
 * alone, and TakenBy runs AnalyzeCurve against a byte budget that the caller holds. The cases
 * separate two situations: when no bytes are left a curve is skipped quietly, but when some are
 * left and they are too few the run fails with 200.
 */
#include <gtest/gtest.h>

#include <string>

#include "sidefiles/curve.h"
#include "sidefiles/side_files.h"
#include "tests/support/harness.h"
#include "tests/support/layer_fixtures.h"
#include "tests/support/sample_side_files.h"

namespace zud {
namespace {

using testing::Analyze;
using testing::AnalyzePart;
using testing::ByteBuilder;
using testing::Curve;
using testing::Lines;
using testing::PartResult;
using testing::RunResult;
using testing::TakenBy;

// Turns the outcome into 1 or 0, so tests can also look at the position and the dump without a
// root line.
PartResult CurvesFile(const ByteBuilder& b) {
  return AnalyzePart(b, [](PsdAnalyzer& a) { return AnalyzeSideFile(a, *SideFileOf(".acv"), 1) ? 1 : 0; });
}

TEST(CurvesFile, CurvesAndTheirPoints) {
  ByteBuilder b;
  // The first curve takes 2 + 3 * 4 = 14 bytes after the 4-byte header, so the second starts at
  // 18. Coordinates are padded to three characters but not cut, as 1000 and 65535 show.
  b.u16(4).u16(2).append(Curve({{0, 255}, {64, 7}, {1000, 65535}})).append(Curve({}));
  RunResult r = Analyze("c.crv", b);
  ASSERT_GT(r.size, 0u);
  EXPECT_EQ(r.dump, Lines({
      "R \"c.crv\"",
      "F \"Version\" @0 +2 u16:4",
      "F \"Count\" @2 +2 u16:2",
      "N1 \"Curve[1]\"",
      "F \"Point count\" @4 +2 u16:3",
      "F \"Point data\" @6 +12 \"(  0,255)\" \"( 64,  7)\" \"(1000,65535)\"",
      "E1",
      "N1 \"Curve[2]\"",
      "F \"Point count\" @18 +2 u16:0",
      "F \"Point data\" @20 +0",
      "E1",
  }));
  EXPECT_NE(r.report.find("File format        : Adobe Photoshop Curve file format\r\n"), std::string::npos);
}

TEST(CurvesFile, TheSampleFile) {
  RunResult r = Analyze("sample.acv", testing::SampleCurves());
  ASSERT_GT(r.size, 0u);
  EXPECT_EQ(testing::Nodes(r.dump), Lines({"N1 \"Curve[1]\"", "N1 \"Curve[2]\"", "N1 \"Curve[3]\"", "N1 \"Curve[4]\""}));
  // The space after 20 keeps longer offsets that begin with the same digits out of the match.
  EXPECT_EQ(testing::Grep(r.dump, "@20 "), "F \"Point data\" @20 +8 \"(  0,255)\" \"(255,  0)\"\n");
}

// Curves that the count announces beyond the end of the file are skipped;
// bytes after the last curve are left alone.
TEST(CurvesFile, CountsBeyondTheFileAndBytesAfterTheLastCurve) {
  // The single curve ends at 4 + 2 + 4 = 10, which is also the end of the file, so the other eight
  // announced curves produce neither a node nor an error.
  PartResult beyond = CurvesFile(ByteBuilder().u16(4).u16(9).append(Curve({{0, 0}})));
  EXPECT_EQ(beyond.result, 1);
  EXPECT_EQ(testing::Nodes(beyond.dump), "N1 \"Curve[1]\"\n");

  PartResult after = CurvesFile(ByteBuilder().u16(4).u16(1).append(Curve({{0, 0}})).u32(7));
  EXPECT_EQ(after.result, 1);
  // The position stays at 10, before the four extra bytes, and no field is shown for them.
  EXPECT_EQ(after.position, 10);
  EXPECT_EQ(after.dump.find("Unkown"), std::string::npos);
}

TEST(CurvesFile, PartsThatDoNotFitFailWith200) {
  const struct {
    const char* what;
    ByteBuilder bytes;
  } cases[] = {
      {"a header of three bytes", ByteBuilder().u16(4).u8(1)},
      {"a point count cut in half", ByteBuilder().u16(4).u16(1).u8(0)},
      {"points beyond the file", ByteBuilder().u16(4).u16(1).u16(3).u32(0).u32(0)},
      {"a second curve cut short", ByteBuilder().u16(4).u16(2).append(Curve({{0, 0}})).u16(1).u16(0)},
  };
  // In each case something is left to read but less than the part needs: three points, for
  // example, need 12 bytes and find 8.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunResult r = Analyze("c.acv", c.bytes);
    EXPECT_EQ(r.size, 0u);
    EXPECT_EQ(r.code, 200u);
  }
}

TEST(Curve, NothingLeftAndLevelTooDeep) {
  const ByteBuilder curve = Curve({{1, 2}});
  // The budget, not the data, decides whether there is a curve: with 0 remaining nothing is read
  // or dumped although six bytes are present.
  uint32_t remaining = 0;
  auto labelled = [](Fields& f) { return AnalyzeCurve(f, "Curve[1]"); };
  PartResult none = AnalyzePart(curve, [&](PsdAnalyzer& a) { return TakenBy(a, 1, &remaining, 200, labelled); });
  EXPECT_EQ(none.result, 0);
  EXPECT_EQ(none.dump, "");

  remaining = 6;
  PartResult deep = AnalyzePart(curve, [&](PsdAnalyzer& a) { return TakenBy(a, 14, &remaining, 200, labelled); });
  EXPECT_EQ(deep.result, -1);
  EXPECT_EQ(deep.code, 7u);

  // The level limit applies to opening a node. Without a label no node is opened, so the same
  // level 14 that failed with code 7 now succeeds and uses up 2 + 4 = 6 bytes.
  remaining = 6;
  PartResult unlabelled = AnalyzePart(
      curve, [&](PsdAnalyzer& a) { return TakenBy(a, 14, &remaining, 200, [](Fields& f) { return AnalyzeCurve(f, nullptr); }); });
  EXPECT_EQ(unlabelled.result, 6);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(unlabelled.dump, Lines({"F \"Point count\" @0 +2 u16:1", "F \"Point data\" @2 +4 \"(  1,  2)\""}));
}

}  // namespace
}  // namespace zud
