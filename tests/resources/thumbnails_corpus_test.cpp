// The thumbnails and slices of every document in the sample corpus, when it
// is present: each JPEG thumbnail shows its markers from the start down to the
// end of image, each slices resource its node, and the manifest's notes agree
// with what the walk of the image resources found.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "psd/document/document.h"
#include "tests/support/harness.h"

namespace zud {
namespace {

using testing::AnalyzePart;
using testing::PartResult;

std::string Note(const std::string& manifest, const std::string& name) {
  const size_t file = manifest.find("\"file\": \"" + name + "\"");
  if (file == std::string::npos) return std::string();
  const size_t next = manifest.find("\"file\":", file + 1);
  const size_t note = manifest.find("\"note\":", file);
  if (note == std::string::npos || note > next) return std::string();
  return manifest.substr(note, manifest.find('\n', note) - note);
}

struct Found {
  int jpegThumbnails = 0;  // "Thumbnail image data(Jpeg image)" nodes
  int complete = 0;        // of those, the ones from SOI down to EOI
  int rawThumbnails = 0;
  int slices = 0;
  std::string problem;
};

// Reads the node lines of the resources walk: the JPEG segments stand one
// level below the thumbnail's image data node, the resource nodes at level 3.
Found Inspect(const std::string& dump) {
  Found f;
  std::istringstream in(dump);
  std::string line;
  std::vector<std::string> segments;
  bool inJpeg = false;
  auto finish = [&]() {
    if (!inJpeg) return;
    inJpeg = false;
    if (!segments.empty() && segments.front().rfind("N5 \"SOI(Start of Image)\"", 0) == 0 &&
        segments.back().rfind("N5 \"EOI(End of image)\"", 0) == 0)
      ++f.complete;
    else if (f.problem.empty())
      f.problem = segments.empty() ? "a thumbnail without markers" : "markers end at " + segments.back();
  };
  while (std::getline(in, line)) {
    if (line.empty() || line[0] != 'N') {
      if (line.rfind("F \"Thumbnail image data\"", 0) == 0) ++f.rawThumbnails;
      continue;
    }
    if (line.rfind("N4 \"Thumbnail image data(Jpeg image)\"", 0) == 0) {
      finish();
      inJpeg = true;
      segments.clear();
      ++f.jpegThumbnails;
    } else if (inJpeg && line.rfind("N5 ", 0) == 0) {
      segments.push_back(line);
    } else {
      finish();
    }
    if (line.rfind("N3 \"Slice\"", 0) == 0) ++f.slices;
  }
  finish();
  return f;
}

TEST(ThumbnailsCorpus, JpegThumbnailsReachTheirEndMarkerAndSlicesShow) {
  const std::vector<std::string> files = testing::CorpusFiles({".psd", ".psb"});
  if (files.empty()) GTEST_SKIP() << "no corpus";
  const char* dir = std::getenv("ZUD_CORPUS_DIR");
  const std::vector<uint8_t> manifestBytes = testing::ReadFile(std::string(dir) + "/manifest.json");
  const std::string manifest(manifestBytes.begin(), manifestBytes.end());
  int thumbnails = 0;
  int slices = 0;
  for (const std::string& path : files) {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes = testing::ReadFile(path);
    ASSERT_GE(bytes.size(), 30u);
    const uint32_t colorData = static_cast<uint32_t>(bytes[26]) << 24 | bytes[27] << 16 | bytes[28] << 8 | bytes[29];
    PartResult r = AnalyzePart(bytes, [](PsdAnalyzer& a) { return AnalyzeImageResourcesSection(a, 1); },
                               30 + static_cast<int64_t>(colorData));
    ASSERT_EQ(r.result, 1) << "code " << r.code;
    const Found f = Inspect(r.dump);
    EXPECT_EQ(f.problem, "");
    EXPECT_EQ(f.complete, f.jpegThumbnails);
    const std::string note = Note(manifest, name);
    if (!note.empty()) {
      EXPECT_EQ(f.jpegThumbnails > 0, note.find("JPEG thumbnail (1036)") != std::string::npos) << note;
      EXPECT_EQ(f.slices > 0, note.find("slices resource (1050)") != std::string::npos) << note;
    }
    thumbnails += f.complete;
    slices += f.slices;
  }
  std::printf("%d JPEG thumbnails down to their end of image, %d slices resources\n", thumbnails, slices);
  EXPECT_GT(thumbnails, 0);
}

}  // namespace
}  // namespace zud
