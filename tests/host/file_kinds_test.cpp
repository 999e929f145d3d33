// zudhost's side-file kinds are the plug-in's: every extension the host names
// is one the plug-in analyses, and every extension the plug-in analyses has a
// row in the host.
#include "host/views/file_kinds.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "sidefiles/side_files.h"

namespace zud {
namespace host {
namespace {

TEST(FileKinds, TheHostNamesExactlyThePluginsSideFiles) {
  std::set<std::string> plugin;
  std::string ext = ".aaa";
  for (ext[1] = 'a'; ext[1] <= 'z'; ++ext[1])
    for (ext[2] = 'a'; ext[2] <= 'z'; ++ext[2])
      for (ext[3] = 'a'; ext[3] <= 'z'; ++ext[3])
        if (SideFileOf(ext.c_str())) plugin.insert(ext);
  std::set<std::string> named;
  for (const char* e : {".atn", ".aco", ".act", ".acv", ".crv", ".ado", ".psd", ".txt"})
    if (SideFileRowOf(std::string("dir.x/file") + e)) named.insert(e);
  EXPECT_EQ(named, plugin);
  // The list the host prints when it refuses a file names the same extensions.
  std::set<std::string> listed;
  std::istringstream words(SideFileExtensionList());
  for (std::string w; words >> w;) listed.insert(w);
  EXPECT_EQ(listed, plugin) << SideFileExtensionList();
}

TEST(FileKinds, ExtensionsAreFoundWhateverTheirCase) {
  const struct {
    const char* path;
    const char* name;  // null: not a side file
  } cases[] = {
      {"a/B.ACO", "swatches"}, {"curves.Crv", "curves"}, {"x.ado", "duotone options"},
      {"dir.aco/file", nullptr}, {"noext", nullptr},     {"pic.psd", nullptr},
  };
  for (const auto& c : cases) {
    const SideFileRow* row = SideFileRowOf(c.path);
    if (!c.name) {
      EXPECT_EQ(row, nullptr) << c.path;
      continue;
    }
    ASSERT_NE(row, nullptr) << c.path;
    EXPECT_STREQ(row->name, c.name) << c.path;
  }
}

}  // namespace
}  // namespace host
}  // namespace zud
