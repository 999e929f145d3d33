#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "psd/layers/layer_mask_section.h"
#include "tests/support/layer_fixtures.h"
#include "tests/support/harness.h"
#include "tests/support/sample_document.h"

namespace zud {
namespace {

using testing::AnalyzePart;
using testing::CorpusFiles;
using testing::ReadFile;
using testing::ByteBuilder;
using testing::LayerRecordBytes;
using testing::Lines;
using testing::PartResult;
using testing::TaggedBlock;

PartResult Section(const ByteBuilder& b, int level = 1) {
  return AnalyzePart(b, [level](PsdAnalyzer& a) { return AnalyzeLayerMaskSection(a, level); });
}

// A section with one layer (two channels, a 20-byte mask, one channel of
// blending ranges, a name and a tagged block), the channel image data, a
// global layer mask info with a filler and a tagged block after it.
ByteBuilder ExampleSection() {
  LayerRecordBytes r;
  r.channels = {{-1, 4}, {0, 4}};
  r.flags = 0x02;
  r.mask = ByteBuilder().u32(20).i32(0).i32(0).i32(2).i32(3).u8(255).u8(0x01).u16(0);
  r.blending = ByteBuilder().u32(16).u32(0xFFFF).u32(0xFFFF).u32(0xFFFF).u32(0xFFFF);
  r.name = "Bg";
  r.tail = TaggedBlock("zzzz", ByteBuilder().u32(0xDEADBEEF));

  ByteBuilder b;
  const size_t section = b.mark32();
  const size_t layerInfo = b.mark32();
  b.i16(1).append(r.build());
  b.u16(0).fill(6, 0x80);  // channel image data: raw, then the pixels
  b.patch32(layerInfo);
  b.u32(16).u16(0).u16(0xFFFF).u16(0).u16(0).u16(0).u16(50).u8(128).zeros(3);  // global layer mask info
  b.append(TaggedBlock("zzzz", ByteBuilder()));
  return b.patch32(section);
}

TEST(LayerMaskSection, WorkedExampleShowsEveryLevel) {
  PartResult r = Section(ExampleSection());
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.code, 0u);
  EXPECT_EQ(r.position, 160);
  EXPECT_EQ(r.dump, Lines({
      "N1 \"Layer and mask infomation section\" @0 +160",
      "F \"Length(Length of the miscellaneous infomation section)\" @0 +4 u32:156",
      "N2 \"Layer info section\" @4 +124",
      "F \"Length(Length of layers section)\" @4 +4 u32:120",
      "N3 \"Layer structure\"",
      "F \"Count\" @8 +2 i16:1",
      "N4 \"Layer records[1]\" @10 +110",
      "F \"Layer top\" @10 +4 i32:0",
      "F \"Layer left\" @14 +4 i32:0",
      "F \"Layer bottom\" @18 +4 i32:2",
      "F \"Layer right\" @22 +4 i32:3",
      "F \"Number of channel\" @26 +2 u16:2",
      "N5 \"Channel length Info[1]\" @28 +6",
      "F \"Channel ID\" @28 +2 i16:-1 =\"transparency mask\"",
      "F \"Length(Length of following channel data))\" @30 +4 u32:4",
      "N5 \"Channel length Info[2]\" @34 +6",
      "F \"Channel ID\" @34 +2 i16:0 =\"red\"",
      "F \"Length(Length of following channel data))\" @36 +4 u32:4",
      "E5",
      "F \"Blend mode signature\" @40 +4 x32:0x3842494D =\"8BIM\"",
      "F \"Blend mode key\" @44 +4 x32:0x6E6F726D =\"norm\"",
      "F \"Opacity\" @48 +1 u8:255",
      "F \"Clipping\" @49 +1 u8:0 =\"base\"",
      "F \"Flags\" @50 +1 u8:2 !\"visible\"",
      "F \"filler(padding 0)\" @51 +1 u8:0",
      "F \"Extra data size\" @52 +4 u32:64",
      "N5 \"Layer mask data\" @56 +24",
      "F \"Size\" @56 +4 u32:20",
      "F \"Top\" @60 +4 i32:0",
      "F \"Left\" @64 +4 i32:0",
      "F \"Bottom\" @68 +4 i32:2",
      "F \"Right\" @72 +4 i32:3",
      "F \"Default color\" @76 +1 u8:255",
      "F \"Flags\" @77 +1 u8:1 !\"position relative to layer\"",
      "F \"Padding\" @78 +2 u16:0",
      "N5 \"Layer blending ranges data\" @80 +20",
      "F \"Length\" @80 +4 u32:16",
      "F \"Composite gray blend source\" @84 +4 u32:65535",
      "F \"Composite gray blend destination\" @88 +4 u32:65535",
      "F \"channel[1] source\" @92 +4 u32:65535",
      "F \"channel[1] destination\" @96 +4 u32:65535",
      "F \"Layer name\" @100 +4 \"Bg\"",
      "N5 \"Unkown key\" @104 +16",
      "F \"Signature\" @104 +4 x32:0x3842494D =\"8BIM\"",
      "F \"Key\" @108 +4 x32:0x7A7A7A7A =\"zzzz\"",
      "F \"Length\" @112 +4 u32:4",
      "F \"Data\" @116 +4",
      "N3 \"Channel image data\" @120 +8",
      "F \"Compression\" @120 +2 u16:0 =\"Raw Data\"",
      "F \"Image data\" @122 +6",
      "N2 \"Grobal layer mask info\" @128 +20",
      "F \"Length\" @128 +4 u32:16",
      "F \"Overlay color space\" @132 +2 u16:0",
      "F \"Color components\" @134 +8 u16:65535 =\"Color[1]\" u16:0 =\"Color[2]\" u16:0 =\"Color[3]\" u16:0 "
      "=\"Color[4]\"",
      "F \"Opacity\" @142 +2 u16:50",
      "F \"Kind\" @144 +1 u8:128",
      "F \"filler\" @145 +3",
      "E2",
      "N2 \"Unkown key\" @148 +12",
      "F \"Signature\" @148 +4 x32:0x3842494D =\"8BIM\"",
      "F \"Key\" @152 +4 x32:0x7A7A7A7A =\"zzzz\"",
      "F \"Length\" @156 +4 u32:0",
  }));
}

// In a whole document the section stands at level 1 between the image
// resources and the image data, which starts where the section ends.
TEST(LayerMaskSection, InsideADocument) {
  ByteBuilder doc = testing::PsdHeader(3, 2, 3, 8, 3);
  doc.u32(0).u32(0);  // no color mode data, no image resources
  doc.append(ExampleSection());
  doc.u16(0).fill(18, 7);  // raw image data: 3 channels of 2 x 3 pixels
  testing::RunResult r = testing::Analyze("layers.psd", doc);
  EXPECT_EQ(r.code, 0u);
  ASSERT_GT(r.size, 0u);
  EXPECT_EQ(r.decodeError, "");
  const std::string dump = testing::Nodes(r.dump);
  EXPECT_NE(dump.find("N1 \"Layer and mask infomation section\" @34 +160\n"
                      "N2 \"Layer info section\" @38 +124\n"
                      "N3 \"Layer structure\"\n"
                      "N4 \"Layer records[1]\" @44 +110\n"),
            std::string::npos);
  EXPECT_NE(r.dump.find("N1 \"Image Data Section\"\nF \"Compression\" @194 +2 u16:0"), std::string::npos);
}

TEST(LayerMaskSection, EmptySectionShowsItsLengthOnly) {
  PartResult r = Section(ByteBuilder().u32(0).str("rest"));
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.position, 4);
  EXPECT_EQ(r.dump, Lines({
      "N1 \"Layer and mask infomation section\" @0 +4",
      "F \"Length(Length of the miscellaneous infomation section)\" @0 +4 u32:0",
  }));
}

// What the section shows of the bytes after the global layer mask info: they
// are passed to the walker after a level end, which shows what is not a block
// as one field and succeeds.
TEST(LayerMaskSection, BytesAfterTheGlobalLayerMask) {
  struct Case {
    const char* what;
    ByteBuilder after;
    std::string tail;
  };
  const Case cases[] = {
      {"none", ByteBuilder(), ""},
      {"6 bytes", ByteBuilder().zeros(6), "E2\nF \"Unkown data\" @12 +6\n"},
      {"no signature", ByteBuilder().str("8BPSnorm").u32(0), "E2\nF \"Unkown data\" @12 +12\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteBuilder b;
    const size_t section = b.mark32();
    b.u32(0).u32(0).append(c.after).patch32(section);  // empty layer info and global layer mask info
    b.str("next");
    PartResult r = Section(b);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.code, 0u);
    EXPECT_EQ(r.position, static_cast<int64_t>(b.size() - 4));
    EXPECT_EQ(r.dump, Lines({
                          "N1 \"Layer and mask infomation section\" @0 +" + std::to_string(b.size() - 4),
                          "F \"Length(Length of the miscellaneous infomation section)\" @0 +4 u32:" +
                              std::to_string(b.size() - 8),
                          "N2 \"Layer info section\" @4 +4",
                          "F \"Length(Length of layers section)\" @4 +4 u32:0",
                          "N2 \"Grobal layer mask info\" @8 +4",
                          "F \"Length\" @8 +4 u32:0",
                      }) + c.tail);
  }
}

TEST(LayerMaskSection, PartsThatDoNotFitFailWithTheSectionCode) {
  struct Case {
    const char* what;
    ByteBuilder section;
    uint32_t code;
  };
  const Case cases[] = {
      {"section length cut short", ByteBuilder().u16(0), 110},
      {"layer info longer than the section", ByteBuilder().u32(8).u32(6).zeros(6), 110},
      {"two bytes left for the global layer mask", ByteBuilder().u32(6).u32(0).u16(0), 110},
      {"global layer mask longer than the section", ByteBuilder().u32(12).u32(0).u32(13).zeros(4), 110},
      {"block after the global layer mask too long", ByteBuilder().u32(20).u32(0).u32(0).append(
                                                         TaggedBlock("zzzz", ByteBuilder().zeros(4))).u32(0),
       153},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PartResult r = Section(c.section);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.code, c.code);
  }
}

TEST(LayerMaskSection, LevelsDeeperThanTheSectionAllows) {
  PartResult ok = Section(ByteBuilder().u32(0), 12);
  EXPECT_EQ(ok.result, 1);
  PartResult deep = Section(ByteBuilder().u32(0), 13);
  EXPECT_EQ(deep.result, 0);
  EXPECT_EQ(deep.code, 7u);
  EXPECT_EQ(deep.dump, "");
}

// The offset of the layer and mask section: after the header, the color mode
// data and the image resources, each passed over by its length.
bool SectionStart(const std::vector<uint8_t>& bytes, int64_t& start) {
  auto u32At = [&bytes](size_t at, uint32_t& v) {
    if (at + 4 > bytes.size()) return false;
    v = static_cast<uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
    return true;
  };
  uint32_t colorData = 0, resources = 0;
  if (!u32At(26, colorData) || !u32At(30 + static_cast<size_t>(colorData), resources)) return false;
  start = 34 + static_cast<int64_t>(colorData) + resources;
  return true;
}

// Every document of the corpus goes through the section and leaves the file
// at its end, except for these, which fail as their data demands.
TEST(LayerMaskSection, CorpusDocuments) {
  // Large documents (.psb) store the section length in 8 bytes; they are not analysed here.
  const std::vector<std::string> files = CorpusFiles({".psd"});
  if (files.empty()) GTEST_SKIP() << "no corpus";
  const std::map<std::string, uint32_t> failing = {
      {"psd-photoshopapi-masks_8bit.psd", 125},           // a layer mask data size of 48
      {"psd-psdtools-layer_mask_data.psd", 125},          // a layer mask data size of 28
      {"psd-pillow-combined_larger_than_size.psd", 123},  // a layer count of -3072 in a file of 285 bytes
      {"psd-pillow-psd-oob-write.psd", 122},              // a record with an extra data size of 0
      {"psd-psdtools-cactus_top.psd", 110},               // 2 bytes left for the global layer mask info
      {"psd-rustpsd-luni.psd", 122},                      // 2 bytes left in a record after its last block
  };
  int analysed = 0;
  for (const std::string& path : files) {
    const std::string name = std::filesystem::path(path).filename().string();
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes = ReadFile(path);
    int64_t start = 0;
    ASSERT_TRUE(SectionStart(bytes, start));
    ASSERT_LE(start + 4, static_cast<int64_t>(bytes.size()));
    const uint32_t length = static_cast<uint32_t>(bytes[start]) << 24 | bytes[start + 1] << 16 |
                            bytes[start + 2] << 8 | bytes[start + 3];
    PartResult r = AnalyzePart(bytes, [](PsdAnalyzer& a) { return AnalyzeLayerMaskSection(a, 1); }, start);
    EXPECT_EQ(r.decodeError, "");
    ++analysed;
    const auto known = failing.find(name);
    if (known != failing.end()) {
      EXPECT_EQ(r.result, 0);
      EXPECT_EQ(r.code, known->second);
      continue;
    }
    EXPECT_EQ(r.result, 1) << "code " << r.code;
    EXPECT_EQ(r.position, start + 4 + length);
  }
  EXPECT_GT(analysed, 0);
}

}  // namespace
}  // namespace zud
