// The document walk: file header, color mode data and the image resources
// section node, each section starting where the one before it ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "psd/document/document.h"
#include "tests/support/harness.h"
#include "tests/support/sample_document.h"

namespace zud {
namespace {

using testing::Analyze;
using testing::AnalyzePart;
using testing::ByteBuilder;
using testing::Lines;
using testing::PartResult;
using testing::PsdHeader;

// The four characters 8BPS read as one big-endian number: 0x38 is 8, 0x42 is B, 0x50 is P and 0x53
// is S.
constexpr uint32_t k8BPS = 0x38425053;

// The first `n` bytes of `b`: a file that ends early.
ByteBuilder Cut(const ByteBuilder& b, size_t n) {
  // `n` must not exceed the size of `b`, because the end iterator is formed without a check.
  // Cut(header, 5) keeps bytes 0 to 4, which is the signature and one byte of the version.
  ByteBuilder out;
  out.raw(std::vector<uint8_t>(b.bytes().begin(), b.bytes().begin() + static_cast<std::ptrdiff_t>(n)));
  return out;
}

// The file header as the driver hands it over: the signature read, the file at 4.
PartResult RunFileHeader(const ByteBuilder& file, uint32_t signature = k8BPS, int level = 1,
                         PsdAnalyzer* values = nullptr) {
  // The analysis starts at offset 4 because the signature comes in as an argument. A case can
  // therefore hand over a signature of its own, whatever the file's first four bytes are.
  return AnalyzePart(
      file,
      [&](PsdAnalyzer& a) {
        int result = AnalyzeFileHeader(a, level, signature);
        // The analyzer is copied whole, whether the analysis succeeded or not. Its `stream` and
        // `file` members are pointers, so a caller should read only the plain values from the
        // copy.
        if (values) *values = a;
        return result;
      },
      4);
}

// Each case checks two results of one run: the records emitted, and the five values left in the
// analyzer, which the image data analysis later uses to work out sizes.
TEST(FileHeader, FieldsTextsAndTheValuesKeptForLaterSections) {
  struct {
    const char* name;
    ByteBuilder file;
    std::vector<std::string> expected;
    uint16_t channels, depth, mode;
    uint32_t rows, columns;
  } cases[] = {
      {"an RGB document",
       PsdHeader(3, 50, 100, 8, 3),
       {"N1 \"File header section\"", "F \"Signature\" @0 +4 x32:0x38425053 =\"8BPS\"", "F \"Version\" @4 +2 u16:1",
        "F \"Reserved\" @6 +6", "F \"Channels\" @12 +2 u16:3", "F \"Rows(Image height)\" @14 +4 u32:50",
        "F \"Columns(Image width)\" @18 +4 u32:100", "F \"Depth(Bits/Channel)\" @22 +2 u16:8",
        "F \"Mode(Color mode)\" @24 +2 u16:3 =\"RGB\""},
       3, 8, 3, 50, 100},
      // Neither the version nor the reserved bytes nor any value is checked.
      {"version 2, reserved bytes set, an unknown mode",
       ByteBuilder().str("8BPS").u16(2).fill(6, 0xFF).u16(56).u32(0xFFFFFFFF).u32(300000).u16(32).u16(5),
       {"N1 \"File header section\"", "F \"Signature\" @0 +4 x32:0x38425053 =\"8BPS\"", "F \"Version\" @4 +2 u16:2",
        "F \"Reserved\" @6 +6", "F \"Channels\" @12 +2 u16:56", "F \"Rows(Image height)\" @14 +4 u32:4294967295",
        "F \"Columns(Image width)\" @18 +4 u32:300000", "F \"Depth(Bits/Channel)\" @22 +2 u16:32",
        "F \"Mode(Color mode)\" @24 +2 u16:5 =\"Unkown color mode\""},
       56, 32, 5, 0xFFFFFFFF, 300000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PsdAnalyzer values;
    PartResult r = RunFileHeader(c.file, k8BPS, 1, &values);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.dump, Lines(c.expected));
    // The fields take 4 + 2 + 6 + 2 + 4 + 4 + 2 + 2 = 26 bytes, and the color mode data section
    // starts at that offset.
    EXPECT_EQ(r.position, 26);
    EXPECT_EQ(values.channels, c.channels);
    EXPECT_EQ(values.rows, c.rows);
    EXPECT_EQ(values.columns, c.columns);
    EXPECT_EQ(values.depth, c.depth);
    EXPECT_EQ(values.colorMode, c.mode);
  }
}

// Fields emitted before a failure stay in the dump, so the line count shows how far the walk came.
// A file cut at 17 bytes gives the node, signature, version, reserved and channels lines, which
// makes 5, and then fails on the rows, which need bytes 14 to 17.
TEST(FileHeader, Failures) {
  const ByteBuilder header = PsdHeader(3, 50, 100, 8, 3);
  struct {
    const char* name;
    ByteBuilder file;
    uint32_t signature;
    int level;
    uint32_t code;
    size_t linesShown;  // what was emitted before the failure
  } cases[] = {
      {"another signature handed over", ByteBuilder().str("8BPX").zeros(22), 0x38425058, 1, 11, 1},
      {"a level too deep", header, k8BPS, 14, 7, 0},
      {"the file ends inside the version", Cut(header, 5), k8BPS, 1, 12, 2},
      // The reserved bytes are skipped past the end; the channels cannot be read.
      {"the file ends inside the reserved bytes", Cut(header, 9), k8BPS, 1, 12, 4},
      {"the file ends inside the rows", Cut(header, 17), k8BPS, 1, 12, 5},
      {"the file ends inside the color mode", Cut(header, 25), k8BPS, 1, 12, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PartResult r = RunFileHeader(c.file, c.signature, c.level);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.domain, ErrorDomain::Psd);
    EXPECT_EQ(r.code, c.code);
    // Each dump line ends with a newline, so counting newlines counts lines. The dump is printed
    // on a mismatch to show which field was reached.
    EXPECT_EQ(static_cast<size_t>(std::count(r.dump.begin(), r.dump.end(), '\n')), c.linesShown) << r.dump;
  }
}

// The color mode data section of a document whose header fills the first 26 bytes.
PartResult RunColorModeData(const ByteBuilder& section, int level = 1) {
  // The header is real rather than filler, but it is not analysed here: the walk is placed
  // directly at offset 26, so the values in it do not reach the analyzer.
  ByteBuilder file = PsdHeader(1, 1, 1, 8, 2);
  file.append(section);
  return AnalyzePart(file, [&](PsdAnalyzer& a) { return AnalyzeColorModeData(a, level); }, 26);
}

// The end position is 26 + 4 + length: 30 for no data, 798 for 768 bytes. The first two cases put
// four more bytes after the section, which must stay unread for the next one. In the last case the
// file holds only 40 bytes, yet the position becomes 1030.
TEST(ColorModeData, TheDataIsShownAsOneFieldAndSkipped) {
  struct {
    const char* name;
    ByteBuilder section;
    std::vector<std::string> expected;
    int64_t end;
  } cases[] = {
      {"no color data", ByteBuilder().u32(0).u32(0xABCDEF01),
       {"N1 \"Color mode data section\"", "F \"Length(Length of color data)\" @26 +4 u32:0"}, 30},
      {"an indexed color table", ByteBuilder().u32(768).fill(768, 0x11).u32(0),
       {"N1 \"Color mode data section\"", "F \"Length(Length of color data)\" @26 +4 u32:768",
        "F \"Color data)\" @30 +768"},
       798},
      // Not checked against the end of the file: the skip lands beyond it.
      {"a length past the end of the file", ByteBuilder().u32(1000).fill(10, 0),
       {"N1 \"Color mode data section\"", "F \"Length(Length of color data)\" @26 +4 u32:1000",
        "F \"Color data)\" @30 +1000"},
       1030},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PartResult r = RunColorModeData(c.section);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.dump, Lines(c.expected));
    EXPECT_EQ(r.position, c.end);
  }
}

// Only the length itself can fail for lack of bytes, with code 13. A level of 14 gives code 7 even
// though the length is there to be read.
TEST(ColorModeData, Failures) {
  struct {
    const char* name;
    ByteBuilder section;
    int level;
    uint32_t code;
  } cases[] = {
      {"the file ends at the length", ByteBuilder(), 1, 13},
      {"the file ends inside the length", ByteBuilder().u16(0), 1, 13},
      {"a level too deep", ByteBuilder().u32(0), 14, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PartResult r = RunColorModeData(c.section, c.level);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.domain, ErrorDomain::Psd);
    EXPECT_EQ(r.code, c.code);
  }
}

// The node's size includes the length field, so an empty section has size 4, not 0. The level
// passed in appears in the node line as N3, and the four bytes after the section are left unread.
TEST(ImageResourcesSection, AnEmptySectionIsItsNodeAndLength) {
  ByteBuilder file;
  file.u32(0).u32(0x12345678);
  PartResult r = AnalyzePart(file, [](PsdAnalyzer& a) { return AnalyzeImageResourcesSection(a, 3); });
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.dump, Lines({"N3 \"Image resources section\" @0 +4",
                           "F \"Length(Length of Image resources section)\" @0 +4 u32:0"}));
  EXPECT_EQ(r.position, 4);
}

TEST(ImageResourcesSection, Failures) {
  // A length of 2^32 - 4 or more would make the node's size (length and its
  // own four bytes) wrap around to a few bytes; no file we analyse can hold
  // such a section.
  ByteBuilder block = testing::ResourceBlock(1034, ByteBuilder().u8(1));
  // The appended block gives the walk something valid to read, so the two oversized lengths are
  // not refused merely because the file stops after them. In 32 bits, 0xFFFFFFFC + 4 would be 0
  // and 0xFFFFFFFF + 4 would be 3. Level 13 is refused even with a length of 0, before it is known
  // whether there are blocks.
  struct {
    const char* name;
    ByteBuilder file;
    int level;
    uint32_t code;
  } cases[] = {
      {"the file ends inside the length", ByteBuilder().u16(0), 1, 14},
      {"a level too deep for the blocks", ByteBuilder().u32(0), 13, 7},
      {"a length of 2^32 - 4", ByteBuilder().u32(0xFFFFFFFC).append(block), 1, 14},
      {"a length of 2^32 - 1", ByteBuilder().u32(0xFFFFFFFF).append(block), 1, 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PartResult r = AnalyzePart(c.file, [&](PsdAnalyzer& a) { return AnalyzeImageResourcesSection(a, c.level); });
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.domain, ErrorDomain::Psd);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.dump, "");  // nothing is shown of a section that is refused
  }
  // The largest length that still fits: the walk runs and fails at the end of the file.
  ByteBuilder largest;
  // 0xFFFFFFFB + 4 is 0xFFFFFFFF, or 4294967295, the last size that a 32-bit record can hold.
  largest.u32(0xFFFFFFFB).append(block);
  PartResult r = AnalyzePart(largest, [](PsdAnalyzer& a) { return AnalyzeImageResourcesSection(a, 1); });
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.code, 14u);
  // Only the first line is compared. The node is emitted before its contents are walked, so its
  // line is there although the call fails.
  EXPECT_EQ(r.dump.substr(0, r.dump.find('\n')), "N1 \"Image resources section\" @0 +4294967295");
}

// A directory opens like a file, but every read of it fails.
TEST(DocumentSections, AReadErrorIsAStreamError) {
  const std::string dir = testing::TempPath("");
  // All three sections must give the same stream code, 3, and not the codes 12, 13 and 14 that
  // they use for a file that is too short.
  const std::function<int(PsdAnalyzer&)> sections[] = {
      [](PsdAnalyzer& a) { return AnalyzeFileHeader(a, 1, k8BPS); },
      [](PsdAnalyzer& a) { return AnalyzeColorModeData(a, 1); },
      [](PsdAnalyzer& a) { return AnalyzeImageResourcesSection(a, 1); },
  };
  for (size_t i = 0; i < std::size(sections); ++i) {
    SCOPED_TRACE(i);
    FillFileReader();
    // The error is cleared in each round, so that a code left by the previous section cannot
    // satisfy the checks.
    SetPsdError(0);
    PsdAnalyzer a;
    SFStream stream;
    InputFile file;
    // Whether a directory can be opened depends on the platform. The skip leaves the whole test,
    // not just this round.
    if (!file.Open(dir.c_str())) GTEST_SKIP() << "a directory cannot be opened here";
    file.SeekTo(4);
    // The analyzer holds only the addresses of `stream` and `file`, so both must live until the
    // section has run.
    a.stream = &stream;
    a.file = &file;
    // The size is set by hand to something larger than any of these reads needs, so the failure
    // has to come from the read and not from a comparison with the file size.
    a.fileSize = 1000;
    EXPECT_EQ(sections[i](a), 0);
    EXPECT_EQ(CurrentError().domain, ErrorDomain::Psd);
    EXPECT_EQ(CurrentError().code, 3u);
  }
}

TEST(Document, EachSectionStartsWhereThePreviousEnded) {
  // The sections lie at 0, 26, 36, 54 and 58. Each start follows from the lengths before it: color
  // data ends at 26 + 4 + 6 = 36, resources at 36 + 4 + 14 = 54, and the empty layer section at
  // 58.
  ByteBuilder doc = PsdHeader(1, 2, 3, 8, 2);
  doc.u32(6).fill(6, 0x33);                                            // color data
  // The block takes 4 + 2 + 2 + 4 + 1 = 13 bytes and one padding byte. The section length counts
  // the padding while the block's node does not, so the next section starts at 54 and not at 53.
  doc.u32(14).append(testing::ResourceBlock(1034, ByteBuilder().u8(0)));  // one resource
  doc.u32(0);                                                          // no layers
  doc.u16(2).fill(3, 0x78);                                            // ZIP data
  auto r = Analyze("indexed.psd", doc);
  ASSERT_GT(r.size, 0u) << r.code;
  EXPECT_EQ(r.dump, Lines({"R \"indexed.psd\"",
                           "N1 \"File header section\"",
                           "F \"Signature\" @0 +4 x32:0x38425053 =\"8BPS\"",
                           "F \"Version\" @4 +2 u16:1",
                           "F \"Reserved\" @6 +6",
                           "F \"Channels\" @12 +2 u16:1",
                           "F \"Rows(Image height)\" @14 +4 u32:2",
                           "F \"Columns(Image width)\" @18 +4 u32:3",
                           "F \"Depth(Bits/Channel)\" @22 +2 u16:8",
                           "F \"Mode(Color mode)\" @24 +2 u16:2 =\"Indexed\"",
                           "N1 \"Color mode data section\"",
                           "F \"Length(Length of color data)\" @26 +4 u32:6",
                           "F \"Color data)\" @30 +6",
                           "N1 \"Image resources section\" @36 +18",
                           "F \"Length(Length of Image resources section)\" @36 +4 u32:14",
                           "N2 \"Image resource block[1]\" @40 +13",
                           "F \"Type\" @40 +4 x32:0x3842494D =\"8BIM\"",
                           "F \"ID\" @44 +2 u16:1034 =\"Copyright flag\"",
                           "F \"Name\" @46 +2 \"\"",
                           "F \"Size\" @48 +4 u32:1",
                           "F \"Copyright flag\" @52 +1 u8:0",
                           "N1 \"Layer and mask infomation section\" @54 +4",
                           "F \"Length(Length of the miscellaneous infomation section)\" @54 +4 u32:0",
                           "N1 \"Image Data Section\"",
                           "F \"Compression\" @58 +2 u16:2 =\"ZIP without prediction\"",
                           "F \"Image data(Zip without prediction)\" @60 +3"}));
}

// The code tells which section failed. With color data of length 100 in a file of 50 bytes, the
// color mode section itself passes and moves to 130; the resources length then cannot be read
// there, which gives 14 and not 13.
TEST(Document, TheFirstSectionThatFailsEndsTheAnalysis) {
  ByteBuilder doc = PsdHeader(3, 50, 100, 8, 3);
  struct {
    const char* name;
    ByteBuilder file;
    uint32_t code;
  } cases[] = {
      {"the file ends inside the header", Cut(doc, 20), 12},
      {"the header alone", doc, 13},
      {"color data running past the end", ByteBuilder().append(doc).u32(100).zeros(20), 14},
      {"the file ends inside the resources length", ByteBuilder().append(doc).u32(0).u16(0), 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Analyze("x.psd", c.file);
    // A failed analysis returns size 0, even when sections before the failure had already been
    // walked.
    EXPECT_EQ(r.size, 0u);
    EXPECT_EQ(r.domain, ErrorDomain::Psd);
    EXPECT_EQ(r.code, c.code);
  }
}

TEST(Document, LevelsTooDeep) {
  ByteBuilder doc = testing::SampleDocument();
  // 14 is refused at once; 13 still holds the header and color mode data,
  // but not the image resources, whose blocks stand one level deeper.
  for (int level : {13, 14}) {
    SCOPED_TRACE(level);
    // The walk starts at 4 with the signature passed in, as for the file header alone.
    PartResult r = AnalyzePart(doc, [&](PsdAnalyzer& a) { return AnalyzeDocument(a, level, k8BPS); }, 4);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.code, 7u);
    EXPECT_EQ(r.dump.find("Image resources section"), std::string::npos);
    // The color mode node must be present for 13 and absent for 14, which separates a failure at
    // the third section from a refusal at the start.
    EXPECT_EQ(r.dump.find("Color mode data section") != std::string::npos, level == 13);
  }
}

}  // namespace
}  // namespace zud
