#include "input/labels.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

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
    // The inline form, which builds labels that fit itself and leaves the cut ones to the above.
    // What it returns is the label and its length; the label stays terminated.
    char small[8], large[40], expected[40];
    std::snprintf(expected, sizeof small, "%s%" PRId64 "%s", c.prefix, c.number, c.suffix);
    const Str cut = NumberedLabel(small, c.prefix, c.number, c.suffix);
    EXPECT_EQ(std::string(cut.text, cut.length), expected) << c.prefix << c.number;
    EXPECT_STREQ(small, expected);
    std::snprintf(expected, sizeof large, "%s%" PRId64 "%s", c.prefix, c.number, c.suffix);
    const Str whole = NumberedLabel(large, c.prefix, c.number, c.suffix);
    EXPECT_EQ(std::string(whole.text, whole.length), expected) << c.prefix << c.number;
    EXPECT_STREQ(large, expected);
  }
  char label[32];
  const Str type = NumberedLabel(label, "Type[", 3);
  EXPECT_EQ(std::string(type.text, type.length), "Type[3]");
}

// A 16.16 value must read as printf's "%f" of it, rounding and carries included.
TEST(FixedPointText, ReadsLikePrintf) {
  std::vector<uint32_t> values = {0, 0x00480000, 0x00480001, 0x0000FFFF, 0xFFFFFFFF, 0x12345678, 0x7FFF8000};
  for (uint32_t fraction = 0; fraction <= 0xFFFF; ++fraction) {  // every fraction, with small and large whole parts
    values.push_back(fraction);
    values.push_back(0xFFFF0000u | fraction);
  }
  for (uint32_t fixed : values) {
    char expected[64], got[32];
    std::snprintf(expected, sizeof expected, "(%f)", fixed / 65536.0);
    const Str text = FixedPointText(got, "(", fixed, ")");
    ASSERT_EQ(std::string(text.text, text.length), expected) << fixed;
    ASSERT_STREQ(got, expected) << fixed;
  }
}

}  // namespace
}  // namespace zud
