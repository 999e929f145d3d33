/*
 * Checks how an "lrFX" block is read: each test builds the bytes, walks them as a record and
 * compares the result and the error code, and in most tables the dump too. One set of helpers
 * writes the records and another the dump lines expected for the same values, so a change to a
 * record's bytes needs the same change in its lines. EntryLines opens an entry's node, and in a
 * complete block the test closes the levels itself with end(6), once per entry and once for the
 * block.
 */
#include "psd/layers/effects_block.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "tests/layers/tagged_block_builder.h"

namespace zud {
namespace {

using testing::BlockCase;
using testing::ByteBuilder;
using testing::Concat;
using testing::FieldRun;
using testing::HeaderLines;
using testing::KeyValue;
using testing::Lines;
using testing::TaggedBlock;
using L = std::vector<std::string>;

// ---- the bytes ----

ByteBuilder Color(uint32_t space, uint32_t c1, uint32_t c2, uint32_t c3) {
  // Takes 10 bytes. The space is among them but not in the expected lines, which name just the
  // four values after it.
  return ByteBuilder().u16(space).u16(c1).u16(c2).u16(c3).u16(0);
}
// Takes 4 + 1 + 2 = 7 bytes, the least that "cmnS" accepts: Failures has 6 refused with code 129.
ByteBuilder CommonState() { return ByteBuilder().u32(0).u8(1).u16(0); }
// Takes 5 * 4 + 10 + 8 + 3 = 41 bytes and serves both shadow effects, "dsdw" and "isdw".
ByteBuilder Shadow() {
  return ByteBuilder().u32(2).u32(5).u32(75).u32(120).u32(6).append(Color(0, 10, 20, 30)).str("8BIMmul ").u8(1).u8(0).u8(191);
}
ByteBuilder Glow() { return ByteBuilder().u32(0).u32(8).u32(50).append(Color(0, 1, 2, 3)).str("8BIMscrn").u8(1).u8(128); }
// Takes 4 * 4 + 2 * 8 + 2 * 10 + 6 = 58 bytes. Both blend modes come before both colors, highlight
// ahead of shadow in each pair.
ByteBuilder Bevel() {
  return ByteBuilder().u32(0).u32(120).u32(3).u32(4).str("8BIMscrn").str("8BIMmul ").append(Color(0, 9, 9, 9))
      .append(Color(0, 0, 0, 0)).u8(1).u8(191).u8(128).u8(1).u8(1).u8(0);
}

// An entry: "8BIM", the effect signature, the size and the record.
ByteBuilder Entry(const std::string& effect, const ByteBuilder& record) {
  return ByteBuilder().str("8BIM").str(effect).u32(static_cast<uint32_t>(record.size())).append(record);
}
// The stored size is independent of the record, so a test can claim 12 bytes over a common state
// of 7.
ByteBuilder EntryWithSize(const std::string& effect, uint32_t size, const ByteBuilder& record) {
  return ByteBuilder().str("8BIM").str(effect).u32(size).append(record);
}

// An "lrFX" block of version 0 with `count` and the entries, then `tail` zero bytes.
ByteBuilder Effects(uint32_t count, std::initializer_list<ByteBuilder> entries, size_t tail = 0) {
  ByteBuilder data;
  // The count is written as given, not taken from the entries, so a test can promise 2 entries and
  // supply 1.
  data.u16(0).u16(count);
  for (const ByteBuilder& e : entries) data.append(e);
  return TaggedBlock("lrFX", data.zeros(tail));
}

// ---- the lines ----

const std::string kColor = "u16:10 =\"Color[1]\" u16:20 =\"Color[2]\" u16:30 =\"Color[3]\" u16:0 =\"Color[4]\"";
std::string Blend(const char* key) { return KeyValue("8BIM", false) + " " + KeyValue(key, false); }

// `length` leaves out the 12 bytes of signature, key and length. With two entries it is 4 + 19 +
// 53 = 76, while the walk takes 88.
std::string Header(uint32_t length, const L& rest) {
  return Lines(HeaderLines(5, "Effects Layer Info", 0, "lrFX", length, rest));
}

// The block's version and count, from offset 12.
FieldRun Head(uint32_t count) {
  FieldRun r(12);
  r.field("Version", 2, "u16:0").field("Effects count", 2, "u16:" + std::to_string(count));
  return r;
}

// An entry's two signatures, its node and its size.
void EntryLines(FieldRun& r, const std::string& effect, const std::string& name, uint32_t size) {
  r.field("Signature", 4, KeyValue("8BIM", true)).field("Effects signature", 4, KeyValue(effect, true));
  // The node starts after the signatures and covers the size field and the record, so a drop
  // shadow of 41 gets a node of 45. It stays open for the caller to add the record's lines and
  // end(6).
  r.node(6, name, size + 4).field("Size", 4, "u32:" + std::to_string(size));
}

void CommonStateLines(FieldRun& r) {
  r.field("Version", 4, "u32:0").field("Visible", 1, "u8:1").field("Unused", 2, "u16:0");
}

void ShadowLines(FieldRun& r) {
  r.field("Version", 4, "u32:2").field("Blur(Blur value in pixels)", 4, "u32:5");
  r.field("Intensity(Intensity as a percent)", 4, "u32:75").field("Angle(Angle in degrees)", 4, "u32:120");
  r.field("Distance(Distance in pixels)", 4, "u32:6").field("Color", 10, kColor);
  r.field("Blend mode", 8, Blend("mul ")).field("Enabled", 1, "u8:1").field("Use global angle", 1, "u8:0");
  r.field("Opacity", 1, "u8:191");
}

// ---- the cases ----

TEST(EffectsLayerInfo, MainPaths) {
  // A block without entries still closes its own level, hence one end(6); a block of length 0
  // shows neither these fields nor the end.
  FieldRun none = Head(0);
  none.end(6);

  FieldRun two = Head(2);
  EntryLines(two, "cmnS", "Effects layer common state info", 7);
  CommonStateLines(two);
  two.end(6);
  EntryLines(two, "dsdw", "Effects layer drop shawdow info", 41);
  ShadowLines(two);
  two.end(6).end(6);

  FieldRun longer = Head(1);
  EntryLines(longer, "isdw", "Effects layer inner shawdow info", 45);
  ShadowLines(longer);
  // The 45 - 41 = 4 surplus bytes belong to the entry, so they are shown before its end.
  longer.field("Unkown data", 4).end(6).end(6);

  // A size of 0 is accepted with no record fields, although a bevel of 57 bytes fails for being
  // under 58.
  FieldRun empty = Head(1);
  EntryLines(empty, "bevl", "Effects layer bevel info", 0);
  empty.end(6).end(6);

  FieldRun other = Head(1);
  EntryLines(other, "sofi", "Unkown key", 12);
  other.field("Data", 12).end(6).end(6);

  FieldRun padding = Head(1);
  EntryLines(padding, "cmnS", "Effects layer common state info", 7);
  CommonStateLines(padding);
  // Bytes left after the last counted entry are shown once the block's level has closed, so they
  // follow both ends. Here 2 bytes are named padding; in the next run 6 are unknown.
  padding.end(6).end(6).field("Padding", 2);

  FieldRun rest = Head(1);
  EntryLines(rest, "cmnS", "Effects layer common state info", 7);
  CommonStateLines(rest);
  rest.end(6).end(6).field("Unkown", 6);

  BlockCase cases[] = {
      {"length 4 and count 0: one level end", Effects(0, {}), 16, 0, Header(4, none.lines())},
      {"common state of size 7 and drop shadow of size 41",
       Effects(2, {Entry("cmnS", CommonState()), Entry("dsdw", Shadow())}), 16 + 19 + 53, 0,
       Header(4 + 19 + 53, two.lines())},
      {"an inner shadow of size 45 shows 4 bytes as unknown",
       Effects(1, {Entry("isdw", ByteBuilder().append(Shadow()).u32(0))}), 16 + 57, 0, Header(4 + 57, longer.lines())},
      {"a record of size 0: its node and size", Effects(1, {Entry("bevl", ByteBuilder())}), 16 + 12, 0,
       Header(4 + 12, empty.lines())},
      {"an effect signature outside the key table", Effects(1, {Entry("sofi", ByteBuilder().zeros(12))}), 16 + 24, 0,
       Header(4 + 24, other.lines())},
      {"2 bytes after the entries are padding", Effects(1, {Entry("cmnS", CommonState())}, 2), 16 + 19 + 2, 0,
       Header(4 + 19 + 2, padding.lines())},
      {"6 bytes after the entries are unknown", Effects(1, {Entry("cmnS", CommonState())}, 6), 16 + 19 + 6, 0,
       Header(4 + 19 + 6, rest.lines())},
      {"length 0: the header only", TaggedBlock("lrFX", ByteBuilder()), 12, 0, Header(0, {})},
  };
  testing::RunBlockCases(cases);
}

TEST(EffectsLayerInfo, GlowAndBevelFields) {
  FieldRun r = Head(3);
  EntryLines(r, "oglw", "Effects layer outer glow info", 32);
  r.field("Version", 4, "u32:0").field("Blur(Blur value in pixels)", 4, "u32:8");
  r.field("Intensity(Intensity as a percent)", 4, "u32:50");
  r.field("Color", 10, "u16:1 =\"Color[1]\" u16:2 =\"Color[2]\" u16:3 =\"Color[3]\" u16:0 =\"Color[4]\"");
  r.field("Blend mode", 8, Blend("scrn")).field("Enabled", 1, "u8:1").field("Opacity", 1, "u8:128").end(6);
  // Size 33 is the 32 bytes of a glow and one more, which becomes unknown data inside the entry.
  EntryLines(r, "iglw", "Effects layer inner glow info", 33);
  r.field("Version", 4, "u32:0").field("Blur(Blur value in pixels)", 4, "u32:8");
  r.field("Intensity(Intensity as a percent)", 4, "u32:50");
  r.field("Color", 10, "u16:1 =\"Color[1]\" u16:2 =\"Color[2]\" u16:3 =\"Color[3]\" u16:0 =\"Color[4]\"");
  r.field("Blend mode", 8, Blend("scrn")).field("Enabled", 1, "u8:1").field("Opacity", 1, "u8:128");
  r.field("Unkown data", 1).end(6);
  EntryLines(r, "bevl", "Effects layer bevel info", 58);
  r.field("Version", 4, "u32:0").field("Angle(Angle in degrees)", 4, "u32:120");
  r.field("strength(Depth in pixels)", 4, "u32:3").field("Blur(Blur value in pixels)", 4, "u32:4");
  r.field("Highlight blend mode", 8, Blend("scrn")).field("Shadow blend mode", 8, Blend("mul "));
  r.field("Highlight color", 10, "u16:9 =\"Color[1]\" u16:9 =\"Color[2]\" u16:9 =\"Color[3]\" u16:0 =\"Color[4]\"");
  r.field("Shadow color", 10, "u16:0 =\"Color[1]\" u16:0 =\"Color[2]\" u16:0 =\"Color[3]\" u16:0 =\"Color[4]\"");
  r.field("Bevel style", 1, "u8:1").field("Highlight opacity", 1, "u8:191").field("Shadow opacity", 1, "u8:128");
  r.field("Enabled", 1, "u8:1").field("Use global angle", 1, "u8:1").field("Inverted", 1, "u8:0").end(6).end(6);
  BlockCase cases[] = {
      {"outer glow, inner glow with one byte more, bevel",
       Effects(3, {Entry("oglw", Glow()), Entry("iglw", ByteBuilder().append(Glow()).u8(7)), Entry("bevl", Bevel())}),
       16 + 44 + 45 + 70, 0, Header(4 + 44 + 45 + 70, r.lines())},
  };
  testing::RunBlockCases(cases);
}

// A record shorter than its fixed part, or longer than the block's data, fails
// with the code of its effect; an entry without room fails with the block's.
TEST(EffectsLayerInfo, Failures) {
  // The first six rows are one byte short of the fixed part: 6 of 7, 40 of 41, 31 of 32 and 57 of
  // 58. The rows with a tail of 7 or 8 bytes lack the 12 that an entry's signatures and size need.
  struct {
    const char* what;
    ByteBuilder block;
    uint32_t code;
  } cases[] = {
      {"common state of size 6", Effects(1, {Entry("cmnS", ByteBuilder().zeros(6))}), 129},
      {"drop shadow of size 40", Effects(1, {Entry("dsdw", ByteBuilder().zeros(40))}), 130},
      {"inner shadow of size 40", Effects(1, {Entry("isdw", ByteBuilder().zeros(40))}), 131},
      {"outer glow of size 31", Effects(1, {Entry("oglw", ByteBuilder().zeros(31))}), 132},
      {"inner glow of size 31", Effects(1, {Entry("iglw", ByteBuilder().zeros(31))}), 133},
      {"bevel of size 57", Effects(1, {Entry("bevl", ByteBuilder().zeros(57))}), 134},
      {"common state larger than the block", Effects(1, {EntryWithSize("cmnS", 12, CommonState())}), 129},
      {"another effect larger than the block", Effects(1, {EntryWithSize("sofi", 9, ByteBuilder().zeros(8))}), 136},
      {"a count beyond the entries", Effects(2, {Entry("cmnS", CommonState())}, 7), 128},
      {"an entry header without room for the size", Effects(1, {}, 8), 128},
      {"length 3", TaggedBlock("lrFX", ByteBuilder().zeros(3)), 128},
  };
  for (auto& c : cases) {
    testing::Walk w = testing::WalkRecord(c.block);
    EXPECT_EQ(w.part.result, -1) << c.what;
    EXPECT_EQ(w.part.code, c.code) << c.what;
  }
}

TEST(EffectsLayerInfo, AShortRecordStopsAfterItsSize) {
  FieldRun r = Head(1);
  // The size is shown before it is found too small, so the dump keeps the entry's node and size
  // but has no record field and no level end.
  EntryLines(r, "dsdw", "Effects layer drop shawdow info", 40);
  BlockCase cases[] = {
      {"drop shadow of size 40", Effects(1, {Entry("dsdw", ByteBuilder().zeros(40))}), -1, 130,
       Header(4 + 52, r.lines())},
  };
  testing::RunBlockCases(cases);
}

// The length fits in the record, but the file ends inside the data.
TEST(EffectsLayerInfo, FileEndingInsideARecordSetsItsCode) {
  // The code changes once the effect signature is read: a file ending earlier gives the block's
  // 128, one ending inside the size already gives the effect's own. The 40 bevel bytes end within
  // the highlight color, which starts at byte 32 of the record.
  struct {
    const char* what;
    ByteBuilder data;
    uint32_t code;
  } cases[] = {
      {"inside the count", ByteBuilder().u16(0).u8(1), 128},
      {"inside an entry's signature", ByteBuilder().u16(0).u16(1).str("8BI"), 128},
      {"inside the size", ByteBuilder().u16(0).u16(1).str("8BIMdsdw").u16(0), 130},
      {"inside a bevel's colors", ByteBuilder().u16(0).u16(1).str("8BIMbevl").u32(58).zeros(40), 134},
      {"inside another effect's size", ByteBuilder().u16(0).u16(1).str("8BIMsofi").u8(0), 136},
  };
  for (auto& c : cases) {
    // The header claims 100 bytes and the walk is given 12 + 100, so the lengths agree and only
    // the end of the data stops the read.
    ByteBuilder b = testing::BlockWithLength("lrFX", 100, c.data);
    testing::Walk w = testing::WalkRecord(b, 112);
    EXPECT_EQ(w.part.result, -1) << c.what;
    EXPECT_EQ(w.part.code, c.code) << c.what;
  }
}

TEST(EffectsLayerInfo, LevelLimits) {
  ByteBuilder b = Effects(1, {Entry("cmnS", CommonState())});
  const uint32_t size = static_cast<uint32_t>(b.size());
  // An entry's node lies one level below the block's, 6 under 5 in the dumps above, so the
  // starting level must leave room for one more: 12 does, 13 fails with code 7.
  EXPECT_EQ(testing::WalkRecord(b, size, 12).part.result, static_cast<int>(size));
  testing::Walk w = testing::WalkRecord(b, size, 13);
  EXPECT_EQ(w.part.result, -1);
  EXPECT_EQ(w.part.code, 7u);
}

}  // namespace
}  // namespace zud
