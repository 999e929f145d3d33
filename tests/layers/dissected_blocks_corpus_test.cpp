// The real documents of the shared corpus that hold effects, type tool,
// pattern and annotation blocks: each block is dissected, not shown as data.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace zud {
namespace {

const char* const kBlockNames[] = {"Effects Layer Info", "Type Tool Info", "Pattern data", "Patterns", "Annotations"};

// The name of the block whose node `line` opens, or null.
const char* BlockOf(const std::string& line) {
  for (const char* name : kBlockNames)
    if (line.size() > 3 && line[0] == 'N' && line.find(" \"" + std::string(name) + "\" @") != std::string::npos)
      return name;
  return nullptr;
}

TEST(DissectedBlocksCorpus, RealDocumentsShowTheirBlocksDissected) {
  const std::vector<std::string> files = testing::CorpusFiles({".psd"});
  if (files.empty()) GTEST_SKIP() << "no corpus";
  // Its annotation lengths count their own 4 bytes and its three-field
  // lengths the text as well: the text's length runs past the annotation.
  const std::map<std::string, uint32_t> failing = {{"psd-agpsd-annotations-src.psd", 150}};
  const uint32_t ourCodes[] = {128, 129, 130, 131, 132, 133, 134, 136, 137, 150, 152, 160};
  std::map<std::string, int> blocks;
  testing::WarningCounter warnings;
  for (const std::string& path : files) {
    const std::string name = std::filesystem::path(path).filename().string();
    testing::RunResult r = testing::Analyze(name, testing::ReadFile(path), false);
    const auto known = failing.find(name);
    if (known != failing.end()) {
      EXPECT_EQ(r.size, 0u) << name;
      EXPECT_EQ(r.code, known->second) << name;
      continue;
    }
    if (r.size == 0) {
      for (uint32_t code : ourCodes) EXPECT_NE(r.code, code) << name;
      continue;
    }
    std::istringstream in(r.dump);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    for (size_t i = 0; i < lines.size(); ++i) {
      const char* block = BlockOf(lines[i]);
      if (!block) continue;
      ++blocks[block];
      // After the signature, the key and the length: the block's own fields.
      if (i + 4 < lines.size()) {
        EXPECT_EQ(lines[i + 4].find("F \"Data\""), std::string::npos) << name << ": " << block;
      }
    }
  }
  for (const auto& b : blocks) std::printf("%s: %d\n", b.first.c_str(), b.second);
  // What the corpus holds: effects in several documents, one type tool
  // block, and the patterns block after the global layer mask info.
  EXPECT_GE(blocks["Effects Layer Info"], 40);
  EXPECT_EQ(blocks["Type Tool Info"], 1);
  EXPECT_GE(blocks["Patterns"], 40);
}

}  // namespace
}  // namespace zud
