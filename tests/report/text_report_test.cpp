/*
 * Checks the text report in two ways: from an analyzer whose fields are filled by hand, and from
 * complete runs over documents built byte by byte. The hand-filled tests start from one example
 * document, change a few fields and look for the affected lines. The complete runs show that
 * parsing fills those same fields. The report arrives as a local memory block that the receiver
 * has to lock, copy and free, which one helper does for the hand-filled tests. The file name's
 * extension decides whether there is a report and which format line it carries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/local_memory.h"
#include "report/text_report.h"
#include "tests/support/harness.h"
#include "tests/support/sample_document.h"

namespace zud {
namespace {

using testing::Analyze;
using testing::ByteBuilder;
using testing::WarningCounter;

const std::string kBanner =
    "----------------------------------------\r\n"
    "   ZUD_KX3.zud file report\r\n"
    "----------------------------------------\r\n";

// The block as the host receives it: the whole block, zero included.
struct Block {
  // Stays false when the builder returns a null handle, which sets "no report" apart from an empty
  // block.
  bool present = false;
  std::string bytes;
};

Block Report(PsdAnalyzer& a, const char* name) {
  Block b;
  HLOCAL h = BuildTextReport(a, name);
  if (!h) return b;
  b.present = true;
  // The handle need not be an address, so the block is locked to get a pointer. The bytes are
  // copied out before the unlock and the free, after which the pointer is no longer valid.
  const char* p = static_cast<const char*>(LocalLock(h));
  // Takes the length from the block and not from strlen, so the terminating zero and anything
  // behind it end up in the compared bytes.
  b.bytes.assign(p, LocalSize(h));
  LocalUnlock(h);
  LocalFree(h);
  return b;
}

// The text without its terminating zero; empty when there is no report.
std::string ReportText(PsdAnalyzer& a, const char* name) {
  Block b = Report(a, name);
  // A block without a final zero is turned into an empty text as well, so a search for an expected
  // line fails on it.
  if (!b.present || b.bytes.empty() || b.bytes.back() != '\0') return std::string();
  return b.bytes.substr(0, b.bytes.size() - 1);
}

// The 100 x 50 RGB document of the example, as the analyzers leave it.
PsdAnalyzer ExampleDocument() {
  // Tests change single fields of this copy. Setting the thumbnail kind or a resolution unit to -1
  // stands for a document that lacks that resource.
  PsdAnalyzer a;
  a.fileSize = 123456;
  a.columns = 100;
  a.rows = 50;
  a.channels = 3;
  a.depth = 8;
  a.colorMode = 3;
  a.compression = 1;
  a.hResUnit = 1;
  a.vResUnit = 1;
  a.hRes = 72.0f;
  a.vRes = 72.0f;
  a.thumbnailKind = 1;
  a.thumbnailCompressedSize = 4000;
  a.thumbnailWidth = 128;
  a.thumbnailHeight = 64;
  return a;
}

TEST(TextReport, TheDocumentExampleByteForByte) {
  PsdAnalyzer a = ExampleDocument();
  Block b = Report(a, "sample.psd");
  ASSERT_TRUE(b.present);
  // Compared whole, so order, spacing, CR LF line ends and the spelling of the labels are all
  // fixed here. The multiplication sign is the Shift-JIS pair 81 7E.
  const std::string text =
      "----------------------------------------\r\n"
      "   ZUD_KX3.zud file report\r\n"
      "----------------------------------------\r\n"
      "File name          : sample.psd\r\n"
      "File size          : 123456 bytes\r\n"
      "File format        : Adobe Photoshop PSD image file format\r\n"
      "Thumbnail type     : JpegRGB\r\n"
      "Thumbnail size     : 4000 bytes\r\n"
      "Thmbnail image size: 128 \x81\x7E 64\r\n"
      "Image type         : RGB\r\n"
      "Image size         : 100 \x81\x7E 50\r\n"
      "Channel number     : 3\r\n"
      "Bits/Channel       : 8\r\n"
      "Compression        : RLE compressed(PackBits)\r\n"
      "Resolution X       : 72.000000 pixels/inch\r\n"
      "Resolution Y       : 72.000000 pixels/inch\r\n";
  // The block is one byte longer than the text and ends in a zero byte.
  EXPECT_EQ(b.bytes, text + std::string(1, '\0'));
}

// The worked example again, from the analysis of a document made to match
// it: the thumbnail lines come from its thumbnail resource's header, and a
// resource of filler data brings the file to its size.
TEST(TextReport, TheDocumentExampleFromAWholeRun) {
  ByteBuilder resolution;
  // Resolutions are 16.16 fixed point: 72 << 16 is stored and has to come back as 72.000000. The
  // record takes 16 bytes, 4 + 2 + 2 for each direction.
  resolution.u32(72u << 16).u16(1).u16(1).u32(72u << 16).u16(1).u16(1);
  // The report should print the 128, 64 and 4000 given here, whatever the size of the tiny JPEG
  // itself.
  const ByteBuilder thumbnail = testing::ThumbnailData(1, 128, 64, testing::TinyJpeg(), 4000);
  testing::SampleOptions rle;
  rle.columns = 100;
  rle.rows = 50;
  rle.compression = testing::kSampleRle;
  const ByteBuilder imageData = testing::SampleImageData(rle);
  ByteBuilder resources;
  resources.append(testing::ResourceBlock(1005, resolution)).append(testing::ResourceBlock(1036, thumbnail));
  // Adds up all but the filler's data: 26 for the header, 4 for the empty colour mode section, 4
  // for the resource length, the resources so far, 12 for the filler's own block header, 4 for the
  // empty layer section, then the image data.
  const size_t withoutFiller = 26 + 4 + 4 + resources.size() + 12 + 4 + imageData.size();
  // The filler has to be even. An odd one would get a pad byte and make the file one byte longer
  // than 123456.
  ASSERT_EQ((123456 - withoutFiller) % 2, 0u);
  resources.append(testing::ResourceBlock(4000, ByteBuilder().zeros(123456 - withoutFiller)));

  // The arguments are channels, rows, columns, depth and colour mode, so the height comes before
  // the width, the reverse of the report's "100 x 50".
  ByteBuilder doc = testing::PsdHeader(3, 50, 100, 8, 3);
  doc.u32(0).u32(static_cast<uint32_t>(resources.size())).append(resources).u32(0).append(imageData);
  ASSERT_EQ(doc.size(), 123456u);

  // Created before the run so that a size warning raised during the analysis is counted.
  WarningCounter warnings;
  auto r = Analyze("sample.psd", doc);
  ASSERT_GT(r.size, 0u) << "code " << r.code;
  EXPECT_EQ(r.report, kBanner +
                          "File name          : sample.psd\r\n"
                          "File size          : 123456 bytes\r\n"
                          "File format        : Adobe Photoshop PSD image file format\r\n"
                          "Thumbnail type     : JpegRGB\r\n"
                          "Thumbnail size     : 4000 bytes\r\n"
                          "Thmbnail image size: 128 \x81\x7E 64\r\n"
                          "Image type         : RGB\r\n"
                          "Image size         : 100 \x81\x7E 50\r\n"
                          "Channel number     : 3\r\n"
                          "Bits/Channel       : 8\r\n"
                          "Compression        : RLE compressed(PackBits)\r\n"
                          "Resolution X       : 72.000000 pixels/inch\r\n"
                          "Resolution Y       : 72.000000 pixels/inch\r\n");
  EXPECT_EQ(warnings.count(), 0);

  // The same document with the thumbnail in the older resource: blue-green-red.
  const size_t id = 26 + 4 + 4 + testing::ResourceBlock(1005, resolution).size() + 4;
  std::vector<uint8_t> bytes = doc.bytes();
  // IDs are stored high byte first. The resolution block takes 12 + 16 = 28 bytes, so the
  // thumbnail's ID is at 34 + 28 + 4 = 66, and 04 0C (1036) becomes 04 09 (1033). The file size
  // and all other offsets stay as they were.
  bytes[id] = 1033 >> 8;
  bytes[id + 1] = 1033 & 0xFF;
  auto bgr = Analyze("sample.psd", bytes);
  ASSERT_GT(bgr.size, 0u) << "code " << bgr.code;
  EXPECT_NE(bgr.report.find("Thumbnail type     : JpegBGR\r\nThumbnail size     : 4000 bytes\r\n"),
            std::string::npos);
}

TEST(TextReport, ThumbnailLines) {
  const struct {
    // Odd kinds are JPEG and even ones raw; 2 and 3 are the blue-green-red variants. A negative
    // kind means no thumbnail and drops the size lines too.
    int32_t kind;
    std::string lines;
  } cases[] = {
      {-1, ""},
      {0, "Thumbnail type     : RawRGB\r\n"},
      {1, "Thumbnail type     : JpegRGB\r\n"},
      {2, "Thumbnail type     : RawBGR\r\n"},
      {3, "Thumbnail type     : JpegBGR\r\n"},
      {4, ""},  // an unknown format: the size lines alone
  };
  const std::string sizes = "Thumbnail size     : 4000 bytes\r\nThmbnail image size: 128 \x81\x7E 64\r\n";
  const std::string format = "File format        : Adobe Photoshop PSD image file format\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    PsdAnalyzer a = ExampleDocument();
    a.thumbnailKind = c.kind;
    const std::string text = ReportText(a, "sample.psd");
    // The format line in front and the image type line behind enclose the thumbnail lines, so a
    // surplus line fails the search just as a missing one does. For kind -1 the two have to be
    // neighbours.
    const std::string expected = format + c.lines + (c.kind >= 0 ? sizes : "") + "Image type         : RGB\r\n";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
  }
}

TEST(TextReport, ResolutionLines) {
  const struct {
    // Both units must be above zero or neither line is printed: 1 with -1 and 0 with 1 give
    // nothing. Unit 1 prints inches and 2 centimetres; 3 prints no unit name but keeps the blank
    // after the number.
    int32_t hUnit, vUnit;
    // The values are exact in binary floating point, so six decimals show no rounding: 150.5
    // prints as 150.500000.
    float hRes, vRes;
    std::string lines;
  } cases[] = {
      {-1, -1, 0, 0, ""},  // no resolution info
      {1, -1, 72, 72, ""},
      {0, 1, 72, 72, ""},
      {1, 1, 300, 150.5f, "Resolution X       : 300.000000 pixels/inch\r\nResolution Y       : 150.500000 pixels/inch\r\n"},
      {2, 2, 28.25f, 28.25f, "Resolution X       : 28.250000 pixels/cm\r\nResolution Y       : 28.250000 pixels/cm\r\n"},
      {3, 1, 72, 72, "Resolution X       : 72.000000 \r\nResolution Y       : 72.000000 pixels/inch\r\n"},
  };
  const std::string before = "Compression        : RLE compressed(PackBits)\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    PsdAnalyzer a = ExampleDocument();
    a.hResUnit = c.hUnit;
    a.vResUnit = c.vUnit;
    a.hRes = c.hRes;
    a.vRes = c.vRes;
    const std::string text = ReportText(a, "sample.psd");
    ASSERT_GE(text.size(), before.size());
    EXPECT_EQ(text.substr(text.find(before)), before + c.lines);  // the resolution ends the report
  }
}

TEST(TextReport, ImageTypesAndCompressions) {
  const struct {
    // Modes 5 and 6 have no name of their own and share the fallback text; 7 continues the named
    // ones.
    uint16_t mode;
    const char* line;
  } modes[] = {
      {0, "Bitmap"}, {1, "Grayscale"}, {2, "Indexed"},      {3, "RGB"},
      {4, "CMYK"},   {5, "Unkown color type"}, {7, "Multichannel"}, {8, "Duotone"},
      {9, "Lab"},    {6, "Unkown color type"},
  };
  for (const auto& m : modes) {
    PsdAnalyzer a = ExampleDocument();
    a.colorMode = m.mode;
    // The label in front and the line end behind make this a comparison of the whole value, not of
    // a part of it.
    EXPECT_NE(ReportText(a, "x.psd").find("Image type         : " + std::string(m.line) + "\r\n"), std::string::npos)
        << m.mode;
  }
  const struct {
    uint16_t compression;
    const char* line;
  } compressions[] = {
      {0, "no compress(Raw data)"},
      {1, "RLE compressed(PackBits)"},
      {2, "ZIP compressed without prediction"},
      {3, "ZIP compressed with prediction"},
      {4, "unkown compression"},
  };
  for (const auto& c : compressions) {
    PsdAnalyzer a = ExampleDocument();
    a.compression = c.compression;
    // Values above 3 fall back to the unknown text, and the line itself is still printed.
    EXPECT_NE(ReportText(a, "x.psd").find("Compression        : " + std::string(c.line) + "\r\n"), std::string::npos)
        << c.compression;
  }
}

TEST(TextReport, TheFileFormatByExtension) {
  const struct {
    // The last extension counts, so archive.psd.bak gets no report. Case is ignored when choosing
    // the format, yet the name is printed as it was passed.
    const char* name;
    const char* format;  // null: no report
  } cases[] = {
      {"swatch.aco", "Adobe Photoshop Color file format"},
      {"SWATCH.ACO", "Adobe Photoshop Color file format"},
      {"a.atn", "Adobe Photoshop action file format"},
      {"t.act", "Adobe Photoshop Color table file format"},
      {"c.acv", "Adobe Photoshop Curve file format"},
      {"c.crv", "Adobe Photoshop Curve file format"},
      {"d.ado", "Adobe Photoshop Duotone file format"},
      {"picture.pdd", nullptr},
      {"noextension", nullptr},
      {"archive.psd.bak", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The image, thumbnail and resolution fields are all set here, so a side file's report would
    // show them if the extension did not end it early.
    PsdAnalyzer a = ExampleDocument();
    // The size comes from this field; no file of that name is written.
    a.fileSize = 42;
    Block b = Report(a, c.name);
    if (!c.format) {
      EXPECT_FALSE(b.present);
      continue;
    }
    // A side file's report ends after its format line.
    EXPECT_EQ(b.bytes, kBanner + "File name          : " + c.name + "\r\nFile size          : 42 bytes\r\n" +
                           "File format        : " + c.format + "\r\n" + std::string(1, '\0'));
  }
}

TEST(TextReport, LongNamesAndLargeNumbersArePrintedWhole) {
  PsdAnalyzer a = ExampleDocument();
  // 251 letters and the four of ".psd" make 255.
  const std::string name = std::string(251, 'n') + ".psd";  // 255 characters
  EXPECT_NE(ReportText(a, name.c_str()).find("File name          : " + name + "\r\n"), std::string::npos);

  // Sizes of 2 GB and more are unsigned counts, not negative numbers.
  a.fileSize = 0xFFFFFFF0u;
  // Printed as a signed 32-bit number this would read -1294967296. The row count below is 2^31,
  // the first value past the signed range.
  a.columns = 3000000000u;
  a.rows = 2147483648u;
  const std::string text = ReportText(a, "big.psd");
  EXPECT_NE(text.find("File size          : 4294967280 bytes\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Image size         : 3000000000 \x81\x7E 2147483648\r\n"), std::string::npos) << text;
}

TEST(TextReport, ThroughAWholeRun) {
  // One channel, two rows and three columns, which the report shows as 3 x 2. The file size is 26
  // + 4 + 4 + 4 + 2 + 5 = 45 bytes.
  ByteBuilder doc = testing::PsdHeader(1, 2, 3, 8, 1);
  doc.u32(0).u32(0).u32(0).u16(2).fill(5, 0);  // ZIP data
  // A document is recognised by its signature: analysed under any name, but
  // only a .psd or .psb gets a report.
  auto psd = Analyze("gray.psd", doc);
  ASSERT_GT(psd.size, 0u);
  ASSERT_TRUE(psd.hasReport);
  EXPECT_EQ(psd.report, kBanner +
                            "File name          : gray.psd\r\n"
                            "File size          : 45 bytes\r\n"
                            "File format        : Adobe Photoshop PSD image file format\r\n"
                            "Image type         : Grayscale\r\n"
                            "Image size         : 3 \x81\x7E 2\r\n"
                            "Channel number     : 1\r\n"
                            "Bits/Channel       : 8\r\n"
                            "Compression        : ZIP compressed without prediction\r\n");

  auto pdd = Analyze("gray.pdd", doc);
  EXPECT_EQ(pdd.size, psd.size);  // the names are equally long
  EXPECT_FALSE(pdd.hasReport);

  // A large document named .psb gets the document report with its own format line.
  ByteBuilder large;
  // Written by hand because the version field is 2 here. The header still takes 26 bytes; the
  // wider layer length brings the file to 26 + 4 + 4 + 8 + 2 + 5 = 49.
  large.str("8BPS").u16(2).zeros(6).u16(1).u32(2).u32(3).u16(8).u16(1);
  large.u32(0).u32(0).u64(0).u16(2).fill(5, 0);  // the layer section's length takes 8 bytes
  auto psb = Analyze("gray.psb", large);
  ASSERT_GT(psb.size, 0u);
  ASSERT_TRUE(psb.hasReport);
  EXPECT_EQ(psb.report, kBanner +
                            "File name          : gray.psb\r\n"
                            "File size          : 49 bytes\r\n"
                            "File format        : Adobe Photoshop PSB large document format\r\n"
                            "Image type         : Grayscale\r\n"
                            "Image size         : 3 \x81\x7E 2\r\n"
                            "Channel number     : 1\r\n"
                            "Bits/Channel       : 8\r\n"
                            "Compression        : ZIP compressed without prediction\r\n");

  auto unasked = Analyze("gray.psd", doc, /*wantReport=*/false);
  // Asking for a report must not change the analysis data.
  EXPECT_EQ(unasked.data, psd.data);
  EXPECT_FALSE(unasked.hasReport);
}

// The sample document carries resolution info and a JPEG thumbnail; once its
// resources are analysed, the report shows them.
TEST(TextReport, TheSampleDocument) {
  WarningCounter warnings;
  auto r = Analyze("sample.psd", testing::SampleDocument());
  ASSERT_GT(r.size, 0u) << "code " << r.code;
  // The file size is computed from a second build of the sample, so it follows changes to the
  // sample. The 155 bytes and the dimensions are fixed here and have to be edited with it.
  EXPECT_EQ(r.report, kBanner +
                          "File name          : sample.psd\r\n"
                          "File size          : " + std::to_string(testing::SampleDocument().size()) + " bytes\r\n"
                          "File format        : Adobe Photoshop PSD image file format\r\n"
                          "Thumbnail type     : JpegRGB\r\n"
                          "Thumbnail size     : 155 bytes\r\n"
                          "Thmbnail image size: 8 \x81\x7E 8\r\n"
                          "Image type         : RGB\r\n"
                          "Image size         : 8 \x81\x7E 4\r\n"
                          "Channel number     : 3\r\n"
                          "Bits/Channel       : 8\r\n"
                          "Compression        : no compress(Raw data)\r\n"
                          "Resolution X       : 72.000000 pixels/inch\r\n"
                          "Resolution Y       : 72.000000 pixels/inch\r\n");
  EXPECT_EQ(warnings.count(), 0);
}

}  // namespace
}  // namespace zud
