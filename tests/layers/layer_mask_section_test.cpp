#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "psd/layers/layer_mask_section.h"
#include "tests/layers/tagged_block_builder.h"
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

// Writers that leave out the global layer mask info: fewer bytes than its
// length needs are shown as they are; a layer info padded to a multiple of 4
// and followed by a block shows its padding and then the blocks.
TEST(LayerMaskSection, NoGlobalLayerMaskInfo) {
  struct Case {
    const char* what;
    ByteBuilder contents;  // after the section length
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"2 bytes where its length stands", ByteBuilder().u32(0).u16(0),
       {"N2 \"Layer info section\" @4 +4", "F \"Length(Length of layers section)\" @4 +4 u32:0", "E2",
        "F \"Unkown data\" @8 +2"}},
      {"3 bytes where its length stands", ByteBuilder().u32(0).zeros(3),
       {"N2 \"Layer info section\" @4 +4", "F \"Length(Length of layers section)\" @4 +4 u32:0", "E2",
        "F \"Unkown data\" @8 +3"}},
      {"a padded layer info, then a block",
       ByteBuilder().u32(2).i16(0).u16(0).append(TaggedBlock("zzzz", ByteBuilder().u32(7))),
       {"N2 \"Layer info section\" @4 +6", "F \"Length(Length of layers section)\" @4 +4 u32:2",
        "N3 \"Layer structure\"", "F \"Count\" @8 +2 i16:0", "E2", "F \"Padding\" @10 +2",
        "N2 \"Unkown key\" @12 +16", "F \"Signature\" @12 +4 x32:0x3842494D =\"8BIM\"",
        "F \"Key\" @16 +4 x32:0x7A7A7A7A =\"zzzz\"", "F \"Length\" @20 +4 u32:4", "F \"Data\" @24 +4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteBuilder b;
    const size_t section = b.mark32();
    b.append(c.contents).patch32(section).str("next");
    PartResult r = Section(b);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.code, 0u);
    EXPECT_EQ(r.position, static_cast<int64_t>(b.size() - 4));
    const std::string length = std::to_string(c.contents.size());
    EXPECT_EQ(r.dump, Lines(testing::Concat(
                          {"N1 \"Layer and mask infomation section\" @0 +" + std::to_string(c.contents.size() + 4),
                           "F \"Length(Length of the miscellaneous infomation section)\" @0 +4 u32:" + length},
                          c.lines)));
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

// The first unknown-data field of 8 bytes or more that a walk left over: one
// that stands in the section or a layer record itself, or one that lies
// beyond the node it follows (what comes after a section's last block).
std::string LeftOver(const std::string& dump) {
  struct Open {
    int level;
    std::string label;
    uint64_t end;  // 0 for a node without offset and size
  };
  std::vector<Open> open;
  std::istringstream lines(dump);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.size() < 2) continue;
    const size_t at = line.find(" @");
    const size_t plus = line.find(" +", at == std::string::npos ? 0 : at);
    const uint64_t offset = at == std::string::npos ? 0 : std::stoull(line.substr(at + 2));
    const uint64_t size = plus == std::string::npos ? 0 : std::stoull(line.substr(plus + 2));
    if (line[0] == 'E' || line[0] == 'N') {
      const int level = std::stoi(line.substr(1));
      while (!open.empty() && open.back().level >= level) open.pop_back();
      if (line[0] == 'N') open.push_back({level, line.substr(line.find('"')), at == std::string::npos ? 0 : offset + size});
      continue;
    }
    if (line.rfind("F \"Unkown", 0) != 0 || size < 8 || open.empty()) continue;
    const Open& parent = open.back();
    if (parent.level == 1 || parent.label.rfind("\"Layer records[", 0) == 0 || (parent.end && offset >= parent.end))
      return line;
  }
  return "";
}

// Every document of the corpus, large ones included, goes through the
// section and leaves the file at its end, except for two damaged ones, which
// fail as their data demands.
TEST(LayerMaskSection, CorpusDocuments) {
  const std::vector<std::string> files = CorpusFiles({".psd", ".psb"});
  if (files.empty()) GTEST_SKIP() << "no corpus";
  const std::map<std::string, uint32_t> failing = {
      {"psd-pillow-combined_larger_than_size.psd", 123},  // a layer count of -3072 in a file of 285 bytes
      {"psd-pillow-psd-oob-write.psd", 122},              // a record with an extra data size of 0
  };
  int analysed = 0;
  for (const std::string& path : files) {
    const std::string name = std::filesystem::path(path).filename().string();
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes = ReadFile(path);
    int64_t start = 0;
    ASSERT_TRUE(SectionStart(bytes, start));
    const uint16_t version = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
    const int width = version == 2 ? 8 : 4;
    ASSERT_LE(start + width, static_cast<int64_t>(bytes.size()));
    uint64_t length = 0;
    for (int i = 0; i < width; ++i) length = length << 8 | bytes[start + i];
    PartResult r = AnalyzePart(bytes, [version](PsdAnalyzer& a) {
      a.version = version;
      return AnalyzeLayerMaskSection(a, 1);
    }, start);
    EXPECT_EQ(r.decodeError, "");
    ++analysed;
    const auto known = failing.find(name);
    if (known != failing.end()) {
      EXPECT_EQ(r.result, 0);
      EXPECT_EQ(r.code, known->second);
      continue;
    }
    EXPECT_EQ(r.result, 1) << "code " << r.code;
    EXPECT_EQ(r.position, start + width + static_cast<int64_t>(length));
    EXPECT_EQ(LeftOver(r.dump), "");
  }
  EXPECT_GT(analysed, 0);
}

}  // namespace
}  // namespace zud
