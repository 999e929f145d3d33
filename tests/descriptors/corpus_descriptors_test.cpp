// The descriptor blocks of the real documents in the shared corpus, when it
// is present: fill layers, layer effects, gradients and text layers are
// dissected without a rollback.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "psd/descriptors/descriptor_parser.h"
#include "tests/support/harness.h"

namespace zud {
namespace {

struct BlockCounts {
  int blocks = 0;
  int descriptors = 0;  // "Descriptor" nodes that were read to their end
  int rollbacks = 0;    // fields that replace a block's data
};

const char* const kBlockNames[] = {"Solid Color Sheet setting", "Pattern Fill setting", "Gradient Fill Setting",
                                   "Object Based Effects Layer Info", "Type Tool Object setting",
                                   "Gradient setteings"};

// Counts per block name over the dump of one run.
void CountBlocks(const std::string& dump, std::map<std::string, BlockCounts>& counts) {
  std::istringstream in(dump);
  std::string line, block;
  int blockLevel = 0;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] == 'N') {
      const int level = std::stoi(line.substr(1));
      if (!block.empty() && level <= blockLevel) block.clear();
      for (const char* name : kBlockNames) {
        if (line.find(" \"" + std::string(name) + "\" @") != std::string::npos) {
          block = name;
          blockLevel = level;
          ++counts[block].blocks;
        }
      }
      if (!block.empty() && line.find(" \"Descriptor\"") != std::string::npos) ++counts[block].descriptors;
    } else if (!block.empty() && line.find(kDescriptorSkippedNote) != std::string::npos) {
      ++counts[block].rollbacks;
    }
  }
}

TEST(CorpusDescriptors, FillLayersEffectsGradientsAndTextLayersAreDissected) {
  const std::vector<std::string> files = testing::CorpusFiles({".psd", ".psb"});
  if (files.empty()) GTEST_SKIP() << "no corpus";
  testing::WarningCounter warnings;
  std::map<std::string, BlockCounts> total;
  for (const std::string& path : files) {
    const std::string name = std::filesystem::path(path).filename().string();
    testing::RunResult r = testing::Analyze(name, testing::ReadFile(path), false);
    std::map<std::string, BlockCounts> counts;
    CountBlocks(r.dump, counts);
    for (const auto& [block, c] : counts) {
      EXPECT_EQ(c.rollbacks, 0) << name << ": " << block;
      total[block].blocks += c.blocks;
      total[block].descriptors += c.descriptors;
      total[block].rollbacks += c.rollbacks;
    }
  }
  for (const char* block : {"Solid Color Sheet setting", "Gradient Fill Setting", "Object Based Effects Layer Info"}) {
    EXPECT_GT(total[block].blocks, 0) << block;
    EXPECT_EQ(total[block].descriptors, total[block].blocks) << block << ": one descriptor read per block";
  }
  // A text layer holds its text descriptor and its warp descriptor.
  EXPECT_GT(total["Type Tool Object setting"].blocks, 0);
  EXPECT_EQ(total["Type Tool Object setting"].descriptors, 2 * total["Type Tool Object setting"].blocks);
  for (const auto& [block, c] : total)
    std::printf("%s: %d blocks, %d descriptors read, %d rollbacks\n", block.c_str(), c.blocks, c.descriptors,
                c.rollbacks);
}

}  // namespace
}  // namespace zud
