// Every file of the shared corpus, when it is present, through a whole run:
// a run either fails with a code of its own, or hands over data that decodes,
// whose items lie inside the file and whose level ends close open nodes or
// nothing at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "record_reader/record_decoder.h"
#include "record_reader/record_shape.h"
#include "tests/support/harness.h"

namespace zud {
namespace {

using testing::Analyze;
using testing::RunResult;
using testing::WarningCounter;

TEST(Corpus, EveryFileRunsToAResultThatHoldsTogether) {
  const std::vector<std::string> files = testing::CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  WarningCounter warnings;
  int succeeded = 0;
  for (const auto& path : files) {
    const std::vector<uint8_t> bytes = testing::ReadFile(path);
    const std::string name = std::filesystem::path(path).filename().string();
    RunResult r = Analyze(name, bytes);
    if (r.size == 0) {
      EXPECT_FALSE(r.domain == ErrorDomain::Psd && r.code == 0) << name << ": failed without a code";
      continue;
    }
    ++succeeded;
    std::vector<decode::Item> items;
    std::string error;
    ASSERT_TRUE(decode::Decode(r.data.data(), r.data.size(), items, error)) << name << ": " << error;
    EXPECT_EQ(items.front().label, name);
    EXPECT_EQ(decode::ShapeProblem(items, bytes.size()), "") << name;
  }
  std::printf("%d of %zu corpus files analysed\n", succeeded, files.size());
}

}  // namespace
}  // namespace zud
