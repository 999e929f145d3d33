// The actions files of the shared corpus, when it is present: each runs to
// the end of the file and shows the counts of actions and commands that the
// manifest names, unless a descriptor it cannot read ends it early (printed).
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "psd/descriptors/descriptor_parser.h"
#include "sidefiles/actions_file.h"
#include "tests/support/harness.h"

namespace zud {
namespace {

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
    const int rollbacks = CountLines(r.dump, kDescriptorSkippedNote);
    if (rollbacks == 0) {
      EXPECT_EQ(actions, wantActions) << name;
      EXPECT_EQ(commands, wantCommands) << name;
      continue;
    }
    // The guard's field covers the rest of the file and is the last item.
    EXPECT_EQ(rollbacks, 1) << name;
    const size_t last = r.dump.rfind("\nF \"Unanalyzed data\"");
    ASSERT_NE(last, std::string::npos) << name;
    std::smatch m;
    const std::string line = r.dump.substr(last + 1);
    ASSERT_TRUE(std::regex_search(line, m, std::regex(R"(@(\d+) \+(\d+))"))) << name;
    EXPECT_EQ(std::stoull(m[1]) + std::stoull(m[2]), bytes.size()) << name;
    EXPECT_EQ(line.find('\n'), line.size() - 1) << name << ": nothing follows the guard's field";
    std::printf("%s: a descriptor at %s rolled back; %d of %d actions, %d of %d commands shown\n", name.c_str(),
                m[1].str().c_str(), actions, wantActions, commands, wantCommands);
  }
}

}  // namespace
}  // namespace zud
