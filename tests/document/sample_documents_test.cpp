// The sample documents that the README and the fuzzer start from analyse
// completely, each section in its place.
#include <gtest/gtest.h>

#include "tests/support/harness.h"
#include "tests/support/layer_fixtures.h"
#include "tests/support/sample_document.h"

namespace zud {
namespace {

using namespace testing;

// Pins the full node tree of the layered sample, so a section that goes missing, shifts or changes
// size shows up as one differing line. An edit to the sample's bytes means working out these
// offsets again.
TEST(SampleDocuments, TheLayeredSampleShowsEverySection) {
  WarningCounter warnings;
  RunResult r = Analyze("sample.psd", SampleLayeredDocument());
  // A size of 0 means the analysis failed. The assertion ends the test there and prints the code,
  // rather than going on to compare the tree of a failed run.
  ASSERT_GT(r.size, 0u) << r.code;
  EXPECT_EQ(r.decodeError, "");
  EXPECT_EQ(warnings.count(), 0);
  // Sections must meet end to end: the resources take 30 + 404 = 434, where the layer section
  // starts, and 434 + 272 = 706, where the image data starts. Inside the layer section, the record
  // ends at 444 + 122 = 566, and the channel data at 566 + 136 = 702. Resource blocks start at
  // even offsets: block 2 ends at 62 + 27 = 89, yet block 3 starts at 90.
  EXPECT_EQ(Nodes(r.dump), Lines({
                               "N1 \"File header section\"",
                               "N1 \"Color mode data section\"",
                               "N1 \"Image resources section\" @30 +404",
                               "N2 \"Image resource block[1]\" @34 +28",
                               "N3 \"ResolutionInfo\" @46 +16",
                               "N2 \"Image resource block[2]\" @62 +27",
                               "N2 \"Image resource block[3]\" @90 +43",
                               "N3 \"Grid and guide header\" @102 +16",
                               "N4 \"Guide resource block[1]\" @118 +5",
                               "N4 \"Guide resource block[2]\" @123 +5",
                               "N4 \"Guide resource block[3]\" @128 +5",
                               "N2 \"Image resource block[4]\" @134 +22",
                               "N3 \"Print flags information\" @146 +10",
                               "N2 \"Image resource block[5]\" @156 +81",
                               "N3 \"Version Info\" @168 +70",
                               "N2 \"Image resource block[6]\" @238 +195",
                               "N3 \"Thumbnail resource header\" @250 +184",
                               "N4 \"Thumbnail image data(Jpeg image)\" @278 +156",
                               "N5 \"SOI(Start of Image)\" @@278 +2 u16:65496",
                               "N5 \"APP0(Application type 0 segment)\" @@280 +2 u16:65504",
                               "N5 \"DQT(Define quantization table segment)\" @@298 +2 u16:65499",
                               "N5 \"SOF0(Start of frame type 0 segment)\" @@367 +2 u16:65472",
                               "N5 \"DHT(Define Huffman table segmet)\" @@380 +2 u16:65476",
                               "N5 \"SOS(Start of scan segment)\" @@420 +2 u16:65498",
                               "N5 \"EOI(End of image)\" @@431 +2 u16:65497",
                               "N1 \"Layer and mask infomation section\" @434 +272",
                               "N2 \"Layer info section\" @438 +264",
                               "N3 \"Layer structure\"",
                               "N4 \"Layer records[1]\" @444 +122",
                               "N5 \"Channel length Info[1]\" @462 +6",
                               "N5 \"Channel length Info[2]\" @468 +6",
                               "N5 \"Channel length Info[3]\" @474 +6",
                               "N5 \"Channel length Info[4]\" @480 +6",
                               "N5 \"Layer mask data\" @502 +4",
                               "N5 \"Unicode Layer Name\" @518 +32",
                               "N5 \"Layer ID\" @550 +16",
                               "N3 \"Channel image data\" @566 +136",
                               "N2 \"Grobal layer mask info\" @702 +4",
                               "N1 \"Image Data Section\"",
                           }));
  // The node list leaves out fields, so the pixel data is looked up separately. It starts at 708,
  // after the 2-byte compression value at 706.
  EXPECT_EQ(Grep(r.dump, "Image data(Raw data)"), Lines({"F \"Image data(Raw data)\" @708 +96"}));
  EXPECT_TRUE(r.hasReport);
}

TEST(SampleDocuments, FlatAndRleSamplesAnalyse) {
  // Options not set here keep their defaults. A PackBits packet covers at most 128 bytes, so a row
  // of 200 columns needs at least two.
  SampleOptions rle;
  rle.columns = 200;
  rle.rows = 3;
  rle.compression = kSampleRle;
  for (const ByteBuilder& doc : {SampleDocument(), SampleDocument(rle)}) {
    // A new counter for each document keeps one sample's warnings out of the other's count.
    WarningCounter warnings;
    RunResult r = Analyze("sample.psd", doc);
    // This does not stop the test on failure, so the RLE sample still runs when the flat one
    // fails.
    EXPECT_GT(r.size, 0u) << r.code;
    EXPECT_EQ(r.decodeError, "");
    EXPECT_EQ(warnings.count(), 0);
  }
}

}  // namespace
}  // namespace zud
