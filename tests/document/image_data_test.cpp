/*
 * Checks how the last section of a document is measured, labelled and reported. Most tests put a
 * section after filler bytes, set the header values by hand and compare the dump, the end
 * position, the error code and the number of size warnings. The size expected from the header or
 * from the RLE counts is set against the bytes that remain: too few give a warning and a shorter
 * field, too many give a second field for the rest. Other tests run whole documents, where the
 * header values come from the walk itself, and compare the records and the text report. The last
 * one runs over a corpus when there is one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "record_reader/record_decoder.h"
#include "platform/local_memory.h"
#include "plugin/zud_api.h"
#include "psd/document/image_data.h"
#include "tests/support/harness.h"
#include "tests/support/sample_document.h"

namespace zud {
namespace {

using testing::Analyze;
using testing::AnalyzePart;
using testing::CorpusFiles;
using testing::ReadFile;
using testing::ByteBuilder;
using testing::Lines;
using testing::PartResult;
using testing::WarningCounter;

// The header values the image data is checked against.
struct Header {
  // The order here is channels, depth, rows, columns, while PsdHeader takes channels, rows,
  // columns, depth, mode. Values cannot be carried from one to the other by position.
  uint16_t channels;
  uint16_t depth;
  uint32_t rows;
  uint32_t columns;
};

constexpr Header kRgb2x4 = {3, 8, 2, 4};  // 24 bytes raw, 6 scan lines
constexpr int64_t kStart = 10;            // the section follows ten other bytes

// Runs the image data analysis on `section`, placed after kStart filler bytes,
// with the header values set as the file header would have left them.
PartResult RunImageData(const Header& h, const ByteBuilder& section, int level = 1,
                        uint16_t* compression = nullptr) {
  ByteBuilder file;
  file.fill(kStart, 0xEE).append(section);
  return AnalyzePart(
      file,
      [&](PsdAnalyzer& a) {
        // No file header is analysed in this run, so these four values must be set before the
        // call; the expected size is computed from them.
        a.channels = h.channels;
        a.depth = h.depth;
        a.rows = h.rows;
        a.columns = h.columns;
        int result = AnalyzeImageData(a, level);
        // Copied inside the callback, where the analyzer is in reach, and also when the analysis
        // fails.
        if (compression) *compression = a.compression;
        return result;
      },
      kStart);
}

ByteBuilder Section(uint16_t compression) {
  ByteBuilder b;
  b.u16(compression);
  return b;
}

// RLE counts for the six scan lines of kRgb2x4, adding up to 12.
ByteBuilder RleCounts() {
  ByteBuilder b;
  // There is one two-byte count for each row of each channel, so 3 x 2 rows give 6 counts and a
  // table of 12 bytes.
  for (uint32_t c : {2, 2, 2, 2, 2, 2}) b.u16(c);
  return b;
}

// `warnings` is the number of size warnings raised by one run. Such a warning does not make the
// analysis fail.
struct Case {
  const char* name;
  ByteBuilder section;
  std::vector<std::string> expected;
  int warnings;
};

// The compression is at 10, so raw data starts at 12 and RLE data at 24, after its table. With 24
// bytes expected, 25 leave one byte, labelled as possible padding, and 29 leave five, labelled as
// unknown. With 20, the field shrinks to 20 and a warning is raised. ZIP and unknown types have no
// expected size and take all that remains; a field of no bytes is not emitted.
TEST(ImageData, CompressionsAndWhatFollowsTheData) {
  const std::string section = "N1 \"Image Data Section\"";
  const std::string raw = "F \"Compression\" @10 +2 u16:0 =\"Raw Data\"";
  const std::string rle = "F \"Compression\" @10 +2 u16:1 =\"RLE compressed(PackBits)\"";
  const std::string table = "F \"Bytes of each scanline\" @12 +12";
  const Case cases[] = {
      {"raw data exactly as long as expected", Section(0).fill(24, 7),
       {section, raw, "F \"Image data(Raw data)\" @12 +24"}, 0},
      {"raw data and its padding byte", Section(0).fill(25, 7),
       {section, raw, "F \"Image data(Raw data)\" @12 +24", "F \"Unkown data(Maybe padding)\" @36 +1"}, 0},
      {"raw data and more", Section(0).fill(29, 7),
       {section, raw, "F \"Image data(Raw data)\" @12 +24", "F \"Unkown data\" @36 +5"}, 0},
      {"raw data cut short", Section(0).fill(20, 7), {section, raw, "F \"Image data(Raw data)\" @12 +20"}, 1},
      {"no raw data at all", Section(0), {section, raw}, 1},
      {"RLE data exactly as long as the counts", Section(1).append(RleCounts()).fill(12, 9),
       {section, rle, table, "F \"Image data(RLE compressed (PackBits) data)\" @24 +12"}, 0},
      {"RLE data and its padding byte", Section(1).append(RleCounts()).fill(13, 9),
       {section, rle, table, "F \"Image data(RLE compressed (PackBits) data)\" @24 +12",
        "F \"Unkown data(Maybe padding)\" @36 +1"}, 0},
      {"RLE counts adding up to more than the rest", Section(1).append(RleCounts()).fill(7, 9),
       {section, rle, table, "F \"Image data(RLE compressed (PackBits) data)\" @24 +7"}, 1},
      {"ZIP without prediction", Section(2).fill(9, 1),
       {section, "F \"Compression\" @10 +2 u16:2 =\"ZIP without prediction\"",
        "F \"Image data(Zip without prediction)\" @12 +9"}, 0},
      {"ZIP with prediction", Section(3).fill(9, 1),
       {section, "F \"Compression\" @10 +2 u16:3 =\"ZIP with prediction\"",
        "F \"Image data(Zip with prediction)\" @12 +9"}, 0},
      {"ZIP data of no bytes", Section(2), {section, "F \"Compression\" @10 +2 u16:2 =\"ZIP without prediction\""}, 0},
      {"an unknown compression", Section(7).fill(9, 1),
       {section, "F \"Compression\" @10 +2 u16:7 =\"Unkown type\"", "F \"Image data\" @12 +9"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new counter for each case, so that the count does not include warnings from earlier cases.
    WarningCounter warnings;
    // No case uses this compression, so the check below fails if the value is never written.
    uint16_t compression = 0xFFFF;
    PartResult r = RunImageData(kRgb2x4, c.section, 1, &compression);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.dump, Lines(c.expected));
    EXPECT_EQ(r.position, static_cast<int64_t>(kStart + c.section.size()));  // the whole file is passed
    // The two bytes are joined with the high byte first, as they are stored in the file.
    EXPECT_EQ(compression, (c.section.bytes()[0] << 8) | c.section.bytes()[1]);  // kept for the report
    EXPECT_EQ(warnings.count(), c.warnings);
  }
}

TEST(ImageData, ABitmapRowIsPaddedToWholeBytes) {
  // 10 pixels of 1 bit take 2 bytes a row in the file; the expected size
  // counts 30 bits (3 bytes), so the row padding follows as left-over bytes.
  const Header bitmap = {1, 1, 3, 10};
  WarningCounter warnings;
  // Three rows of 2 bytes make 6. The size is 1 x 1 x 3 x 10 = 30 bits, and 30 / 8 rounds down to
  // 3, so the fields split the data 3 and 3.
  PartResult r = RunImageData(bitmap, Section(0).fill(6, 0xAA));
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.dump, Lines({"N1 \"Image Data Section\"", "F \"Compression\" @10 +2 u16:0 =\"Raw Data\"",
                           "F \"Image data(Raw data)\" @12 +3", "F \"Unkown data\" @15 +3"}));
  // Left-over bytes do not count as a size mismatch; a warning is raised only when bytes are
  // missing.
  EXPECT_EQ(warnings.count(), 0);
}

// The compression field alone needs two bytes. With 0 or 1 left, the call succeeds, emits nothing
// and does not move, so a document may end without image data.
TEST(ImageData, NoSectionWhenFewerThanTwoBytesFollow) {
  for (size_t extra : {0, 1}) {
    SCOPED_TRACE(extra);
    ByteBuilder after;
    after.fill(extra, 0);
    PartResult r = RunImageData(kRgb2x4, after);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.dump, "");
    EXPECT_EQ(r.position, kStart);
    EXPECT_EQ(r.code, 0u);
  }
}

// The RLE table must fit completely, unlike the data after it, which may be cut short with a
// warning. In the first case it needs 12 bytes and 11 are there. In the second, 2^32 scan lines of
// two bytes need 2^33 bytes, which would wrap to 0 in 32 bits and seem to fit.
TEST(ImageData, Failures) {
  struct Failure {
    const char* name;
    Header header;
    ByteBuilder section;
    int level;
    uint32_t code;
  } cases[] = {
      {"the count table does not fit in the rest", kRgb2x4, Section(1).fill(11, 0), 1, 170},
      {"a count table of 8 GB (2 x 2^31 scan lines)", {2, 8, 0x80000000u, 1}, Section(1).fill(5, 0), 1, 170},
      {"a level too deep for the section node", kRgb2x4, Section(0).fill(24, 0), 14, 7},
  };
  for (const Failure& c : cases) {
    SCOPED_TRACE(c.name);
    WarningCounter warnings;
    PartResult r = RunImageData(c.header, c.section, c.level);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.domain, ErrorDomain::Psd);
    EXPECT_EQ(r.code, c.code);
    // A refused section is reported through its error code alone, without a size warning as well.
    EXPECT_EQ(warnings.count(), 0);
  }
}

TEST(ImageData, ASectionThatWouldStartBeyondTheEndOfTheFileFails) {
  // A layer and mask section that claims more bytes than the file holds
  // leaves the position past the end; the rest is not a huge unsigned count.
  ByteBuilder file;
  file.fill(12, 0);
  // The file has 12 bytes and the walk starts at 20, so the rest is -8. This must fail, while a
  // rest of 0 or 1 counts as a document without the section.
  PartResult r = AnalyzePart(file, [](PsdAnalyzer& a) { return AnalyzeImageData(a, 1); }, 20);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.code, 170u);
}

TEST(ImageData, SizesFromTheHeaderDoNotWrapAround) {
  // Each header gives a raw size far beyond the 24 bytes present; a product
  // wrapped at 32 or 64 bits would come to 0 and show everything as left over.
  const Header headers[] = {
      {4, 8, 32768, 32768},                   // 2^35 bits
      {16, 16, 1u << 28, 1u << 28},           // 2^64 bits
      {65535, 65535, 0xFFFFFFFFu, 0xFFFFFFFFu},  // the largest header
  };
  for (const Header& h : headers) {
    SCOPED_TRACE(std::to_string(h.depth) + " x " + std::to_string(h.channels) + " x " + std::to_string(h.rows) +
                 " x " + std::to_string(h.columns));
    WarningCounter warnings;
    // The same 24 bytes serve all three headers: they are shown as one field that is too short,
    // with one warning and no left-over field.
    PartResult r = RunImageData(h, Section(0).fill(24, 0));
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.dump, Lines({"N1 \"Image Data Section\"", "F \"Compression\" @10 +2 u16:0 =\"Raw Data\"",
                             "F \"Image data(Raw data)\" @12 +24"}));
    EXPECT_EQ(warnings.count(), 1);
  }
}

TEST(ImageData, RleCountsAddingUpBeyondFourGigabytesAreNotWrapped) {
  // 65,538 scan lines whose counts add up to 2^32 + 4; a 32-bit sum would
  // come to 4 and pass the check.
  const Header tall = {1, 8, 65538, 1};
  // 65,536 x 65,535 is 2^32 - 65,536, and the last two counts add 65,540, which gives 2^32 + 4.
  // The ten data bytes are more than the 4 of a wrapped sum, so wrapping would show up as a field
  // of 4 bytes and no warning.
  ByteBuilder section = Section(1);
  for (int i = 0; i < 65536; ++i) section.u16(0xFFFF);
  section.u16(0xFFFF).u16(5);
  section.fill(10, 0x80);
  WarningCounter warnings;
  PartResult r = RunImageData(tall, section);
  EXPECT_EQ(r.result, 1);
  // The table takes 65,538 x 2 = 131,076 bytes from offset 12, so the data starts at 131,088.
  EXPECT_EQ(r.dump, Lines({"N1 \"Image Data Section\"",
                           "F \"Compression\" @10 +2 u16:1 =\"RLE compressed(PackBits)\"",
                           "F \"Bytes of each scanline\" @12 +131076",
                           "F \"Image data(RLE compressed (PackBits) data)\" @131088 +10"}));
  EXPECT_EQ(warnings.count(), 1);
}

// The analyzed data record by record, as the host receives it.
class Records {
 public:
  // The level is part of the kind byte: 0x50 for the root, 0x51 for level 1. Fields use 14, which
  // gives 0x5E, so a node cannot stand at that level.
  Records& label(int level, const std::string& text) { return rec(0x50 + level, text); }
  // A field is three records in a row: label, offset, size. For Version at 4 with size 2 the bytes
  // are 07 5E and the seven letters, then 04 0F 04 00 00 00, then 04 1F 02 00 00 00. A value or
  // text record may follow and belongs to this field.
  Records& field(const std::string& text, uint32_t offset, uint32_t size) {
    return label(14, text).rec(0x0F, Le(offset, 4)).rec(0x1F, Le(size, 4));
  }
  // For nodes that show their extent. Nodes without one, such as the file header section, are
  // written with label() alone.
  Records& node(int level, const std::string& text, uint32_t offset, uint32_t size) {
    return label(level, text).rec(0x0F, Le(offset, 4)).rec(0x1F, Le(size, 4));
  }
  Records& u16(uint32_t v) { return rec(0x2F, Le(v, 2)); }
  Records& u32(uint32_t v) { return rec(0x2F, Le(v, 4)); }
  Records& x32(uint32_t v) { return rec(0x4F, Le(v, 4)); }
  Records& text(const std::string& t) { return rec(0x6F, t); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  // Numbers in the records have the low byte first, although the document stores them high byte
  // first: 0x38425053 becomes 53 50 42 38.
  static std::string Le(uint32_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>(v >> (8 * i));
    return s;
  }
  Records& rec(int kind, const std::string& payload) {
    // The length is a single byte and does not count the two bytes in front of the payload, so a
    // payload may have at most 255 bytes. A longer one would be cut to its low eight bits here
    // without notice.
    bytes_.push_back(static_cast<uint8_t>(payload.size()));
    bytes_.push_back(static_cast<uint8_t>(kind));
    // Copied by iterators, so zero bytes inside numbers are kept. No terminator is written after
    // texts.
    bytes_.insert(bytes_.end(), payload.begin(), payload.end());
    return *this;
  }
  std::vector<uint8_t> bytes_;
};

TEST(ImageData, TheWholeDocumentExampleByteForByte) {
  // RGB, 3 channels of 8 bits, 50 rows, 100 columns, no color data, no
  // resources, an empty layer and mask section and 15,000 bytes of raw data.
  ByteBuilder doc = testing::PsdHeader(3, 50, 100, 8, 3);
  // Three empty sections take 26 to 37, the compression is at 38 and the data at 40. The size is 3
  // x 50 x 100 = 15,000, so the file ends at 15,040, the size the report must show.
  doc.u32(0).u32(0).u32(0).u16(0).fill(15000, 0x5A);
  WarningCounter warnings;
  auto r = Analyze("x.psd", doc);

  Records expected;
  expected.label(0, "x.psd")
      .label(1, "File header section")
      .field("Signature", 0, 4).x32(0x38425053).text("8BPS")
      .field("Version", 4, 2).u16(1)
      .field("Reserved", 6, 6)
      .field("Channels", 12, 2).u16(3)
      .field("Rows(Image height)", 14, 4).u32(50)
      .field("Columns(Image width)", 18, 4).u32(100)
      .field("Depth(Bits/Channel)", 22, 2).u16(8)
      .field("Mode(Color mode)", 24, 2).u16(3).text("RGB")
      .label(1, "Color mode data section")
      .field("Length(Length of color data)", 26, 4).u32(0)
      .node(1, "Image resources section", 30, 4)
      .field("Length(Length of Image resources section)", 30, 4).u32(0)
      .node(1, "Layer and mask infomation section", 34, 4)
      .field("Length(Length of the miscellaneous infomation section)", 34, 4).u32(0)
      .label(1, "Image Data Section")
      .field("Compression", 38, 2).u16(0).text("Raw Data")
      .field("Image data(Raw data)", 40, 15000);
  // The sizes are compared first and end the test when they differ, so a missing record shows as a
  // difference in length.
  ASSERT_EQ(r.size, expected.bytes().size());
  EXPECT_EQ(r.data, expected.bytes());
  EXPECT_EQ(warnings.count(), 0);

  ASSERT_TRUE(r.hasReport);
  // The report gives columns before rows, and its lines end in CR LF. The sign between the two
  // numbers is a pair of bytes; the space after it also ends the hex escape, which would otherwise
  // take in following hex digits.
  EXPECT_EQ(r.report,
            "----------------------------------------\r\n"
            "   ZUD_KX3.zud file report\r\n"
            "----------------------------------------\r\n"
            "File name          : x.psd\r\n"
            "File size          : 15040 bytes\r\n"
            "File format        : Adobe Photoshop PSD image file format\r\n"
            "Image type         : RGB\r\n"
            "Image size         : 100 \x81\x7E 50\r\n"
            "Channel number     : 3\r\n"
            "Bits/Channel       : 8\r\n"
            "Compression        : no compress(Raw data)\r\n");
}

TEST(ImageData, TheDocumentEndsRightAfterTheLayerSectionOrOneByteLater) {
  for (size_t extra : {0, 1}) {
    SCOPED_TRACE(extra);
    ByteBuilder doc = testing::PsdHeader(3, 50, 100, 8, 3);
    // The three empty sections end at 38, so the file has 38 or 39 bytes. The walk succeeds
    // without an image data node, and the report still has its compression line, with the text for
    // type 0.
    doc.u32(0).u32(0).u32(0).fill(extra, 0);
    auto r = Analyze("x.psd", doc);
    ASSERT_GT(r.size, 0u);
    EXPECT_EQ(r.dump.find("Image Data Section"), std::string::npos);
    EXPECT_NE(r.report.find("Compression        : no compress(Raw data)\r\n"), std::string::npos);
  }
}

TEST(ImageData, RleDocumentEndToEnd) {
  testing::SampleOptions o;
  // A PackBits run covers at most 128 bytes, so 200 equal pixels take two runs of two bytes. The 3
  // x 3 scan lines give a table of 18 bytes and 9 x 4 = 36 bytes of data, which starts at 40 + 18
  // = 58.
  o.columns = 200;  // two PackBits runs a scan line
  o.rows = 3;
  o.compression = testing::kSampleRle;
  ByteBuilder doc = testing::PsdHeader(3, o.rows, o.columns, 8, 3);
  doc.u32(0).u32(0).u32(0).append(testing::SampleImageData(o));
  WarningCounter warnings;
  auto r = Analyze("rle.psd", doc);
  ASSERT_GT(r.size, 0u);
  EXPECT_NE(r.dump.find(Lines({"N1 \"Image Data Section\"",
                               "F \"Compression\" @38 +2 u16:1 =\"RLE compressed(PackBits)\"",
                               "F \"Bytes of each scanline\" @40 +18",
                               "F \"Image data(RLE compressed (PackBits) data)\" @58 +36"})),
            std::string::npos)
      << r.dump;
  EXPECT_EQ(warnings.count(), 0);
  EXPECT_NE(r.report.find("Compression        : RLE compressed(PackBits)\r\n"), std::string::npos);
}

TEST(ImageData, TheSampleDocumentImageDataIsAsLongAsItsHeaderSays) {
  const ByteBuilder doc = testing::SampleDocument();
  WarningCounter warnings;
  PartResult r = AnalyzePart(
      doc,
      [](PsdAnalyzer& a) {
        // These must agree with the sample document, because the walk starts directly at its image
        // data and skips the header: 3 x 8 x 4 x 8 is 768 bits, or 96 bytes.
        a.channels = 3;
        a.depth = 8;
        a.rows = 4;
        a.columns = 8;
        return AnalyzeImageData(a, 1);
      },
      static_cast<int64_t>(testing::SampleImageDataOffset()));
  const uint32_t at = static_cast<uint32_t>(testing::SampleImageDataOffset());
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.dump, Lines({"N1 \"Image Data Section\"",
                           "F \"Compression\" @" + std::to_string(at) + " +2 u16:0 =\"Raw Data\"",
                           "F \"Image data(Raw data)\" @" + std::to_string(at + 2) + " +96"}));
  EXPECT_EQ(warnings.count(), 0);
}

TEST(ImageData, RawDataOfMoreThanTwoGigabytes) {
  // A sparse file of 3 GB: 49,152 rows of 65,536 one-byte pixels. Sizes of
  // 2 GB and more must not be taken for failures or negative numbers.
  const uint32_t rows = 49152, columns = 65536;
  // One factor is widened before the multiplication, so the product is computed in 64 bits. The
  // result, 3,221,225,472, is above the signed 32-bit limit but still fits the unsigned size of a
  // record.
  const uint64_t dataSize = static_cast<uint64_t>(rows) * columns;  // 0xC0000000
  ByteBuilder head = testing::PsdHeader(1, rows, columns, 8, 1);
  head.u32(0).u32(0).u32(0).u16(0);
  const std::string path = testing::WriteTemp("big.psd", head.bytes());
  std::error_code sizing;
  // Growing the file makes the added part read as zeros, so the test need not build or write 3 GB
  // itself.
  std::filesystem::resize_file(path, head.size() + dataSize, sizing);  // the rest stays a hole
  ASSERT_FALSE(sizing) << sizing.message();

  WarningCounter warnings;
  HLOCAL data = nullptr;
  HLOCAL report = nullptr;
  // The exported function is called with a path, because the Analyze helper takes the document's
  // contents from memory.
  const uint32_t size = ZUD_GetHeadAnalyzedData(path.c_str(), &data, nullptr, 0, 0, &report);
  // Removed before the result is checked, since a failed assertion leaves the test and would leave
  // the large file behind.
  std::remove(path.c_str());
  ASSERT_GT(size, 0u) << CurrentError().code;
  // The caller owns the returned handle. The bytes are copied while it is locked, then it is
  // unlocked and freed, so later assertions can end the test without leaking it.
  const uint8_t* p = static_cast<const uint8_t*>(LocalLock(data));
  std::vector<uint8_t> bytes(p, p + size);
  LocalUnlock(data);
  LocalFree(data);
  std::vector<decode::Item> items;
  std::string error;
  ASSERT_TRUE(decode::Decode(bytes.data(), bytes.size(), items, error)) << error;
  // The image data field is the last one emitted. It starts at 40, after 26 header bytes, three
  // lengths of four bytes and the compression.
  EXPECT_EQ(decode::DumpLine(items.back()), "F \"Image data(Raw data)\" @40 +3221225472");
  EXPECT_EQ(warnings.count(), 0);

  ASSERT_NE(report, nullptr);
  // The report is read as text ending in a zero and copied before the handle is freed. The file
  // size in it is 40 + 3,221,225,472.
  const std::string text = static_cast<const char*>(LocalLock(report));
  LocalUnlock(report);
  LocalFree(report);
  EXPECT_NE(text.find("File size          : 3221225512 bytes\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Image size         : 65536 \x81\x7E 49152\r\n"), std::string::npos) << text;
}

// Every document of the shared corpus, when it is present. Reports the share
// that is analysed; a run either succeeds with well-formed data or fails with
// a code of its own.
TEST(DocumentCorpus, EveryDocumentRuns) {
  const std::vector<std::string> files = CorpusFiles({".psd", ".psb"});
  if (files.empty()) GTEST_SKIP() << "no corpus";

  // One counter for the whole run, so the summary gives the total over all documents.
  WarningCounter warnings;
  int succeeded = 0;
  std::map<uint32_t, int> failures;
  for (const auto& path : files) {
    // Only the file name is passed on, without its folder, as in the tests that use a made-up
    // name.
    auto r = Analyze(std::filesystem::path(path).filename().string(), ReadFile(path));
    if (r.size > 0) {
      ++succeeded;
      EXPECT_EQ(r.decodeError, "") << path;
      // Every document named .psd or .psb gets its report.
      EXPECT_TRUE(r.hasReport) << path;
    } else {
      // A failure is acceptable here as long as it carries a code; a failed run that leaves the
      // code at 0 is reported with its path.
      EXPECT_FALSE(r.domain == ErrorDomain::Psd && r.code == 0) << path << ": failed without a code";
      ++failures[r.code];
    }
  }
  std::string summary;
  // The map keeps the codes in ascending order, so summaries of two runs can be compared directly.
  for (const auto& f : failures) summary += " code " + std::to_string(f.first) + ": " + std::to_string(f.second) + ";";
  std::printf("[ corpus   ] %d of %zu documents analysed (%.0f%%), %d size warnings;%s\n", succeeded, files.size(),
              100.0 * succeeded / files.size(), warnings.count(), summary.c_str());
  RecordProperty("analysed", succeeded);
  RecordProperty("documents", static_cast<int>(files.size()));
}

}  // namespace
}  // namespace zud
