#include "input/fields.h"

#include <gtest/gtest.h>

#include <functional>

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


// Reading ahead leaves the file and the count where they stood; a look-ahead
// fails like any read, a probe never sets a code.
TEST(FieldsLookAhead, ComesBackWhateverItRead) {
  struct {
    const char* what;
    ByteBuilder input;
    uint32_t remaining;
    std::function<bool(Fields&)> body;
    int result;
    uint32_t code;
    std::string dump;
    int64_t position;  // -1: not checked
  } cases[] = {
      {"a look-ahead reads a length, then the field reads it again", ByteBuilder().u32(7).u16(1), 6,
       [](Fields& f) {
         uint32_t ahead = 0;
         return f.lookAhead(kShort, [&](Fields& p) { return p.read(ahead); }) && ahead == 7 && f.remaining() == 6 &&
                f.u32("Length") == ahead;
       },
       1, 0, Lines({"F \"Length\" @0 +4 u32:7"}), 4},
      {"a look-ahead cut short fails with its code", ByteBuilder().u16(1), 2,
       [](Fields& f) {
         uint32_t ahead = 0;
         return f.lookAhead(kShort, [&](Fields& p) { return p.read(ahead); });
       },
       -1, kShort, "", -1},
      {"a probe that fails sets no code and leaves the cursor good", ByteBuilder().u16(1), 2,
       [](Fields& f) {
         bool read = true;
         f.probe(8, [&](Fields& p) {
           uint32_t v = 0;
           read = p.read(v);
         });
         return !read && f.u16("Value") == 1;
       },
       1, 0, Lines({"F \"Value\" @0 +2 u16:1"}), 2},
      {"a probe holds to its size", ByteBuilder().u32(1).u32(2), 8,
       [](Fields& f) {
         uint32_t first = 0, second = 0;
         bool secondRead = true;
         const bool back = f.probe(4, [&](Fields& p) {
           p.read(first);
           secondRead = p.read(second);
         });
         return back && first == 1 && !secondRead && f.remaining() == 8;
       },
       1, 0, "", 0},
      {"a number a few bytes ahead, and none past the file's end", ByteBuilder().zeros(2).u32(0x3842494D), 6,
       [](Fields& f) {
         uint32_t v = 0;
         return f.peekU32(2, v) == 1 && v == 0x3842494D && f.peekU32(4, v) == 0 && f.position() == 0;
       },
       1, 0, "", 0},
  };
  for (auto& c : cases) {
    uint32_t remaining = c.remaining;
    auto r = AnalyzePart(c.input, [&](PsdAnalyzer& a) {
      Fields f(a, &remaining, kFit, kShort);
      return c.body(f) ? 1 : -1;
    });
    EXPECT_EQ(r.result, c.result) << c.what;
    EXPECT_EQ(r.code, c.code) << c.what;
    EXPECT_EQ(r.dump, c.dump) << c.what;
    if (c.position >= 0) {
      EXPECT_EQ(r.position, c.position) << c.what;
    }
  }
}

// A part's cursor: its bytes come out of the container's count, or out of a
// count of its own; its failure is its own until the container takes it over.
TEST(FieldsNested, PartsOfAContainer) {
  uint32_t remaining = 8;
  auto r = AnalyzePart(ByteBuilder().u16(1).u16(2).u32(3), [&](PsdAnalyzer& a) {
    Fields f(a, 1, &remaining, kFit, kShort);
    Fields shared = f.nested(2, kFit, kShort);
    shared.node("Part", shared.level());
    shared.u16("First");
    Fields own = f.nested(3, 2, kFit, kShort);
    own.u16("Second");
    own.u16("Past its size");  // fails: its count holds 2 bytes
    shared.endLevel(shared.level());
    return shared && !own && f && f.deduct(2) && f.check(own.ok()) ? 1 : -1;
  });
  EXPECT_EQ(r.result, -1);
  EXPECT_EQ(r.code, kFit);
  EXPECT_EQ(r.dump, Lines({"N2 \"Part\"", "F \"First\" @0 +2 u16:1", "F \"Second\" @2 +2 u16:2", "E2"}));
  EXPECT_EQ(remaining, 4u) << "the shared read and the own part's size come out of the container";
}

}  // namespace
}  // namespace zud
