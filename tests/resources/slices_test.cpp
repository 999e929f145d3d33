// The slices resource (1050): the bounding rectangle, the group name, each
// slice with its texts, and what follows the last slice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "psd/resources/resource_dispatch.h"
#include "tests/support/harness.h"
#include "tests/support/layer_fixtures.h"

namespace zud {
namespace {

using testing::AnalyzePart;
using testing::ByteBuilder;
using testing::Lines;
using testing::PartResult;

PartResult Slices(const ByteBuilder& b, int level = 3) {
  return AnalyzePart(b, [level, &b](PsdAnalyzer& a) {
    return DispatchImageResource(a, level, 1050, static_cast<uint32_t>(b.size())) ? 1 : 0;
  });
}

// Version 6, the rectangle 0, `left`, 180, 240, and the group name.
ByteBuilder Header(const std::u16string& group, int32_t left = 0) {
  ByteBuilder b;
  b.u32(6).i32(0).i32(left).i32(180).i32(240).unicode(group);
  return b;
}

// A slice named "s1" with left edge -10, an empty URL, the target "t" and
// every other text empty.
ByteBuilder Slice() {
  ByteBuilder b;
  b.u32(5).u32(0).u32(1).unicode(u"s1").u32(1).i32(-10).i32(0).i32(100).i32(50);
  b.unicode(u"").unicode(u"t").unicode(u"").unicode(u"").u8(1).unicode(u"");
  b.u32(0).u32(0).u8(255).u8(1).u8(2).u8(3);
  return b;
}

TEST(Slices, AnEmptyGroupWithoutSlices) {
  PartResult r = Slices(ByteBuilder().append(Header(u"")).u32(0));
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.dump, Lines({"N3 \"Slice\" @0 +28", "F \"Version\" @0 +4 u32:6",
                           "F \"Rect\" @4 +16 i32:0 =\"Top\" i32:0 =\"Left\" i32:180 =\"Bottom\" i32:240 =\"Right\"",
                           "F \"Length(Unicode string length)\" @20 +4 u32:0",
                           "F \"Count(count of slices)\" @24 +4 u32:0", "E4"}));
  EXPECT_EQ(r.position, 28);

  // A negative count holds no slice either.
  PartResult negative = Slices(ByteBuilder().append(Header(u"")).i32(-1));
  EXPECT_EQ(negative.result, 1);
  EXPECT_EQ(testing::Grep(negative.dump, "Slice["), "");
}

TEST(Slices, ASliceAndTheBytesAfterIt) {
  ByteBuilder b = ByteBuilder().append(Header(u"G", -10)).u32(1).append(Slice()).zeros(7);
  ASSERT_EQ(b.size(), 112u);
  PartResult r = Slices(b);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.dump, Lines({
                        "N3 \"Slice\" @0 +112",
                        "F \"Version\" @0 +4 u32:6",
                        "F \"Rect\" @4 +16 i32:0 =\"Top\" i32:-10 =\"Left\" i32:180 =\"Bottom\" i32:240 =\"Right\"",
                        "F \"Length(Unicode string length)\" @20 +4 u32:1",
                        "F \"Unicode string\" @24 +2 \"G\"",
                        "F \"Count(count of slices)\" @26 +4 u32:1",
                        "N4 \"Slice[1]\"",
                        "F \"ID\" @30 +4 u32:5",
                        "F \"GroupID\" @34 +4 u32:0",
                        "F \"Origin\" @38 +4 u32:1",
                        "F \"Length(Unicode string length)\" @42 +4 u32:2",
                        "F \"Unicode string\" @46 +4 \"s1\"",
                        "F \"Type\" @50 +4 u32:1",
                        "F \"Left\" @54 +4 i32:-10",
                        "F \"Top\" @58 +4 i32:0",
                        "F \"Right\" @62 +4 i32:100",
                        "F \"Bottom\" @66 +4 i32:50",
                        "F \"Length(Unicode string length)\" @70 +4 u32:0",
                        "F \"Length(Unicode string length)\" @74 +4 u32:1",
                        "F \"Target(unicode string)\" @78 +2 \"t\"",
                        "F \"Length(Unicode string length)\" @80 +4 u32:0",
                        "F \"Length(Unicode string length)\" @84 +4 u32:0",
                        "F \"Boolean\" @88 +1 u8:1",
                        "F \"Length(Unicode string length)\" @89 +4 u32:0",
                        "F \"Horizontal alignment\" @93 +4 u32:0",
                        "F \"Vertical alignment\" @97 +4 u32:0",
                        "F \"Alpha\" @101 +1 u8:255",
                        "F \"Red\" @102 +1 u8:1",
                        "F \"Green\" @103 +1 u8:2",
                        "F \"Blue\" @104 +1 u8:3",
                        "E4",
                        "F \"Unkown data\" @105 +7",
                    }));
  EXPECT_EQ(r.position, 112);
}

TEST(Slices, SmallResourcesLevelsAndFailures) {
  PartResult small = Slices(ByteBuilder().zeros(20));
  EXPECT_EQ(small.result, 1);
  EXPECT_EQ(small.dump, Lines({"F \"Data\" @0 +20"}));

  PartResult deep = Slices(ByteBuilder().append(Header(u"")).u32(0), 13);
  EXPECT_EQ(deep.result, 0);
  EXPECT_EQ(deep.code, 7u);

  // Two slices claimed, one held: the second fails after its label.
  PartResult tooMany = Slices(ByteBuilder().append(Header(u"")).u32(2).append(Slice()));
  EXPECT_EQ(tooMany.result, 0);
  EXPECT_EQ(tooMany.code, 47u);
  const std::string last = "N4 \"Slice[2]\"\n";
  ASSERT_GE(tooMany.dump.size(), last.size());
  EXPECT_EQ(tooMany.dump.substr(tooMany.dump.size() - last.size()), last);

  // A name longer than the resource.
  PartResult longName = Slices(ByteBuilder().u32(6).zeros(16).u32(100).zeros(8));
  EXPECT_EQ(longName.result, 0);
  EXPECT_EQ(longName.code, 47u);

  // A slice cut short inside its colour.
  ByteBuilder cut = ByteBuilder().append(Header(u"")).u32(1).append(Slice());
  PartResult shortSlice = Slices(ByteBuilder().raw(std::vector<uint8_t>(cut.bytes().begin(), cut.bytes().end() - 2)));
  EXPECT_EQ(shortSlice.result, 0);
  EXPECT_EQ(shortSlice.code, 47u);
  EXPECT_EQ(testing::Grep(shortSlice.dump, "Alpha"), "");
}

// Later versions hold a descriptor after the version; it is shown as unknown
// data instead of being read as rectangles and counts.
TEST(Slices, ALaterVersion) {
  PartResult r = Slices(ByteBuilder().u32(8).u32(16).u32(1).zeros(21).u8(0));
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.dump, Lines({"N3 \"Slice\" @0 +34", "F \"Version\" @0 +4 u32:8", "F \"Unkown data\" @4 +30"}));
  EXPECT_EQ(r.position, 34);
}

}  // namespace
}  // namespace zud
