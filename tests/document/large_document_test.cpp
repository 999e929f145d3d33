// Large documents (version 2): the section, layer info and channel lengths
// and the lengths of some blocks are 8 bytes, blocks may be signed "8B64",
// and the scan-line counts of RLE image data are 4 bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "psd/layers/layer_info.h"
#include "psd/layers/layer_record.h"
#include "psd/layers/tagged_blocks.h"
#include "tests/layers/tagged_block_builder.h"
#include "tests/support/harness.h"
#include "tests/support/layer_fixtures.h"

namespace zud {
namespace {

using testing::Analyze;
using testing::AnalyzePart;
using testing::ByteBuilder;
using testing::Grep;
using testing::Lines;
using testing::PartResult;
using testing::TakenBy;
using testing::WarningCounter;

bool FirstRecord(Fields& structure) { return AnalyzeLayerRecord(structure, 1); }

// The blocks after the global layer mask info, `count` bytes of them, at level 2.
int SectionBlocks(PsdAnalyzer& a, uint32_t count) {
  return TakenBy(a, 1, &count, kErrSectionBlocks, AnalyzeSectionLayerBlocks);
}

ByteBuilder LargeHeader(uint16_t channels, uint32_t rows, uint32_t columns, uint16_t version = 2) {
  ByteBuilder b;
  b.str("8BPS").u16(version).zeros(6).u16(channels).u32(rows).u32(columns).u16(8).u16(1);
  return b;
}

// A layer record of a large document: two channels with 8-byte lengths, an
// empty mask and blending ranges, the name "L".
ByteBuilder LargeRecord() {
  ByteBuilder b;
  b.i32(1).i32(2).i32(3).i32(4).u16(2);
  b.i16(-1).u64(6).i16(0).u64(0x100000007ull);
  b.str("8BIMnorm").u8(255).u8(0).u8(0).u8(0);
  b.u32(12).u32(0).u32(0).pascal("L", 4);
  return b;
}

TEST(LargeDocument, LayerRecordWithEightByteChannelLengths) {
  const ByteBuilder record = LargeRecord();
  uint32_t remaining = static_cast<uint32_t>(record.size());
  PartResult r = AnalyzePart(record, [&remaining](PsdAnalyzer& a) {
    a.version = 2;
    return TakenBy(a, 3, &remaining, 123, FirstRecord);
  });
  EXPECT_EQ(r.result, 66);  // 34 + 2 x 10 + 12
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(r.position, 66);
  EXPECT_EQ(Grep(r.dump, "hannel") + Grep(r.dump, "Layer records") + Grep(r.dump, "Blend mode key"),
            Lines({"F \"Number of channel\" @16 +2 u16:2", "N5 \"Channel length Info[1]\" @18 +10",
                   "F \"Channel ID\" @18 +2 i16:-1 =\"transparency mask\"",
                   "F \"Length(Length of following channel data))\" @20 +8 u64:6",
                   "N5 \"Channel length Info[2]\" @28 +10",
                   "F \"Channel ID\" @28 +2 i16:0 =\"red\"",
                   "F \"Length(Length of following channel data))\" @30 +8 u64:4294967303",
                   "N4 \"Layer records[1]\" @0 +66",
                   "F \"Blend mode key\" @42 +4 x32:0x6E6F726D =\"norm\""}));

  // The same bytes in a version-1 document are a record of other channels.
  remaining = static_cast<uint32_t>(record.size());
  PartResult narrow = AnalyzePart(record, [&remaining](PsdAnalyzer& a) {
    return TakenBy(a, 3, &remaining, 123, FirstRecord);
  });
  EXPECT_NE(narrow.result, 66);
}

// Blocks after the global layer mask info: "Lr16" (the layers of a 16-bit
// document) with an 8-byte length and the signature "8B64", padded to 4, then
// a block of 4-byte length and "LMsk" with an 8-byte length.
TEST(LargeDocument, BlocksWithEightByteLengths) {
  ByteBuilder b;
  b.str("8B64").str("Lr16").u64(2).i16(0).zeros(2);
  b.str("8BIM").str("lyid").u32(4).u32(7);
  b.str("8BIM").str("LMsk").u64(0);
  const uint32_t count = static_cast<uint32_t>(b.size());
  PartResult r = AnalyzePart(b, [count](PsdAnalyzer& a) {
    a.version = 2;
    return SectionBlocks(a, count);
  });
  EXPECT_EQ(r.result, static_cast<int>(count));
  EXPECT_EQ(r.position, count);
  EXPECT_EQ(r.dump, Lines({
                        "N2 \"Unkown key\" @0 +18",
                        "F \"Signature\" @0 +4 x32:0x38423634 =\"8B64\"",
                        "F \"Key\" @4 +4 x32:0x4C723136 =\"Lr16\"",
                        "N3 \"Layer info section\" @8 +10",
                        "F \"Length(Length of layers section)\" @8 +8 u64:2",
                        "N4 \"Layer structure\"",
                        "F \"Count\" @16 +2 i16:0",
                        "F \"Padding\" @18 +2",
                        "N2 \"Layer ID\" @20 +16",
                        "F \"Signature\" @20 +4 x32:0x3842494D =\"8BIM\"",
                        "F \"Key\" @24 +4 x32:0x6C796964 =\"lyid\"",
                        "F \"Length\" @28 +4 u32:4",
                        "F \"Layer ID\" @32 +4 u32:7",
                        "N2 \"Unkown key\" @36 +16",
                        "F \"Signature\" @36 +4 x32:0x3842494D =\"8BIM\"",
                        "F \"Key\" @40 +4 x32:0x4C4D736B =\"LMsk\"",
                        "F \"Length\" @44 +8 u64:0",
                    }));

  // In a version-1 document "8B64" opens no block.
  PartResult narrow = AnalyzePart(b, [count](PsdAnalyzer& a) { return SectionBlocks(a, count); });
  EXPECT_EQ(narrow.dump, Lines({"F \"Unkown data\" @0 +" + std::to_string(count)}));
}

// A block of a layer record signed "8B64" has an 8-byte length even for a key
// whose length is 4 bytes under "8BIM". The record takes the whole block (and
// all of its extra data) from the layer info, so the channel image data after
// it gets exactly the bytes that are left.
TEST(LargeDocument, RecordBlockSignedEightB64) {
  ByteBuilder record;
  record.i32(0).i32(0).i32(1).i32(1).u16(0);        // no channels
  record.str("8BIMnorm").u8(255).u8(0).u8(0).u8(0);  // blend mode, opacity, clipping, flags, filler
  record.u32(32).u32(0).u32(0).pascal("L", 4);       // extra data: mask, ranges, name ...
  record.str("8B64").str("lyid").u64(4).u32(7);      // ... and a block of 20 bytes
  ByteBuilder b;
  b.u64(2 + 66 + 4).i16(1).append(record).u16(0).zeros(2);
  uint32_t remaining = static_cast<uint32_t>(b.size());
  PartResult r = AnalyzePart(b, [&remaining](PsdAnalyzer& a) {
    a.version = 2;
    return TakenBy(a, 1, &remaining, 110, AnalyzeLayerInfo);
  });
  EXPECT_EQ(r.code, 0u);
  EXPECT_EQ(r.result, static_cast<int>(b.size()));
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(r.position, static_cast<int64_t>(b.size()));
  EXPECT_EQ(Grep(r.dump, "\"Layer ID\"") + Grep(r.dump, "Image data\"") + Grep(r.dump, "image data"),
            Lines({"N5 \"Layer ID\" @56 +20", "F \"Layer ID\" @72 +4 u32:7", "F \"Image data\" @78 +2",
                   "N3 \"Channel image data\" @76 +4"}));
}

// A Layer Data block reads its length, and its layer info's, in 8 bytes.
TEST(LargeDocument, LayerDataBlock) {
  ByteBuilder b;
  b.str("8BIM").str("Layr").u64(2).i16(0);
  const uint32_t count = static_cast<uint32_t>(b.size());
  PartResult r = AnalyzePart(b, [count](PsdAnalyzer& a) {
    a.version = 2;
    return SectionBlocks(a, count);
  });
  EXPECT_EQ(r.result, static_cast<int>(count));
  EXPECT_EQ(r.position, count);
  EXPECT_EQ(r.dump, Lines({
                        "N2 \"Layer Data\" @0 +18",
                        "F \"Signature\" @0 +4 x32:0x3842494D =\"8BIM\"",
                        "F \"Key\" @4 +4 x32:0x4C617972 =\"Layr\"",
                        "N3 \"Layer info section\" @8 +10",
                        "F \"Length(Length of layers section)\" @8 +8 u64:2",
                        "N4 \"Layer structure\"",
                        "F \"Count\" @16 +2 i16:0",
                    }));

  // Room for a 4-byte length but not for its 8 bytes: the walker's code.
  PartResult cut = AnalyzePart(b, [](PsdAnalyzer& a) {
    a.version = 2;
    return SectionBlocks(a, 14);
  });
  EXPECT_EQ(cut.result, -1);
  EXPECT_EQ(cut.code, 153u);
  EXPECT_EQ(cut.dump, "");
}

// A whole large document: a layer, a global block signed "8B64" and RLE
// image data with 4-byte scan-line counts.
TEST(LargeDocument, WholeDocument) {
  ByteBuilder doc = LargeHeader(1, 2, 3);
  doc.u32(0).u32(0);  // no color mode data, no image resources
  ByteBuilder layerInfo;
  layerInfo.i16(1).append(LargeRecord()).u16(0).zeros(4);  // the record, then raw channel data
  ByteBuilder section;
  section.u64(layerInfo.size()).append(layerInfo);
  section.u32(0);  // global layer mask info
  section.str("8B64").str("FMsk").u64(4).u32(0);
  doc.u64(section.size()).append(section);
  doc.u16(1).u32(3).u32(2).u8(2).u8(1).u8(2).u8(0x81).u8(9);  // RLE: counts of 3 and 2 bytes

  WarningCounter warnings;
  testing::RunResult r = Analyze("large.psb", doc);
  ASSERT_GT(r.size, 0u) << "code " << r.code;
  EXPECT_EQ(r.decodeError, "");
  EXPECT_EQ(warnings.count(), 0);
  EXPECT_EQ(Grep(r.dump, "Length(Length of") + Grep(r.dump, "FMsk") + Grep(r.dump, "Image data") +
                Grep(r.dump, "scanline"),
            Lines({"F \"Length(Length of color data)\" @26 +4 u32:0",
                   "F \"Length(Length of Image resources section)\" @30 +4 u32:0",
                   "F \"Length(Length of the miscellaneous infomation section)\" @34 +8 u64:106",
                   "F \"Length(Length of layers section)\" @42 +8 u64:74",
                   "F \"Length(Length of following channel data))\" @72 +8 u64:6",
                   "F \"Length(Length of following channel data))\" @82 +8 u64:4294967303",
                   "F \"Key\" @132 +4 x32:0x464D736B =\"FMsk\"",
                   "F \"Image data\" @120 +4",
                   "F \"Image data(RLE compressed (PackBits) data)\" @158 +5",
                   "F \"Bytes of each scanline\" @150 +8"}));
  EXPECT_NE(r.dump.find("N3 \"Channel image data\" @118 +6"), std::string::npos) << r.dump;
}

// An 8-byte length must lie inside the file; a length beyond it fails with
// the section's code, one beyond 4 GiB as well.
TEST(LargeDocument, SectionLengthBeyondTheFile) {
  for (uint64_t length : {uint64_t{20}, uint64_t{0x100000000ull}, ~uint64_t{0}}) {
    SCOPED_TRACE(length);
    ByteBuilder doc = LargeHeader(1, 1, 1);
    doc.u32(0).u32(0).u64(length).u64(0).u32(0).u16(0).u8(0);
    testing::RunResult r = Analyze("beyond.psb", doc);
    EXPECT_EQ(r.size, 0u);
    EXPECT_EQ(r.code, 110u);
  }
  // Exactly the rest of the file is fine.
  ByteBuilder doc = LargeHeader(1, 1, 1);
  doc.u32(0).u32(0).u64(12).u64(0).u32(0);
  testing::RunResult r = Analyze("exact.psb", doc);
  EXPECT_GT(r.size, 0u) << "code " << r.code;
}

}  // namespace
}  // namespace zud
