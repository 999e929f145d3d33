#include "input/fields.h"

#include <gtest/gtest.h>

#include "input/shared_fields.h"
#include "tests/support/harness.h"

namespace zud {
namespace {

using testing::AnalyzePart;
using testing::ByteBuilder;
using testing::Lines;

constexpr uint32_t kFit = 90;
constexpr uint32_t kShort = 91;

// A Pascal string read through the field reader with `remaining` bytes of room.
// An empty string without padding fits in the last byte; the shared reader
// alone would ask for two.
TEST(FieldsPascal, RoomOfTheLastByte) {
  struct {
    const char* what;
    ByteBuilder input;
    uint32_t remaining;
    int padding;
    bool ok;
    uint32_t remainingAfter;
    std::string dump;
    uint32_t code;
  } cases[] = {
      {"empty in the last byte", ByteBuilder().u8(0), 1, kNoPadding, true, 0, Lines({"F \"Name\" @0 +1"}), 0},
      {"one character in the last byte", ByteBuilder().u8(1).str("a"), 1, kNoPadding, false, 0, "", kFit},
      {"empty and padded to even in the last byte", ByteBuilder().u8(0).u8(0), 1, kPadToEven, false, 1, "", kFit},
      {"empty with room to spare", ByteBuilder().u8(0).u8(7), 2, kNoPadding, true, 1, Lines({"F \"Name\" @0 +1"}), 0},
      {"the file ends at the last byte", ByteBuilder(), 1, kNoPadding, false, 1, "", kShort},
      {"two characters", ByteBuilder().pascal("ab"), 3, kNoPadding, true, 0, Lines({"F \"Name\" @0 +3 \"ab\""}), 0},
  };
  for (auto& c : cases) {
    uint32_t remaining = c.remaining;
    auto r = AnalyzePart(c.input, [&](PsdAnalyzer& a) {
      Fields f(a, &remaining, kFit, kShort);
      return f.pascal("Name", c.padding) ? 1 : -1;
    });
    EXPECT_EQ(r.result, c.ok ? 1 : -1) << c.what;
    EXPECT_EQ(remaining, c.remainingAfter) << c.what;
    EXPECT_EQ(r.dump, c.dump) << c.what;
    EXPECT_EQ(r.code, c.code) << c.what;
  }
}

// A field of several values: its room is checked as a whole before anything is emitted.
TEST(FieldsGroup, ValuesWithTexts) {
  uint32_t remaining = 6;
  auto r = AnalyzePart(ByteBuilder().u16(3).u32(0x6D756C20).u16(0), [&](PsdAnalyzer& a) {
    Fields f(a, &remaining, kFit, kShort);
    f.group("Pair", 6);
    f.partU16("first");
    f.keyText(f.partU32(nullptr));
    return f ? 1 : -1;
  });
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.dump, Lines({"F \"Pair\" @0 +6 u16:3 =\"first\" u32:1836411936 =\"mul \""}));
  EXPECT_EQ(remaining, 0u);

  remaining = 5;
  r = AnalyzePart(ByteBuilder().zeros(8), [&](PsdAnalyzer& a) {
    Fields f(a, &remaining, kFit, kShort);
    f.group("Pair", 6);
    f.partU16("first");
    return f ? 1 : -1;
  });
  EXPECT_EQ(r.result, -1);
  EXPECT_EQ(r.code, kFit);
  EXPECT_EQ(r.dump, "");
  EXPECT_EQ(r.position, 0);
}

}  // namespace
}  // namespace zud
