// Writes the sample files into a directory, made when missing:  make_fixtures DIR
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/sample_document.h"
#include "tests/support/sample_side_files.h"

using zud::testing::ByteBuilder;
using zud::testing::SampleDocument;
using zud::testing::SampleOptions;

// Builds every sample in memory first, then writes them in table order. Returns 2 for a wrong
// argument count, 1 when the directory or a file cannot be made, and 0 once all are written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fixtures DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::error_code error;
  // Missing parents are made too, and a directory that already exists leaves `error` clear, so a
  // rerun gets past this.
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::fprintf(stderr, "make_fixtures: cannot make %s: %s\n", dir.c_str(), error.message().c_str());
    return 1;
  }
  SampleOptions rle;
  // A run holds at most 128 pixels, so (200 + 127) / 128 = 2: one of 128 and one of 72.
  rle.columns = 200;  // two runs a scan line
  rle.rows = 3;
  rle.compression = zud::testing::kSampleRle;
  const struct {
    const char* name;
    ByteBuilder bytes;
  } files[] = {
      {"sample.psd", zud::testing::SampleLayeredDocument()},
      {"sample_flat.psd", SampleDocument()},
      {"sample_rle.psd", SampleDocument(rle)},
      {"sample.aco", zud::testing::SampleSwatchesWithGroups()},
      {"sample.act", zud::testing::SampleColorTable()},
      {"sample.acv", zud::testing::SampleCurves()},
      {"sample.ado", zud::testing::SampleDuotone()},
  };
  for (const auto& file : files) {
    const std::string path = dir + "/" + file.name;
    // The first failure ends the loop; files written before it stay, their paths already printed.
    if (!file.bytes.writeTo(path)) {
      std::fprintf(stderr, "make_fixtures: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
