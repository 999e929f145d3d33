// Damaged copies of every corpus file: cut at every 64th of its length, and
// with bytes flipped at fixed places. Each must run to an end of its own: data
// that decodes and holds together as a tree over the damaged file, or a failure
// with a code and a message. (The sanitizer build turns a read outside a buffer
// or a leak on the way into a failure of this test.)
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "record_reader/record_decoder.h"
#include "record_reader/record_shape.h"
#include "plugin/zud_api.h"
#include "tests/support/harness.h"

namespace zud {
namespace {

using testing::Analyze;
using testing::RunResult;

// What is wrong with the result of one damaged file, or an empty text.
std::string Problem(const std::string& name, const std::vector<uint8_t>& bytes) {
  const RunResult r = Analyze(name, bytes, /*wantReport=*/true);
  if (r.size == 0) {
    if (r.domain == ErrorDomain::Psd && r.code == 0) return "failed without a code";
    char message[4096] = {};
    ZUD_GetLastErrMsg(message);
    if (std::strlen(message) == 0) return "failed without a message";
    return "";
  }
  std::vector<decode::Item> items;
  std::string error;
  if (!decode::Decode(r.data.data(), r.data.size(), items, error)) return "malformed data: " + error;
  return decode::ShapeProblem(items, bytes.size());
}

struct Tally {
  int runs = 0;
  int problems = 0;
};

void Expect(Tally& t, const std::string& name, const std::vector<uint8_t>& bytes, const std::string& what) {
  ++t.runs;
  const std::string p = Problem(name, bytes);
  if (!p.empty()) {
    ++t.problems;
    ADD_FAILURE() << name << " " << what << ": " << p;
  }
}

TEST(Sweep, EveryCorpusFileCutAtEverySixtyFourth) {
  const std::vector<std::string> files = testing::CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  testing::WarningCounter warnings;
  Tally t;
  for (const auto& path : files) {
    const std::vector<uint8_t> bytes = testing::ReadFile(path);
    const std::string name = std::filesystem::path(path).filename().string();
    for (size_t k = 1; k < 64 && t.problems < 20; ++k) {
      const size_t cut = bytes.size() * k / 64;
      if (cut == 0) continue;
      Expect(t, name, std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut), "cut at " + std::to_string(cut));
    }
  }
  std::printf("%d cut files analysed\n", t.runs);
}

TEST(Sweep, EveryCorpusFileWithBytesFlipped) {
  const std::vector<std::string> files = testing::CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  testing::WarningCounter warnings;
  Tally t;
  // Places where lengths, counts and versions stand in small files, and a
  // spread over the rest of each file; each byte in turn set to all ones and
  // inverted.
  const size_t fixed[] = {0, 1, 4, 5, 12, 13, 14, 22, 26, 27, 28, 29, 30, 33, 37, 40, 45, 50, 61, 100};
  for (const auto& path : files) {
    const std::vector<uint8_t> bytes = testing::ReadFile(path);
    const std::string name = std::filesystem::path(path).filename().string();
    std::vector<size_t> places(std::begin(fixed), std::end(fixed));
    for (size_t k = 1; k < 16; ++k) places.push_back(bytes.size() * k / 16);
    for (size_t at : places) {
      if (at >= bytes.size() || t.problems >= 20) continue;
      for (const uint8_t mask : {uint8_t{0xFF}, uint8_t{0x00}}) {
        std::vector<uint8_t> damaged = bytes;
        damaged[at] = mask ? 0xFF : static_cast<uint8_t>(~bytes[at]);
        if (damaged == bytes) continue;
        Expect(t, name, damaged, "with byte " + std::to_string(at) + " changed");
      }
    }
  }
  std::printf("%d damaged files analysed\n", t.runs);
}

}  // namespace
}  // namespace zud
