/*
 * Checks the reading of a global layer mask info and of color fields, comparing the bytes taken,
 * the end position, the code and the dump. GlobalMask and InCursor run a parser with a byte
 * allowance and an error code, which separates a part too big for its allowance from a file that
 * ends early. For the mask, the first gives the caller's 110 and the second gives 135.
 */
#include <gtest/gtest.h>

#include "psd/layers/global_layer_mask.h"
#include "psd/layers/layer_colors.h"
#include "tests/support/layer_fixtures.h"
#include "tests/support/harness.h"

namespace zud {
namespace {

using testing::AnalyzePart;
using testing::ByteBuilder;
using testing::Lines;
using testing::PartResult;
using testing::TakenBy;

// A `room` of 0 means all of `b`, so a true allowance of 0 cannot be tested. `left` receives what
// remains after the call, and `level` is that of the mask's own node, one below the level passed
// on.
PartResult GlobalMask(const ByteBuilder& b, uint32_t room = 0, uint32_t* left = nullptr, int level = 2) {
  uint32_t remaining = room ? room : static_cast<uint32_t>(b.size());
  PartResult r = AnalyzePart(b, [&](PsdAnalyzer& a) {
    return TakenBy(a, level - 1, &remaining, 110, AnalyzeGlobalLayerMask);
  });
  if (left) *left = remaining;
  return r;
}

// Overlay color space, four components, opacity and kind: the 13 bytes every
// global layer mask info of length 13 or more holds.
ByteBuilder MaskBody() { return ByteBuilder().u16(2).u16(1).u16(2).u16(3).u16(4).u16(100).u8(1); }

TEST(GlobalLayerMask, LengthsZeroThirteenAndMore) {
  const std::vector<std::string> body = {
      "F \"Overlay color space\" @4 +2 u16:2",
      "F \"Color components\" @6 +8 u16:1 =\"Color[1]\" u16:2 =\"Color[2]\" u16:3 =\"Color[3]\" u16:4 "
      "=\"Color[4]\"",
      "F \"Opacity\" @14 +2 u16:100",
      "F \"Kind\" @16 +1 u8:1",
  };
  struct Case {
    const char* what;
    ByteBuilder bytes;
    std::vector<std::string> lines;
  };
  // The node also covers the 4-byte length, so 13 gives 17 and 16 gives 20.
  std::vector<std::string> thirteen = {"N2 \"Grobal layer mask info\" @0 +17", "F \"Length\" @0 +4 u32:13"};
  thirteen.insert(thirteen.end(), body.begin(), body.end());
  std::vector<std::string> sixteen = {"N2 \"Grobal layer mask info\" @0 +20", "F \"Length\" @0 +4 u32:16"};
  sixteen.insert(sixteen.end(), body.begin(), body.end());
  sixteen.push_back("F \"filler\" @17 +3");
  const Case cases[] = {
      {"length 0", ByteBuilder().u32(0), {"N2 \"Grobal layer mask info\" @0 +4", "F \"Length\" @0 +4 u32:0"}},
      {"length 13", ByteBuilder().u32(13).append(MaskBody()), thirteen},
      {"length 16", ByteBuilder().u32(16).append(MaskBody()).zeros(3), sixteen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // These 8 bytes follow the mask and must stay unread, so `left` is 8 and the position stops at
    // the mask's end.
    ByteBuilder b = ByteBuilder().append(c.bytes).str("8BIMlyid");
    uint32_t left = 0;
    PartResult r = GlobalMask(b, 0, &left);
    EXPECT_EQ(r.result, static_cast<int>(c.bytes.size()));
    EXPECT_EQ(left, 8u);
    EXPECT_EQ(r.position, static_cast<int64_t>(c.bytes.size()));
    EXPECT_EQ(r.dump, Lines(c.lines));
  }
}

TEST(GlobalLayerMask, ShortLengthsAndMasksThatDoNotFit) {
  struct Case {
    const char* what;
    ByteBuilder bytes;
    uint32_t room;
    uint32_t code;
  };
  // The room is checked before the minimum length: 12 gives 135 when its 4 + 12 bytes fit, but 110
  // when the room is 15. In the last two rows the room suffices and the file ends, which gives
  // 135.
  const Case cases[] = {
      {"length 12", ByteBuilder().u32(12).append(MaskBody()), 0, 135},
      {"length 1", ByteBuilder().u32(1).u8(0), 0, 135},
      {"no room for the length", ByteBuilder().u32(0), 3, 110},
      {"length past the section", ByteBuilder().u32(13).append(MaskBody()), 16, 110},
      {"length 12 past the section", ByteBuilder().u32(12).zeros(12), 15, 110},
      {"length cut short by the file", ByteBuilder().u16(0), 4, 135},
      {"components cut short by the file", ByteBuilder().u32(13).u16(0).u16(1).u16(2), 17, 135},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PartResult r = GlobalMask(c.bytes, c.room);
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.code, c.code);
  }
}

TEST(GlobalLayerMask, LevelLimit) {
  // A node at level 13 is accepted and one at 14 fails with code 7.
  EXPECT_EQ(GlobalMask(ByteBuilder().u32(0), 0, nullptr, 13).result, 4);
  PartResult deep = GlobalMask(ByteBuilder().u32(0), 0, nullptr, 14);
  EXPECT_EQ(deep.result, -1);
  EXPECT_EQ(deep.code, 7u);
}

// A color read from a cursor with room to spare and `code` as its codes: the bytes it took, or -1.
template <typename Part>
int InCursor(PsdAnalyzer& a, uint32_t code, Part part) {
  // 100 exceeds the data of every color test, so a failure there comes from the end of the file.
  uint32_t room = 100;
  return testing::TakenBy(a, 1, &room, code, part);
}

TEST(LayerColors, ComponentsWithAndWithoutColorSpace) {
  // Without a color space the read starts at byte 2, past the 7, and takes 8 bytes; with one it
  // starts at 0 and takes 10. Both show the same four components, 0x1234 as 4660, and neither
  // shows the 7.
  const ByteBuilder b = ByteBuilder().u16(7).u16(0x1234).u16(0).u16(0xFFFF).u16(9).u16(1);
  PartResult four = AnalyzePart(
      b,
      [](PsdAnalyzer& a) {
        return InCursor(a, 143, [](Fields& f) { return AnalyzeColorComponents(f, "Color", "Color component"); });
      },
      2);
  EXPECT_EQ(four.result, 8);
  EXPECT_EQ(four.position, 10);
  EXPECT_EQ(four.dump, "F \"Color\" @2 +8 u16:4660 =\"Color component[1]\" u16:0 =\"Color component[2]\" "
                       "u16:65535 =\"Color component[3]\" u16:9 =\"Color component[4]\"\n");

  PartResult spaced = AnalyzePart(
      b, [](PsdAnalyzer& a) {
        return InCursor(a, 128, [](Fields& f) { return AnalyzeColorWithSpace(f, "Highlight color", "Color"); });
      });
  EXPECT_EQ(spaced.result, 10);
  EXPECT_EQ(spaced.position, 10);
  EXPECT_EQ(spaced.dump, "F \"Highlight color\" @0 +10 u16:4660 =\"Color[1]\" u16:0 =\"Color[2]\" u16:65535 "
                         "=\"Color[3]\" u16:9 =\"Color[4]\"\n");
}

TEST(LayerColors, CutShortSetsTheGivenCode) {
  // These 7 bytes are one short of four components. The second read gets 9, one short of the 10 it
  // needs, and each failure reports the code its caller passed.
  const ByteBuilder b = ByteBuilder().u16(1).u16(2).u16(3).u8(4);
  PartResult four =
      AnalyzePart(b, [](PsdAnalyzer& a) {
        return InCursor(a, 143, [](Fields& f) { return AnalyzeColorComponents(f, "Color", "Color"); });
      });
  EXPECT_EQ(four.result, -1);
  EXPECT_EQ(four.code, 143u);
  PartResult spaced = AnalyzePart(ByteBuilder().append(b).u8(0).u8(5), [](PsdAnalyzer& a) {
    return InCursor(a, 128, [](Fields& f) { return AnalyzeColorWithSpace(f, "Color", "Color"); });
  });
  EXPECT_EQ(spaced.result, -1);
  EXPECT_EQ(spaced.code, 128u);
}

}  // namespace
}  // namespace zud
