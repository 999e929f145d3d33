/*
 * Checks how a layer record and two sized parts of its extra data, the mask data and the blending
 * ranges, are read and dumped. ExtraPart runs one part on bare bytes with a chosen amount of extra
 * data left, while Record builds a whole record and runs it in a container of just that size. A
 * default record has 52 bytes, and the offsets in the expected dumps follow from its layout: 34
 * fixed bytes, 6 for its channel, then mask, ranges and name of 4 bytes each. The error code tells
 * where a failure arose.
 */
#include <gtest/gtest.h>

#include <functional>

#include "psd/layers/blending_ranges.h"
#include "psd/layers/layer_mask_data.h"
#include "psd/layers/layer_record.h"
#include "tests/support/layer_fixtures.h"
#include "tests/support/harness.h"

namespace zud {
namespace {

using testing::AnalyzePart;
using testing::ByteBuilder;
using testing::Grep;
using testing::LayerRecordBytes;
using testing::Lines;
using testing::PartResult;
using testing::TaggedBlock;

using testing::TakenBy;

using ExtraAnalyzer = std::function<bool(Fields&)>;

// The first record of a layer structure.
bool FirstRecord(Fields& structure) { return AnalyzeLayerRecord(structure, 1); }

// Runs a part of the extra data at offset 0 with `room` bytes of extra data
// left (all of the input when 0).
PartResult ExtraPart(const ExtraAnalyzer& run, const ByteBuilder& b, uint32_t room = 0,
                     uint32_t* left = nullptr) {
  // A room larger than the input stands for a file that ends early, a smaller one for extra data
  // that ends before the part does.
  uint32_t remaining = room ? room : static_cast<uint32_t>(b.size());
  // The extra data belongs to a record at level 4, so its parts are dumped as N5; 122 is the code
  // for a part that does not fit in what is left.
  PartResult r =
      AnalyzePart(b, [&](PsdAnalyzer& a) { return TakenBy(a, 4, &remaining, 122, run); });
  if (left) *left = remaining;
  return r;
}

// Runs a whole record at offset 0 inside a layer info that holds just it.
PartResult Record(const LayerRecordBytes& record) {
  ByteBuilder b = record.build();
  uint32_t remaining = static_cast<uint32_t>(b.size());
  return AnalyzePart(b, [&remaining](PsdAnalyzer& a) {
    return TakenBy(a, 3, &remaining, 123, FirstRecord);
  });
}

TEST(LayerMaskData, SizesZeroTwentyAndThirtySix) {
  struct Case {
    const char* what;
    ByteBuilder bytes;
    std::vector<std::string> lines;
  };
  // Without parameters a mask has 18 bytes of rectangle, color and flags, then either 2 bytes of
  // padding (20 in all) or real flags, background and a second rectangle (18 more, 36 in all). The
  // flags 0xEA have bits 1, 3, 5, 6 and 7 set: bit 1 gets a note, and bit 4, which would announce
  // parameters, is clear.
  const Case cases[] = {
      {"size 0", ByteBuilder().u32(0),
       {"N5 \"Layer mask data\" @0 +4", "F \"Size\" @0 +4 u32:0"}},
      {"size 20", ByteBuilder().u32(20).i32(-1).i32(-2).i32(30).i32(40).u8(0).u8(0x07).u16(0),
       {"N5 \"Layer mask data\" @0 +24", "F \"Size\" @0 +4 u32:20", "F \"Top\" @4 +4 i32:-1",
        "F \"Left\" @8 +4 i32:-2", "F \"Bottom\" @12 +4 i32:30", "F \"Right\" @16 +4 i32:40",
        "F \"Default color\" @20 +1 u8:0",
        "F \"Flags\" @21 +1 u8:7 !\"position relative to layer\" !\"layer mask disabled\" "
        "!\"invert layer mask when blending\"",
        "F \"Padding\" @22 +2 u16:0"}},
      {"size 36", ByteBuilder().u32(36).i32(1).i32(2).i32(3).i32(4).u8(255).u8(0xEA).u8(0x07).u8(255)
                      .i32(5).i32(6).i32(7).i32(8),
       {"N5 \"Layer mask data\" @0 +40", "F \"Size\" @0 +4 u32:36", "F \"Top\" @4 +4 i32:1",
        "F \"Left\" @8 +4 i32:2", "F \"Bottom\" @12 +4 i32:3", "F \"Right\" @16 +4 i32:4",
        "F \"Default color\" @20 +1 u8:255", "F \"Flags\" @21 +1 u8:234 !\"layer mask disabled\"",
        "F \"Real Flags\" @22 +1 u8:7", "F \"Real user mask background\" @23 +1 u8:255",
        "F \"Top\" @24 +4 i32:5", "F \"Left\" @28 +4 i32:6", "F \"Bottom\" @32 +4 i32:7",
        "F \"Right\" @36 +4 i32:8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The 4 bytes of text stand for whatever follows the mask and must stay unread, which the
    // count left and the position confirm.
    ByteBuilder b = ByteBuilder().append(c.bytes).str("name");
    uint32_t left = 0;
    PartResult r = ExtraPart(AnalyzeLayerMaskData, b, 0, &left);
    EXPECT_EQ(r.result, static_cast<int>(c.bytes.size()));
    EXPECT_EQ(left, 4u);
    EXPECT_EQ(r.position, static_cast<int64_t>(c.bytes.size()));
    EXPECT_EQ(r.dump, Lines(c.lines));
  }
}

// Masks with parameters (flag bit 4): the parameter flags announce densities
// of one byte and feathers of 8; the real flags, background and rectangle
// come first when the mask has room for them; the rest pads to a multiple of 4.
TEST(LayerMaskData, ParametersRealPartsAndPadding) {
  struct Case {
    const char* what;
    ByteBuilder bytes;
    std::vector<std::string> lines;  // after "Flags"
  };
  const ByteBuilder rect = ByteBuilder().i32(0).i32(4).i32(62).i32(58);
  // Sizes add up from the 18 bytes that end with the flags. Size 28 is 18 + 1 of parameter flags +
  // 1 of density + 8 of feather. In 48 the real parts bring 18 to 36 and 10 bytes of parameters
  // reach 46, so 2 bytes pad. In 56 the parameter flags 0x0B set bits 0, 1 and 3, which adds 1 + 1
  // + 8 + 8 to 36, again with 2 bytes of padding.
  const Case cases[] = {
      {"size 20: a vector mask density",
       ByteBuilder().u32(20).append(rect).u8(0).u8(0x18).u8(0x04).u8(204),
       {"F \"Mask parameters\" @22 +1 u8:4 !\"vector mask density\"", "F \"Vector mask density\" @23 +1 u8:204"}},
      {"size 28: user mask density and feather",
       ByteBuilder().u32(28).append(rect).u8(0).u8(0x10).u8(0x03).u8(230).f64(6.0),
       {"F \"Mask parameters\" @22 +1 u8:3 !\"user mask density\" !\"user mask feather\"",
        "F \"User mask density\" @23 +1 u8:230", "F \"User mask feather\" @24 +8 f64:6"}},
      {"size 48: real parts, then density and feather, then padding",
       ByteBuilder().u32(48).append(rect).u8(255).u8(0x18).u8(0).u8(255).append(rect).u8(0x03).u8(64).f64(5.0).u16(0),
       {"F \"Real Flags\" @22 +1 u8:0", "F \"Real user mask background\" @23 +1 u8:255",
        "F \"Top\" @24 +4 i32:0", "F \"Left\" @28 +4 i32:4", "F \"Bottom\" @32 +4 i32:62",
        "F \"Right\" @36 +4 i32:58",
        "F \"Mask parameters\" @40 +1 u8:3 !\"user mask density\" !\"user mask feather\"",
        "F \"User mask density\" @41 +1 u8:64", "F \"User mask feather\" @42 +8 f64:5",
        "F \"Padding\" @50 +2 u16:0"}},
      {"size 56: real parts, then all but the vector mask density",
       ByteBuilder().u32(56).append(rect).u8(0).u8(0x18).u8(0).u8(255).append(rect).u8(0x0B).u8(191)
           .f64(3.0).f64(2.0).u16(0),
       {"F \"Real Flags\" @22 +1 u8:0", "F \"Real user mask background\" @23 +1 u8:255",
        "F \"Top\" @24 +4 i32:0", "F \"Left\" @28 +4 i32:4", "F \"Bottom\" @32 +4 i32:62",
        "F \"Right\" @36 +4 i32:58",
        "F \"Mask parameters\" @40 +1 u8:11 !\"user mask density\" !\"user mask feather\" "
        "!\"vector mask feather\"",
        "F \"User mask density\" @41 +1 u8:191", "F \"User mask feather\" @42 +8 f64:3",
        "F \"Vector mask feather\" @50 +8 f64:2", "F \"Padding\" @58 +2 u16:0"}},
      {"size 20: no parameters after all, padded by 1 byte",
       ByteBuilder().u32(20).append(rect).u8(0).u8(0x10).u8(0x00).u8(0),
       {"F \"Mask parameters\" @22 +1 u8:0", "F \"Padding\" @23 +1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteBuilder b = ByteBuilder().append(c.bytes).str("name");
    uint32_t left = 0;
    PartResult r = ExtraPart(AnalyzeLayerMaskData, b, 0, &left);
    EXPECT_EQ(r.result, static_cast<int>(c.bytes.size()));
    EXPECT_EQ(left, 4u);
    EXPECT_EQ(r.position, static_cast<int64_t>(c.bytes.size()));
    // The flags stand at 4 + 16 + 1 = 21. Their value is left out of the search text because it
    // differs between cases. The comparison starts on the next line and runs to the end of the
    // dump, so surplus output fails too.
    const std::string flags = "F \"Flags\" @21 +1 ";
    const size_t at = r.dump.find(flags);
    ASSERT_NE(at, std::string::npos);
    const size_t next = r.dump.find('\n', at) + 1;
    EXPECT_EQ(r.dump.substr(next), Lines(c.lines));
  }
}

TEST(LayerMaskData, SizesThatFitNoLayout) {
  const ByteBuilder rect = ByteBuilder().zeros(16);
  struct Case {
    const char* what;
    ByteBuilder bytes;
  };
  // The input holds all the bytes each size announces, so a failure comes from the size and not
  // from a missing byte. With flag bit 4 clear, 24 and 40 match neither 20 nor 36. In the third
  // case 19 bytes are used and 1 is left, while parameter bit 1 asks for a feather of 8.
  const Case cases[] = {
      {"size 24 without parameters", ByteBuilder().u32(24).append(rect).u8(0).u8(0).zeros(6)},
      {"size 40 without parameters", ByteBuilder().u32(40).append(rect).u8(0).u8(0).zeros(22)},
      {"size 20 whose parameters need more", ByteBuilder().u32(20).append(rect).u8(0).u8(0x10).u8(0x02).u8(0)},
      {"size 28 whose parameters leave 4 bytes", ByteBuilder().u32(28).append(rect).u8(0).u8(0x10).u8(0x01).zeros(9)},
      {"size 22", ByteBuilder().u32(22).zeros(22)},
      {"size 60", ByteBuilder().u32(60).zeros(60)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PartResult r = ExtraPart(AnalyzeLayerMaskData, c.bytes);
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.code, 125u);
  }
}

TEST(BlendingRanges, LengthsZeroAndForty) {
  uint32_t left = 0;
  // A length of 0 is consumed but leaves no trace in the dump, unlike a mask size of 0, which
  // still gets its node and size line.
  PartResult none = ExtraPart(AnalyzeBlendingRanges, ByteBuilder().u32(0).str("name"), 0, &left);
  EXPECT_EQ(none.result, 4);
  EXPECT_EQ(left, 4u);
  EXPECT_EQ(none.dump, "");

  // 40 bytes are the composite pair and four channel pairs of 8 bytes each. The values count from
  // 1 to 10 so that swapped or skipped fields show in the dump.
  ByteBuilder b = ByteBuilder().u32(40);
  for (uint32_t v = 1; v <= 10; ++v) b.u32(v);
  PartResult forty = ExtraPart(AnalyzeBlendingRanges, b, 0, &left);
  EXPECT_EQ(forty.result, 44);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(forty.dump, Lines({
      "N5 \"Layer blending ranges data\" @0 +44",
      "F \"Length\" @0 +4 u32:40",
      "F \"Composite gray blend source\" @4 +4 u32:1",
      "F \"Composite gray blend destination\" @8 +4 u32:2",
      "F \"channel[1] source\" @12 +4 u32:3",
      "F \"channel[1] destination\" @16 +4 u32:4",
      "F \"channel[2] source\" @20 +4 u32:5",
      "F \"channel[2] destination\" @24 +4 u32:6",
      "F \"channel[3] source\" @28 +4 u32:7",
      "F \"channel[3] destination\" @32 +4 u32:8",
      "F \"channel[4] source\" @36 +4 u32:9",
      "F \"channel[4] destination\" @40 +4 u32:10",
  }));
}

// The two sized parts of the extra data fail alike: a wrong size with their
// own code, a size past the extra data with its code (122), a file cut short
// with their own code.
TEST(ExtraDataParts, WrongSizesAndPartsThatDoNotFit) {
  struct Case {
    const char* what;
    bool (*analyzer)(Fields&);
    ByteBuilder bytes;
    uint32_t room;
    uint32_t code;
  };
  // The room is checked before the layout: a mask size of 28 with zero flags gives 125 when its
  // bytes fit, but 122 with a room of 20. Rooms of 23 and 19 are one byte short of the size field
  // plus contents. For a file cut short the room covers the whole part, 40 or 20 bytes, and the
  // input is what ends.
  const Case cases[] = {
      {"mask size 28", AnalyzeLayerMaskData, ByteBuilder().u32(28).zeros(28), 0, 125},
      {"mask size 4", AnalyzeLayerMaskData, ByteBuilder().u32(4).zeros(4), 0, 125},
      {"no room for the mask size", AnalyzeLayerMaskData, ByteBuilder().u32(0), 3, 122},
      {"mask size past the extra data", AnalyzeLayerMaskData, ByteBuilder().u32(20).zeros(20), 23, 122},
      {"mask size 28 past the extra data", AnalyzeLayerMaskData, ByteBuilder().u32(28).zeros(28), 20, 122},
      {"mask cut short by the file", AnalyzeLayerMaskData, ByteBuilder().u32(36).zeros(30), 40, 125},
      {"ranges length 4", AnalyzeBlendingRanges, ByteBuilder().u32(4).u32(1).str("name"), 0, 126},
      {"ranges length 12", AnalyzeBlendingRanges, ByteBuilder().u32(12).zeros(12), 0, 126},
      {"ranges length 7", AnalyzeBlendingRanges, ByteBuilder().u32(7).zeros(12), 0, 126},
      {"no room for the ranges length", AnalyzeBlendingRanges, ByteBuilder().u32(0), 3, 122},
      {"ranges length past the extra data", AnalyzeBlendingRanges, ByteBuilder().u32(16).zeros(16), 19, 122},
      {"ranges cut short by the file", AnalyzeBlendingRanges, ByteBuilder().u32(16).zeros(10), 20, 126},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PartResult r = ExtraPart(c.analyzer, c.bytes, c.room);
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.code, c.code);
  }
}

// Ranges shorter than their two composite fields are not read beyond their length.
TEST(BlendingRanges, ShortLengthStopsAtItsEnd) {
  PartResult r = ExtraPart(AnalyzeBlendingRanges, ByteBuilder().u32(4).u32(1).pascal("next", 4));
  EXPECT_EQ(r.code, 126u);
  // The position stops at 4 + 4, the end of the declared length, although 8 more bytes were there
  // to be taken for the second composite field.
  EXPECT_EQ(r.position, 8);
}

TEST(LayerRecord, NamePaddedToAMultipleOfFour) {
  struct Case {
    std::string name;
    std::string line;
    uint32_t recordSize;
  };
  // The name starts at 34 + 6 + 4 + 4 = 48. Its length byte counts towards the padding: three
  // letters fill 4 bytes, four letters need 5 and take 8, and an empty name still takes 4.
  const Case cases[] = {
      {"", "F \"Layer name\" @48 +4", 52},
      {"abc", "F \"Layer name\" @48 +4 \"abc\"", 52},
      {"abcd", "F \"Layer name\" @48 +8 \"abcd\"", 56},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayerRecordBytes record;
    record.name = c.name;
    PartResult r = Record(record);
    EXPECT_EQ(r.result, static_cast<int>(c.recordSize));
    EXPECT_EQ(r.position, c.recordSize);
    EXPECT_EQ(Grep(r.dump, "\"Layer name\""), c.line + "\n");
    EXPECT_EQ(r.dump.substr(r.dump.size() - c.line.size() - 1), c.line + "\n") << "nothing after the name";
  }
}

// The channel level is closed even when the record has no channels.
TEST(LayerRecord, RecordWithoutChannels) {
  LayerRecordBytes record;
  record.channels = {};
  PartResult r = Record(record);
  EXPECT_EQ(r.result, 46);
  EXPECT_EQ(r.position, 46);
  // The 46 bytes are the 34 fixed ones and 12 of extra data. The dump jumps from 38 to 42 because
  // the blending ranges there have length 0 and are not shown.
  EXPECT_EQ(r.dump, Lines({
      "N4 \"Layer records[1]\" @0 +46",
      "F \"Layer top\" @0 +4 i32:0",
      "F \"Layer left\" @4 +4 i32:0",
      "F \"Layer bottom\" @8 +4 i32:2",
      "F \"Layer right\" @12 +4 i32:3",
      "F \"Number of channel\" @16 +2 u16:0",
      "E5",
      "F \"Blend mode signature\" @18 +4 x32:0x3842494D =\"8BIM\"",
      "F \"Blend mode key\" @22 +4 x32:0x6E6F726D =\"norm\"",
      "F \"Opacity\" @26 +1 u8:255",
      "F \"Clipping\" @27 +1 u8:0 =\"base\"",
      "F \"Flags\" @28 +1 u8:0",
      "F \"filler(padding 0)\" @29 +1 u8:0",
      "F \"Extra data size\" @30 +4 u32:12",
      "N5 \"Layer mask data\" @34 +4",
      "F \"Size\" @34 +4 u32:0",
      "F \"Layer name\" @42 +4",
  }));
}

TEST(LayerRecord, ClippingTextsAndFlagNotes) {
  struct Case {
    uint8_t clipping;
    uint8_t flags;
    std::string lines;
  };
  // Text is added for clipping 0 and 1, and notes for flag bits 0 to 2. A clipping of 2 and flags
  // of 0xF8, with bits 3 to 7 set, appear as plain numbers and do not fail the record.
  const Case cases[] = {
      {0, 0x07,
       "F \"Clipping\" @33 +1 u8:0 =\"base\"\n"
       "F \"Flags\" @34 +1 u8:7 !\"transparency protected\" !\"visible\" !\"obsolete\"\n"},
      {1, 0x05,
       "F \"Clipping\" @33 +1 u8:1 =\"non-base\"\nF \"Flags\" @34 +1 u8:5 !\"transparency protected\" "
       "!\"obsolete\"\n"},
      {2, 0xF8, "F \"Clipping\" @33 +1 u8:2\nF \"Flags\" @34 +1 u8:248\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    LayerRecordBytes record;
    record.clipping = c.clipping;
    record.flags = c.flags;
    PartResult r = Record(record);
    EXPECT_EQ(r.result, 52);
    // The two searches are joined in dump order. The record's mask is empty, so no flags of a mask
    // can slip into the match.
    EXPECT_EQ(Grep(r.dump, "\"Clipping\"") + Grep(r.dump, "\"Flags\""), c.lines);
  }
}

TEST(LayerRecord, BlendModeIsShownWithoutACheck) {
  LayerRecordBytes record;
  record.blendSignature = "8BPS";
  record.blendKey = "zzzz";
  PartResult r = Record(record);
  EXPECT_EQ(r.result, 52);
  EXPECT_EQ(Grep(r.dump, "\"Blend mode"), Lines({
      "F \"Blend mode signature\" @24 +4 x32:0x38425053 =\"8BPS\"",
      "F \"Blend mode key\" @28 +4 x32:0x7A7A7A7A =\"zzzz\"",
  }));
}

// After the name the record hands the rest of its extra data to the block
// walker; what is not a block comes back and is shown after a level end.
TEST(LayerRecord, WhatFollowsTheName) {
  struct Case {
    const char* what;
    ByteBuilder tail;
    // 52 plus the size of the tail: bytes that are no block are consumed as well, so whatever
    // follows the record starts right behind them.
    int result;
    uint32_t code;
    std::string lines;  // the dump after the name
  };
  // A block is a 12-byte header plus its data. In the padded pair the first block runs from 52 to
  // 65, 3 bytes of padding reach 68, and the second block ends at 80. Without a block behind them
  // the same 3 bytes become an unknown field after the level end.
  const Case cases[] = {
      {"nothing", ByteBuilder(), 52, 0, ""},
      {"one block", TaggedBlock("zzzz", ByteBuilder()), 64, 0,
       "N5 \"Unkown key\" @52 +12\nF \"Signature\" @52 +4 x32:0x3842494D =\"8BIM\"\n"
       "F \"Key\" @56 +4 x32:0x7A7A7A7A =\"zzzz\"\nF \"Length\" @60 +4 u32:0\n"},
      {"8 bytes that are no block", ByteBuilder().str("8BPSnorm"), 60, 0, "E5\nF \"Unkown\" @52 +8\n"},
      {"a block, then bytes that are none",
       TaggedBlock("zzzz", ByteBuilder().u8(1)).str("xxxxxxxxx"), 74, 0,
       "N5 \"Unkown key\" @52 +13\nF \"Signature\" @52 +4 x32:0x3842494D =\"8BIM\"\n"
       "F \"Key\" @56 +4 x32:0x7A7A7A7A =\"zzzz\"\nF \"Length\" @60 +4 u32:1\nF \"Data\" @64 +1\n"
       "E5\nF \"Unkown\" @65 +9\n"},
      // Fewer bytes than a block needs are the record's to show, as are pad
      // bytes that no block follows; pad bytes before a block belong to the
      // block they pad.
      {"3 bytes", ByteBuilder().zeros(3), 55, 0, "E5\nF \"Unkown\" @52 +3\n"},
      {"a block, then 6 bytes", TaggedBlock("zzzz", ByteBuilder()).zeros(6), 70, 0,
       "N5 \"Unkown key\" @52 +12\nF \"Signature\" @52 +4 x32:0x3842494D =\"8BIM\"\n"
       "F \"Key\" @56 +4 x32:0x7A7A7A7A =\"zzzz\"\nF \"Length\" @60 +4 u32:0\nE5\nF \"Unkown\" @64 +6\n"},
      {"a block padded to 4, then a block",
       TaggedBlock("zzzz", ByteBuilder().u8(1)).zeros(3).append(TaggedBlock("yyyy", ByteBuilder())), 80, 0,
       "N5 \"Unkown key\" @52 +13\nF \"Signature\" @52 +4 x32:0x3842494D =\"8BIM\"\n"
       "F \"Key\" @56 +4 x32:0x7A7A7A7A =\"zzzz\"\nF \"Length\" @60 +4 u32:1\nF \"Data\" @64 +1\n"
       "F \"Padding\" @65 +3\n"
       "N5 \"Unkown key\" @68 +12\nF \"Signature\" @68 +4 x32:0x3842494D =\"8BIM\"\n"
       "F \"Key\" @72 +4 x32:0x79797979 =\"yyyy\"\nF \"Length\" @76 +4 u32:0\n"},
      {"a block padded to 4 at the end", TaggedBlock("zzzz", ByteBuilder().u8(1)).zeros(3), 68, 0,
       "N5 \"Unkown key\" @52 +13\nF \"Signature\" @52 +4 x32:0x3842494D =\"8BIM\"\n"
       "F \"Key\" @56 +4 x32:0x7A7A7A7A =\"zzzz\"\nF \"Length\" @60 +4 u32:1\nF \"Data\" @64 +1\n"
       "E5\nF \"Unkown\" @65 +3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayerRecordBytes record;
    record.tail = c.tail;
    PartResult r = Record(record);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.code, c.code);
    if (c.result < 0) continue;
    EXPECT_EQ(r.position, c.result);
    const std::string name = "F \"Layer name\" @48 +4\n";
    const size_t at = r.dump.find(name);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(r.dump.substr(at + name.size()), c.lines);
  }
}

TEST(LayerRecord, ExtraDataTooShortForItsParts) {
  struct Case {
    const char* what;
    uint32_t extraSize;  // the record's bytes hold mask, ranges and an empty name: 12
  };
  // Mask size and ranges length take 4 bytes each. An extra data size of 8 leaves nothing for the
  // name, 9 leaves 1 of its 4 bytes, and 4 ends before the ranges.
  const Case cases[] = {
      {"no name", 8},
      {"half a name", 9},
      {"no blending ranges", 4},
      {"nothing", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayerRecordBytes record;
    // This changes the stored size alone. The 12 bytes stay in the input and in the container, so
    // reading on would succeed if the stored size were not enforced.
    record.extraSize = c.extraSize;
    ByteBuilder b = record.build();
    uint32_t remaining = static_cast<uint32_t>(b.size());
    PartResult r = AnalyzePart(b, [&remaining](PsdAnalyzer& a) {
      return TakenBy(a, 3, &remaining, 123, FirstRecord);
    });
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.code, 122u);
  }
}

TEST(LayerRecord, CutShortByTheFile) {
  const std::vector<uint8_t> whole = LayerRecordBytes().build().bytes();  // 52 bytes
  struct Case {
    size_t keep;
    uint32_t code;
    bool shown;  // whether the record's node was shown before the failure
  };
  // In the whole record the rectangle ends at 16, the extra data size fills 36 to 39, the ranges
  // start at 44 and the name at 48. The first three cuts keep the look-ahead from learning the
  // record's size, so nothing is shown. At 45 the mask has been read and the ranges fail with
  // their own code; at 49 the name fails with 122.
  const Case cases[] = {
      {10, 122, false},  // in the rectangle: the look-ahead finds no channel count
      {20, 122, false},  // before the extra data size
      {38, 122, false},  // in the extra data size
      {45, 126, true},   // in the blending ranges
      {49, 122, true},   // in the name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keep);
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + c.keep);
    // The container keeps the size of the whole record, so the missing bytes and not the container
    // cause the failure.
    uint32_t remaining = static_cast<uint32_t>(whole.size());
    PartResult r = AnalyzePart(cut, [&remaining](PsdAnalyzer& a) {
      return TakenBy(a, 3, &remaining, 123, FirstRecord);
    });
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.dump.find("Layer records[1]") != std::string::npos, c.shown);
  }
}

TEST(LayerRecord, LevelLimits) {
  struct Case {
    const char* what;
    ExtraAnalyzer run;
    int deepest;
  };
  // A record may stand at level 12 at the deepest, which puts its mask data and blending ranges at
  // 13, their own limit.
  const Case cases[] = {
      {"layer record", FirstRecord, 12},
      {"layer mask data", AnalyzeLayerMaskData, 13},
      {"blending ranges", AnalyzeBlendingRanges, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int level : {c.deepest, c.deepest + 1}) {
      // The same bytes serve all three parts: a default record begins with a top of 0, which the
      // mask data and the blending ranges read as a size of 0.
      ByteBuilder b = LayerRecordBytes().build();
      uint32_t remaining = static_cast<uint32_t>(b.size());
      PartResult r = AnalyzePart(
          b, [&](PsdAnalyzer& a) { return TakenBy(a, level - 1, &remaining, 122, c.run); });
      // A level that is too deep gives 7, not the 122 handed in for the container, so the two
      // causes stay distinct.
      EXPECT_EQ(r.code, level == c.deepest ? 0u : 7u) << level;
    }
  }
}

}  // namespace
}  // namespace zud
