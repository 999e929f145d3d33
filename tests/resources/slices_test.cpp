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

constexpr uint32_t kLayerBased = 1, kUserDefined = 2;

// A slice named "s1" with left edge -10, an empty URL, the target "t" and
// every other text empty. A slice made from a layer carries the layer's ID 7.
ByteBuilder Slice(uint32_t origin = kUserDefined) {
  ByteBuilder b;
  b.u32(5).u32(0).u32(origin);
  if (origin == kLayerBased) b.u32(7);
  b.unicode(u"s1").u32(1).i32(-10).i32(0).i32(100).i32(50);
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

// The lines of Slice(origin) from `at` on: a field is its label, size and value.
std::vector<std::string> SliceLines(uint32_t origin, uint32_t at) {
  std::vector<std::string> lines{"N4 \"Slice[1]\""};
  auto field = [&](const std::string& label, uint32_t size, const std::string& value) {
    lines.push_back("F \"" + label + "\" @" + std::to_string(at) + " +" + std::to_string(size) +
                    (value.empty() ? "" : " " + value));
    at += size;
  };
  const std::string length = "Length(Unicode string length)";
  field("ID", 4, "u32:5");
  field("GroupID", 4, "u32:0");
  field("Origin", 4, "u32:" + std::to_string(origin));
  if (origin == kLayerBased) field("Associated layer ID", 4, "u32:7");
  field(length, 4, "u32:2");
  field("Unicode string", 4, "\"s1\"");
  field("Type", 4, "u32:1");
  field("Left", 4, "i32:-10");
  field("Top", 4, "i32:0");
  field("Right", 4, "i32:100");
  field("Bottom", 4, "i32:50");
  field(length, 4, "u32:0");
  field(length, 4, "u32:1");
  field("Target(unicode string)", 2, "\"t\"");
  field(length, 4, "u32:0");
  field(length, 4, "u32:0");
  field("Boolean", 1, "u8:1");
  field(length, 4, "u32:0");
  field("Horizontal alignment", 4, "u32:0");
  field("Vertical alignment", 4, "u32:0");
  field("Alpha", 1, "u8:255");
  field("Red", 1, "u8:1");
  field("Green", 1, "u8:2");
  field("Blue", 1, "u8:3");
  lines.push_back("E4");
  field("Unkown data", 7, "");
  return lines;
}

TEST(Slices, ASliceAndTheBytesAfterIt) {
  // A slice made from a layer names the layer's ID after its origin; no other origin does.
  for (uint32_t origin : {0u, kLayerBased, kUserDefined}) {
    ByteBuilder b = ByteBuilder().append(Header(u"G", -10)).u32(1).append(Slice(origin)).zeros(7);
    const uint32_t size = static_cast<uint32_t>(b.size());
    ASSERT_EQ(size, origin == kLayerBased ? 116u : 112u);
    std::vector<std::string> lines{
        "N3 \"Slice\" @0 +" + std::to_string(size),
        "F \"Version\" @0 +4 u32:6",
        "F \"Rect\" @4 +16 i32:0 =\"Top\" i32:-10 =\"Left\" i32:180 =\"Bottom\" i32:240 =\"Right\"",
        "F \"Length(Unicode string length)\" @20 +4 u32:1",
        "F \"Unicode string\" @24 +2 \"G\"",
        "F \"Count(count of slices)\" @26 +4 u32:1",
    };
    for (const std::string& line : SliceLines(origin, 30)) lines.push_back(line);
    PartResult r = Slices(b);
    EXPECT_EQ(r.result, 1) << origin;
    EXPECT_EQ(r.dump, Lines(lines)) << origin;
    EXPECT_EQ(r.position, size) << origin;
  }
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
