// Every file of the shared corpus, when it is present, through a whole run:
// a run either fails with a code of its own, or hands over data that decodes,
// whose items lie inside the file and whose level ends close open nodes or
// nothing at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/record_decoder.h"
#include "tests/support/harness.h"

namespace zud {
namespace {

using testing::Analyze;
using testing::RunResult;
using testing::WarningCounter;

// What is wrong with the shape of the decoded items, or an empty text.
std::string ShapeProblem(const std::vector<decode::Item>& items, uint64_t fileSize) {
  std::vector<int> open;  // levels of the nodes that are open
  for (const decode::Item& item : items) {
    const std::string where = "\"" + item.label + "\": ";
    if (item.kind == decode::Item::LevelEnd) {
      // A level end with no node open at its level or deeper closes nothing,
      // and the host passes over it: the effects, type tool and patterns
      // blocks write one where their layout asks for it.
      if (open.empty() || open.back() < item.level) continue;
      while (!open.empty() && open.back() > item.level) open.pop_back();
      if (open.empty() || open.back() != item.level) return "a level end closes no open node";
      open.pop_back();
      continue;
    }
    if (item.kind == decode::Item::Node) {
      while (!open.empty() && open.back() >= item.level) open.pop_back();
      open.push_back(item.level);
    }
    if (item.hasOffset && item.offset > fileSize) return where + "starts beyond the end of the file";
    if (item.hasOffset && item.hasSize && item.offset + item.size > fileSize)
      return where + "reaches beyond the end of the file";
  }
  return "";
}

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
    EXPECT_EQ(ShapeProblem(items, bytes.size()), "") << name;
  }
  std::printf("%d of %zu corpus files analysed\n", succeeded, files.size());
}

}  // namespace
}  // namespace zud
