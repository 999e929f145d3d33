// The marker walk over an embedded JPEG stream: start and end of image, the
// marker search through stuffed bytes and garbage, entropy-coded data, the
// segments without an analyzer of their own, and the end of the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jpeg/jpeg_analyzer.h"
#include "jpeg/marker_names.h"
#include "platform/raw_file.h"
#include "tests/support/harness.h"
#include "tests/support/jpeg_builder.h"
#include "tests/support/layer_fixtures.h"

namespace zud {
namespace {

using testing::AnalyzePart;
using testing::ByteBuilder;
using testing::Grep;
using testing::JpegEnd;
using testing::JpegSegment;
using testing::JpegStart;
using testing::Lines;
using testing::PartResult;

PartResult Jpeg(const ByteBuilder& b, int level = 3) {
  return AnalyzePart(b, [level](PsdAnalyzer& a) {
    JpegAnalyzer jpeg;
    return jpeg.AnalyzeJpegStream(a.file, a.stream, level) ? 1 : 0;
  });
}

// A scan header of one component: Ns 1, Cs 1, tables 0/0, Ss 0, Se 63, Ah/Al 0.
ByteBuilder BaselineScan() { return JpegSegment(0xDA, ByteBuilder().u8(1).u8(1).u8(0x00).u8(0).u8(63).u8(0)); }

const char* const kSoi = "N3 \"SOI(Start of Image)\" @@0 +2 u16:65496";

const std::vector<std::string> kScanHeader = {
    kSoi,
    "N3 \"SOS(Start of scan segment)\" @@2 +2 u16:65498",
    "F \"Length\" @@4 +2 u16:8",
    "F \"Ns(Number of Components in scan)\" @@6 +1 u8:1",
    "F \"Cs1(Scan component selector 1)\" @@7 +1 u8:1 =\"for Y\"",
    "F \"Td1/Ta1(Huffman table destination selector for DC/AC)\" @@8 +1 \"Td:0x0(0),Ta:0x0(0)\"",
    "F \"Ss(Start of spectral selection)\" @@9 +1 u8:0",
    "F \"Se(End of spectral selection)\" @@10 +1 u8:63",
};

std::vector<std::string> ScanHeaderAnd(std::vector<std::string> more) {
  std::vector<std::string> lines = kScanHeader;
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

TEST(JpegStream, MarkersDownToTheEndOfImage) {
  struct Case {
    const char* what;
    ByteBuilder bytes;
    std::vector<std::string> lines;
    int64_t position;
  };
  const Case cases[] = {
      {"the smallest stream", JpegStart().append(JpegEnd()),
       {kSoi, "N3 \"EOI(End of image)\" @@2 +2 u16:65497"}, 4},
      {"garbage and stuffed bytes between segments",
       JpegStart().u8(0x12).u8(0x34).u8(0xFF).u8(0x00).u8(0x56).append(JpegEnd()),
       {kSoi, "N3 \"EOI(End of image)\" @@7 +2 u16:65497"}, 9},
      // The data runs from the Ah/Al byte up to the 0xFF of the end marker,
      // stuffed bytes included.
      {"a scan", JpegStart().append(BaselineScan()).u8(0x12).u8(0x34).u8(0xFF).u8(0x00).u8(0x56).append(JpegEnd()),
       ScanHeaderAnd({"F \"Compressed image data\" @11 +6", "N3 \"EOI(End of image)\" @@17 +2 u16:65497"}), 19},
      // A restart marker ends the compressed data; it takes the two bytes
      // after it as its length and shows the data up to the next marker.
      {"a restart marker in a scan",
       JpegStart().append(BaselineScan()).u8(0x12).u8(0x34).u8(0xFF).u8(0xD0).u8(0xAB).u8(0xCD).u8(0xEF)
           .append(JpegEnd()),
       ScanHeaderAnd({"F \"Compressed image data\" @11 +3", "N3 \"RST0\" @@14 +2 u16:65488",
                      "F \"Length\" @@16 +2 u16:43981", "F \"Data\" @18 +1",
                      "N3 \"EOI(End of image)\" @@19 +2 u16:65497"}),
       21},
      {"a progressive frame",
       JpegStart().append(JpegSegment(0xC2, ByteBuilder().u8(1).u8(2).u8(3))).append(JpegEnd()),
       {kSoi, "N3 \"SOF2(Start of frame type 2 segment)\" @@2 +2 u16:65474", "F \"Length\" @@4 +2 u16:5",
        "F \"Data\" @6 +3", "N3 \"EOI(End of image)\" @@9 +2 u16:65497"},
       11},
      // A length of 100 that holds an end marker after 10 bytes: the data
      // stops there and the stream ends at that marker.
      {"a segment holding an end marker early",
       JpegStart().u8(0xFF).u8(0xCC).u16(100).fill(10, 0x01).append(JpegEnd()).fill(30, 0x02),
       {kSoi, "N3 \"DAC(Define Arithmetic Table)\" @@2 +2 u16:65484", "F \"Length\" @@4 +2 u16:100",
        "F \"Data\" @6 +10", "N3 \"EOI(End of image)\" @@16 +2 u16:65497"},
       18},
      // The segment's data runs over the end of the file, whose last two
      // bytes are an end marker: the stream is complete.
      {"no end marker, but FF D9 ends the file", JpegStart().u8(0xFF).u8(0xE1).u16(10).append(JpegEnd()),
       {kSoi, "N3 \"APP1(Application type 1 segment)\" @@2 +2 u16:65505", "F \"Length\" @@4 +2 u16:10",
        "F \"AP(Application data)\" @@6 +8", "N3 \"EOI(End of image)\" @@6 +2 u16:65497"},
       8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PartResult r = Jpeg(c.bytes);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.domain, ErrorDomain::Jpeg);
    EXPECT_EQ(r.code, 0u);
    EXPECT_EQ(r.dump, Lines(c.lines));
    EXPECT_EQ(r.position, c.position);
  }
}

TEST(JpegStream, StreamsThatFail) {
  struct Case {
    const char* what;
    ByteBuilder bytes;
    uint32_t code;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"no start of image", ByteBuilder().u8(0).u8(0).append(JpegEnd()), 17, {}},
      {"a file of one byte", ByteBuilder().u8(0xFF), 17, {}},
      {"fill bytes before a marker", JpegStart().u8(0xFF).u8(0xFF).u8(0xD9), 16, {kSoi}},
      {"a second start of image", JpegStart().append(JpegStart()).append(JpegEnd()), 6, {kSoi}},
      {"no end marker", JpegStart().u8(1).u8(2).u8(3), 6, {kSoi}},
      // An unfinished scan shows no compressed data.
      {"a scan without an end", JpegStart().append(BaselineScan()).u8(0x12).u8(0x34), 6, kScanHeader},
      {"a length cut short", JpegStart().u8(0xFF).u8(0xFE).u8(0x00), 6,
       {kSoi, "N3 \"COM(Comment segment)\" @@2 +2 u16:65534"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PartResult r = Jpeg(c.bytes);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.domain, ErrorDomain::Jpeg);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.dump, Lines(c.lines));
  }
}

TEST(JpegStream, RefusesWrongArguments) {
  const ByteBuilder smallest = JpegStart().append(JpegEnd());
  for (int level : {0, 13}) {
    SCOPED_TRACE(level);
    PartResult r = Jpeg(smallest, level);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.domain, ErrorDomain::Jpeg);
    EXPECT_EQ(r.code, 1u);
    EXPECT_EQ(r.dump, "");
  }
  EXPECT_EQ(Jpeg(smallest, 1).result, 1);
  EXPECT_EQ(Jpeg(smallest, 12).result, 1);

  PartResult noStream = AnalyzePart(smallest, [](PsdAnalyzer& a) {
    JpegAnalyzer jpeg;
    return jpeg.AnalyzeJpegStream(a.file, nullptr, 3) ? 1 : 0;
  });
  EXPECT_EQ(noStream.result, 0);
  EXPECT_EQ(noStream.code, 1u);
  SFStream stream;
  JpegAnalyzer jpeg;
  EXPECT_FALSE(jpeg.AnalyzeJpegStream(nullptr, &stream, 3));
  InputFile closed;
  EXPECT_FALSE(jpeg.AnalyzeJpegStream(&closed, &stream, 3));
  EXPECT_EQ(CurrentError().code, 1u);
}

TEST(JpegStream, MarkerNames) {
  const struct {
    uint8_t marker;
    const char* name;
  } cases[] = {
      {0x01, "TEM"},   {0x02, "RES(Reserved)"}, {0xBF, "RES(Reserved)"},
      {0xC1, "SOF1(Start of frame type 1 segment)"}, {0xC3, "SOF3(Start of frame type 3 segment)"},
      {0xC5, "SOF5(Start of frame type 5 segment)"}, {0xC8, "JPG"},
      {0xCB, "SOF11(Start of frame type 11 segment)"}, {0xCC, "DAC(Define Arithmetic Table)"},
      {0xCF, "SOF15(Start of frame type 15 segment)"}, {0xD0, "RST0"}, {0xD7, "RST7"}, {0xDC, "DNL"},
      {0xDE, "DHP"},   {0xDF, "EXP"}, {0xF0, "JPG0"}, {0xFD, "JPG13"},
      {0xC0, ""},      {0xE0, ""},    {0xFE, ""},
  };
  for (const auto& c : cases) EXPECT_STREQ(JpegMarkerName(c.marker).text, c.name) << int(c.marker);
}

// The marker search and the scan read every byte of the stream, but through
// the file's read-ahead buffer: 2 MB of entropy-coded data cost no more
// system reads than reading the file in large chunks does, and the offsets
// stay exact.
TEST(JpegStream, ScanningTwoMegabytesCostsNoMoreReadsThanABufferedRead) {
  ByteBuilder b = JpegStart().append(BaselineScan());
  const size_t dataStart = b.size() - 1;  // the Ah/Al byte
  uint32_t x = 12345;
  while (b.size() < dataStart + 2 * 1024 * 1024) {
    x = x * 1103515245u + 12345u;
    const uint8_t v = static_cast<uint8_t>(x >> 24);
    b.u8(v);
    if (v == 0xFF) b.u8(0x00);
  }
  const size_t dataEnd = b.size();
  b.append(JpegEnd());

  uint64_t plainReads = 0;
  testing::AnalyzePart(b, [&](PsdAnalyzer& a) {
    const uint64_t before = platform::ReadRawCalls();
    std::vector<uint8_t> chunk(64 * 1024);
    while (a.file->ReadBytes(static_cast<uint32_t>(chunk.size()), chunk.data()) > 0) {
    }
    plainReads = platform::ReadRawCalls() - before;
    return 1;
  });
  uint64_t scanReads = 0;
  PartResult r = AnalyzePart(b, [&](PsdAnalyzer& a) {
    const uint64_t before = platform::ReadRawCalls();
    JpegAnalyzer jpeg;
    const bool ok = jpeg.AnalyzeJpegStream(a.file, a.stream, 3);
    scanReads = platform::ReadRawCalls() - before;
    return ok ? 1 : 0;
  });
  ASSERT_EQ(r.result, 1);
  EXPECT_GT(plainReads, 0u);
  EXPECT_LE(scanReads, plainReads);
  EXPECT_EQ(Grep(r.dump, "Compressed image data"),
            Lines({"F \"Compressed image data\" @" + std::to_string(dataStart) + " +" +
                   std::to_string(dataEnd - dataStart)}));
  EXPECT_EQ(r.position, static_cast<int64_t>(b.size()));
}

}  // namespace
}  // namespace zud
