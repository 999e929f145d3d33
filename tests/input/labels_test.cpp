#include "input/labels.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>

namespace zud {
namespace {

// Each label must read exactly as printf's "%s%" PRId64 "%s" would make it, cut included.
TEST(NumberedLabel, ReadsLikePrintf) {
  const struct {
    const char* prefix;
    int64_t number;
    const char* suffix;
  } cases[] = {
      {"Key[", 1, "]"},       {"Key[", 0, "]"},          {"item Type[", 12345, "]"},
      {"Double[", -7, "]"},   {"X", INT64_MIN, ""},       {"X", INT64_MAX, "]"},
      {"", 42, ""},           {"Channel length Info[", 2147483647, "]"},
  };
  for (const auto& c : cases) {
    for (size_t size : {size_t{1}, size_t{3}, size_t{6}, size_t{12}, size_t{40}}) {
      char expected[40], got[40];
      std::snprintf(expected, size, "%s%" PRId64 "%s", c.prefix, c.number, c.suffix);
      FormatNumberedLabel(got, size, c.prefix, c.number, c.suffix);
      EXPECT_STREQ(got, expected) << c.prefix << c.number << " in " << size;
    }
  }
  char label[32];
  EXPECT_STREQ(NumberedLabel(label, "Type[", 3), "Type[3]");
}

}  // namespace
}  // namespace zud
