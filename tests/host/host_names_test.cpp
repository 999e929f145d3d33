// zudhost's names for image resources stand beside the plug-in's, never over
// them: every ID of the host's table is one the plug-in leaves unnamed, and
// those that real files hold most often are in it.
#include "host/views/host_names.h"

#include <gtest/gtest.h>

#include "psd/resources/resource_table.h"

namespace zud {
namespace host {
namespace {

TEST(HostNames, TheHostNamesOnlyResourcesThePluginLeavesUnnamed) {
  size_t count = 0;
  const ResourceNameRow* rows = ResourceNameTable(&count);
  ASSERT_GT(count, 0u);
  for (size_t i = 0; i < count; ++i) {
    for (uint32_t id = rows[i].first; id <= rows[i].last; ++id) {
      EXPECT_EQ(ImageResourceName(id), nullptr) << id << " is the plug-in's " << ImageResourceName(id);
      EXPECT_STREQ(HostResourceName(id), rows[i].name) << id;
    }
  }
  // Found unnamed in many real files.
  for (uint32_t id : {1058u, 1060u, 1061u, 1062u, 1072u, 1077u, 1082u, 1083u}) {
    EXPECT_EQ(ImageResourceName(id), nullptr) << id;
    EXPECT_NE(HostResourceName(id), nullptr) << id;
  }
  // Between rows, and IDs the plug-in names, the host has nothing.
  EXPECT_EQ(HostResourceName(1063), nullptr);
  EXPECT_EQ(HostResourceName(1039), nullptr);
  EXPECT_EQ(HostResourceName(5000), nullptr);
}

TEST(HostNames, ChannelsAreNamedByTheColorModeWhereTheyAreColors) {
  const struct {
    int mode, id;
    const char* name;  // "": none
  } cases[] = {
      {1, 0, "gray"},  {1, 1, ""},       {4, 0, "cyan"}, {4, 3, "black"},     {9, 0, "lightness"},
      {9, 2, "b"},     {2, 0, "index"},       {8, 0, "ink"},  {7, 2, "channel 3"}, {3, 0, ""},
      {1, -1, ""}, {0, 0, "bitmap"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " channel " << c.id);
    EXPECT_EQ(HostChannelName(c.mode, c.id), c.name);
  }
}

}  // namespace
}  // namespace host
}  // namespace zud
