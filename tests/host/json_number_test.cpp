#include "host/views/json_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

namespace zud {
namespace {

std::string Written(double d) {
  char buf[32];
  return std::string(buf, host::WriteJsonDouble(buf, d));
}

TEST(JsonNumber, LaidOutLikePercentGWithAPointOnWholeNumbers) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {72.0, "72.0"},
      {-35.86617369630909, "-35.86617369630909"},
      {0.5, "0.5"},
      {1e-4, "0.0001"},
      {1e-5, "1e-05"},
      {123456789012345.0, "123456789012345.0"},
      {1e15, "1e+15"},
      {1.5e300, "1.5e+300"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      // Where Grisu2's digits are not those of the closest shortest form, as the documents have them.
      {185.49819946289063, "185.49819946289063"},
  };
  for (const auto& c : cases) EXPECT_EQ(Written(c.value), c.text) << c.value;
}

// The numbers come out as the JSON library wrote them before, digit for digit.
TEST(JsonNumber, TheSameAsTheJsonLibraryForAnyBitPattern) {
  std::mt19937_64 random(35);
  for (int i = 0; i < 200000; ++i) {
    const uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (!std::isfinite(d)) continue;
    ASSERT_EQ(Written(d), nlohmann::json(d).dump()) << bits;
  }
}

}  // namespace
}  // namespace zud
