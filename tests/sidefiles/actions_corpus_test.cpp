// The actions files of the shared corpus, when it is present: each runs to
// the end of the file without a descriptor rolled back and shows the counts of
// actions and commands that the manifest names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "psd/descriptors/descriptor_parser.h"
#include "sidefiles/actions_file.h"
#include "tests/support/harness.h"

namespace zud {
namespace {

// The end of the item that reaches furthest into the file.
uint64_t FurthestEnd(const std::string& dump) {
  uint64_t end = 0;
  const std::regex at(R"( @(\d+) \+(\d+))");
  for (auto m = std::sregex_iterator(dump.begin(), dump.end(), at); m != std::sregex_iterator(); ++m)
    end = std::max<uint64_t>(end, std::stoull((*m)[1]) + std::stoull((*m)[2]));
  return end;
}

int CountLines(const std::string& dump, const std::string& part) {
  std::istringstream in(dump);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) n += line.find(part) != std::string::npos;
  return n;
}

// The manifest's "N action(s), M commands" for `file`; false when it names none.
bool ManifestCounts(const std::string& manifest, const std::string& file, int* actions, int* commands) {
  const size_t at = manifest.find("\"file\": \"" + file + "\"");
  if (at == std::string::npos) return false;
  const size_t end = manifest.find('}', at);
  std::smatch m;
  const std::string entry = manifest.substr(at, end - at);
  if (!std::regex_search(entry, m, std::regex(R"((\d+) action\(s\), (\d+) commands)"))) return false;
  *actions = std::stoi(m[1]);
  *commands = std::stoi(m[2]);
  return true;
}

TEST(CorpusActions, EveryFileRunsToItsEnd) {
  const std::vector<std::string> files = testing::CorpusFiles({".atn"});
  if (files.empty()) GTEST_SKIP() << "no corpus";
  const std::vector<uint8_t> manifestBytes =
      testing::ReadFile((std::filesystem::path(files.front()).parent_path() / "manifest.json").string());
  const std::string manifest(manifestBytes.begin(), manifestBytes.end());
  for (const std::string& path : files) {
    const std::string name = std::filesystem::path(path).filename().string();
    const std::vector<uint8_t> bytes = testing::ReadFile(path);
    testing::RunResult r = testing::Analyze(name, bytes, false);
    ASSERT_GT(r.size, 0u) << name << ": code " << r.code;
    ASSERT_EQ(r.decodeError, "") << name;
    const int actions = CountLines(r.dump, "\"Action set[");
    const int commands = CountLines(r.dump, "\"Item[");
    int wantActions = 0, wantCommands = 0;
    ASSERT_TRUE(ManifestCounts(manifest, name, &wantActions, &wantCommands)) << name;
    // Every descriptor is read: none is rolled back to the guard's field, so the counts are the file's.
    EXPECT_EQ(CountLines(r.dump, kDescriptorSkippedNote), 0) << name;
    EXPECT_EQ(actions, wantActions) << name;
    EXPECT_EQ(commands, wantCommands) << name;
    EXPECT_EQ(FurthestEnd(r.dump), bytes.size()) << name << ": read to the file's end";
  }
}

}  // namespace
}  // namespace zud
