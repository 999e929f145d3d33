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
  const std::map<std::string, uint32_t> failing = {};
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
  EXPECT_EQ(blocks["Annotations"], 1);
}

// The editor's own annotation layout: lengths that count themselves and
// three-field lengths that cover the text. Both notes are dissected, each
// ending where the next begins, and the block ends after the second text.
TEST(DissectedBlocksCorpus, EditorAnnotationsAnalyseToTheEnd) {
  std::string path;
  for (const std::string& p : testing::CorpusFiles({".psd"}))
    if (std::filesystem::path(p).filename() == "psd-agpsd-annotations-src.psd") path = p;
  if (path.empty()) GTEST_SKIP() << "no corpus";
  const std::vector<uint8_t> bytes = testing::ReadFile(path);
  const testing::RunResult r = testing::Analyze("annotations.psd", bytes, false);
  ASSERT_NE(r.size, 0u) << "code " << r.code;
  EXPECT_EQ(r.decodeError, "");
  // The block's annotation nodes, strings, string lengths and whatever is
  // left over, up to the first line after the block.
  std::istringstream in(r.dump);
  std::string line, notes;
  bool inBlock = false;
  while (std::getline(in, line)) {
    const bool node = line.size() > 2 && line[0] == 'N';
    if (node && line.find(" \"Annotations\" @46456 +326") != std::string::npos) {
      inBlock = true;
      continue;
    }
    if (!inBlock) continue;
    if (node && line.find(" \"Annotation[") == std::string::npos) break;
    if (line.find(" @4678") != std::string::npos) break;  // past the block's end at 46782
    if (node || line.find("F \"String\"") == 0 || line.find("F \"Padding\"") == 0 ||
        line.find("F \"Unkown data\"") == 0 || line.find("F \"Length(length of the next field)\"") == 0)
      notes += (node ? "N" + line.substr(line.find(' ')) : line) + "\n";
  }
  EXPECT_TRUE(inBlock);
  EXPECT_EQ(notes,
            "N \"Annotation[1])\" @46476 +182\n"
            "F \"Length(length of the next field)\" @46572 +4 u32:82\n"
            "F \"String\" @46576 +82\n"
            "N \"Annotation[2])\" @46658 +124\n"
            "F \"Length(length of the next field)\" @46758 +4 u32:20\n"
            "F \"String\" @46762 +20\n");
}

}  // namespace
}  // namespace zud
