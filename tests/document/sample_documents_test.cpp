// The sample documents that the README and the fuzzer start from analyse
// completely, each section in its place.
#include <gtest/gtest.h>

#include "tests/support/harness.h"
#include "tests/support/layer_fixtures.h"
#include "tests/support/sample_document.h"

namespace zud {
namespace {

using namespace testing;

TEST(SampleDocuments, TheLayeredSampleShowsEverySection) {
  WarningCounter warnings;
  RunResult r = Analyze("sample.psd", SampleLayeredDocument());
  ASSERT_GT(r.size, 0u) << r.code;
  EXPECT_EQ(r.decodeError, "");
  EXPECT_EQ(warnings.count(), 0);
  EXPECT_EQ(Nodes(r.dump), Lines({
                               "N1 \"File header section\"",
                               "N1 \"Color mode data section\"",
                               "N1 \"Image resources section\" @30 +208",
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
                               "N1 \"Layer and mask infomation section\" @238 +272",
                               "N2 \"Layer info section\" @242 +264",
                               "N3 \"Layer structure\"",
                               "N4 \"Layer records[1]\" @248 +122",
                               "N5 \"Channel length Info[1]\" @266 +6",
                               "N5 \"Channel length Info[2]\" @272 +6",
                               "N5 \"Channel length Info[3]\" @278 +6",
                               "N5 \"Channel length Info[4]\" @284 +6",
                               "N5 \"Layer mask data\" @306 +4",
                               "N5 \"Unicode Layer Name\" @322 +32",
                               "N5 \"Layer ID\" @354 +16",
                               "N3 \"Channel image data\" @370 +136",
                               "N2 \"Grobal layer mask info\" @506 +4",
                               "N1 \"Image Data Section\"",
                           }));
  EXPECT_EQ(Grep(r.dump, "Image data(Raw data)"), Lines({"F \"Image data(Raw data)\" @512 +96"}));
  EXPECT_TRUE(r.hasReport);
}

TEST(SampleDocuments, FlatAndRleSamplesAnalyse) {
  SampleOptions rle;
  rle.columns = 200;
  rle.rows = 3;
  rle.compression = kSampleRle;
  for (const ByteBuilder& doc : {SampleDocument(), SampleDocument(rle)}) {
    WarningCounter warnings;
    RunResult r = Analyze("sample.psd", doc);
    EXPECT_GT(r.size, 0u) << r.code;
    EXPECT_EQ(r.decodeError, "");
    EXPECT_EQ(warnings.count(), 0);
  }
}

}  // namespace
}  // namespace zud
