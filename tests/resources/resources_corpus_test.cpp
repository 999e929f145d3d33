// The image resources of every document in the sample corpus, when it is
// present: the walk must reach the section end, leaving the file exactly at
// the end of each block, or stop with a code of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "psd/resources/image_resource_block.h"
#include "tests/support/harness.h"

namespace zud {
namespace {

using testing::AnalyzePart;
using testing::PartResult;

uint32_t BigEndian32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
         static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

struct Walk {
  PartResult part;
  uint32_t length = 0;
  uint32_t blocks = 0;
  std::string misplaced;  // a block that left the file elsewhere than at its end
};

// The blocks of the section whose length field stands at `at`, one call each.
Walk WalkSection(const std::vector<uint8_t>& bytes, size_t at) {
  Walk w;
  w.length = BigEndian32(bytes, at);
  const int64_t first = static_cast<int64_t>(at) + 4;
  w.part = AnalyzePart(bytes, [&](PsdAnalyzer& a) {
    uint32_t remaining = w.length;
    for (uint32_t index = 1; remaining > 0; ++index) {
      if (!AnalyzeImageResourceBlock(a, 2, &remaining, index)) return 0;
      ++w.blocks;
      const int64_t expected = first + (w.length - remaining);
      if (a.file->Tell() != expected && w.misplaced.empty())
        w.misplaced = "block " + std::to_string(index) + " ends at " + std::to_string(a.file->Tell()) +
                      ", not " + std::to_string(expected);
    }
    return 1;
  }, first);
  return w;
}

TEST(ResourcesCorpus, EveryDocumentWalksToTheSectionEnd) {
  const std::vector<std::string> files = testing::CorpusFiles({".psd", ".psb"});
  if (files.empty()) GTEST_SKIP() << "no corpus";
  size_t walked = 0;
  std::map<uint32_t, std::vector<std::string>> stopped;
  for (const std::string& path : files) {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    const std::vector<uint8_t> bytes = testing::ReadFile(path);
    ASSERT_GE(bytes.size(), 34u) << name;
    const size_t section = 30 + static_cast<size_t>(BigEndian32(bytes, 26));  // after the color mode data
    ASSERT_LE(section + 4, bytes.size()) << name;
    Walk w = WalkSection(bytes, section);
    EXPECT_EQ(w.part.decodeError, "") << name;
    EXPECT_EQ(w.misplaced, "") << name;
    if (w.part.result == 1) {
      ++walked;
      continue;
    }
    stopped[w.part.code].push_back(name);
    ADD_FAILURE() << name << " stops with code " << w.part.code << " after " << w.blocks << " blocks";
  }
  std::printf("%zu documents walked to the section end\n", walked);
  for (const auto& s : stopped)
    for (const std::string& name : s.second) std::printf("code %u: %s\n", s.first, name.c_str());
}

}  // namespace
}  // namespace zud
