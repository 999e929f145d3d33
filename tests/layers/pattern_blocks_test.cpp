/*
 * Builds "shpa" and "Patt" blocks byte by byte and checks what walking them returns, which code a
 * failure sets and, through the case tables, what dump results. SetHead, SetPattern and Pattern
 * make the input, while the FieldRun helpers spell out the expected lines in byte order, so a
 * change on one side needs the matching change on the other. Success returns the size of the whole
 * block, its 12 header bytes included. Failure returns -1 with code 160 for "shpa", 152 for
 * "Patt", or 7 when the block sits too deep.
 */
#include "psd/layers/pattern_blocks.h"

#include <gtest/gtest.h>

#include "tests/layers/tagged_block_builder.h"

namespace zud {
namespace {

using testing::BlockCase;
using testing::ByteBuilder;
using testing::FieldRun;
using testing::HeaderLines;
using testing::KeyValue;
using testing::Lines;
using testing::TaggedBlock;

// ---- pattern sets ("shpa") ----

ByteBuilder SetHead(uint32_t patterns) { return ByteBuilder().str("8BIMPtrn").u32(patterns).u8(1).zeros(3); }
// Size is 4 for the signature, 1 plus the name, 4 plus 2 per UTF-16 unit, and 1 plus the ID.
// "Dots", u"Do" and "id1" give 4 + 5 + 8 + 4 = 21 bytes; three empty strings give 10.
ByteBuilder SetPattern(const std::string& name, const std::u16string& unicodeName, const std::string& id) {
  return ByteBuilder().str("8BIM").pascal(name).unicode(unicodeName).pascal(id);
}

// `length` is the value of the block's length field, so it is 12 less than the size the walk
// returns.
std::string SetsDump(uint32_t length, const FieldRun& r) {
  return Lines(HeaderLines(5, "Pattern data", 0, "shpa", length, r.lines()));
}

// Offset 12 is the first byte after the block's signature, key and length. Version 0 is expected
// with a text, version 1 without one.
FieldRun SetsHead(uint32_t version, uint32_t sets) {
  FieldRun r(12);
  r.field("Version", 4, "u32:" + std::to_string(version) + (version == 0 ? " =\"For Photoshop 6.0\"" : ""));
  r.field("Count(Number of sets)", 4, "u32:" + std::to_string(sets));
  return r;
}

// Covers the 16 bytes of SetHead but leaves level 6 open: the caller adds the patterns and then
// end(6).
void SetHeadLines(FieldRun& r, int number, uint32_t patterns) {
  r.label(6, "Pattern set[" + std::to_string(number) + "]").field("Signature", 4, KeyValue("8BIM", true));
  r.field("Key", 4, KeyValue("Ptrn", true)).field("Pattern count", 4, "u32:" + std::to_string(patterns));
  r.field("Copy on sheet duplication", 1, "u8:1").field("Padding", 3);
}

TEST(PatternSetsBlock, MainPaths) {
  FieldRun none = SetsHead(0, 0);

  FieldRun empty = SetsHead(0, 1);
  SetHeadLines(empty, 1, 0);
  empty.end(6);

  FieldRun two = SetsHead(1, 1);
  SetHeadLines(two, 1, 2);
  two.label(7, "Pattern[1]").field("Signature", 4, KeyValue("8BIM", true)).field("Name", 5, "\"Dots\"");
  two.field("Unicode name of the pattern", 8, "\"Do\"").field("Unique ID", 4, "\"id1\"").end(7);
  // An empty unicode name gets no line of its own, yet its 4-byte count is still in the data.
  // Without skip(4) the unique ID would be expected 4 bytes too early.
  two.label(7, "Pattern[2]").field("Signature", 4, KeyValue("8BIM", true)).field("Name", 1).skip(4);
  two.field("Unique ID", 1).end(7).end(6).field("Unkown data", 2);

  // The count is shown unsigned but yields no sets, so the 16 bytes of the set header behind it
  // are expected as unknown data, with no label and no level end.
  FieldRun topBit = SetsHead(0, 0x80000000u);
  topBit.field("Unkown data", 16);

  // The two numbers in a row are the expected return value and error code. The third row's size is
  // the 12-byte header, version and count (8), set header (16), patterns of 21 and 10 bytes, and 2
  // spare bytes: 69 in all.
  BlockCase cases[] = {
      {"length 8 with no sets", TaggedBlock("shpa", ByteBuilder().u32(0).u32(0)), 20, 0, SetsDump(8, none)},
      {"a set without patterns", TaggedBlock("shpa", ByteBuilder().u32(0).u32(1).append(SetHead(0))), 36, 0,
       SetsDump(24, empty)},
      {"a set of two patterns and 2 bytes more",
       TaggedBlock("shpa", ByteBuilder().u32(1).u32(1).append(SetHead(2)).append(SetPattern("Dots", u"Do", "id1"))
                               .append(SetPattern("", u"", "")).zeros(2)),
       12 + 8 + 16 + 21 + 10 + 2, 0, SetsDump(8 + 16 + 21 + 10 + 2, two)},
      {"a set count with the top bit set: no sets",
       TaggedBlock("shpa", ByteBuilder().u32(0).u32(0x80000000u).append(SetHead(0))), 36, 0, SetsDump(24, topBit)},
      {"length 0", TaggedBlock("shpa", ByteBuilder()), 12, 0, Lines(HeaderLines(5, "Pattern data", 0, "shpa", 0))},
  };
  testing::RunBlockCases(cases);
}

TEST(PatternSetsBlock, Failures) {
  // Each row runs out of bytes at a different field. Length 7 is one short of version and count,
  // and the second set header has 15 of its 16 bytes. With a pattern count of 0x7FFFFFFF the very
  // first pattern already has no data, so the walk must stop there.
  struct {
    const char* what;
    ByteBuilder data;
  } cases[] = {
      {"length 7", ByteBuilder().zeros(7)},
      {"a set header beyond the block", testing::WithoutLast(ByteBuilder().u32(0).u32(1).append(SetHead(0)), 1)},
      {"a second set header beyond the block", ByteBuilder().u32(0).u32(2).append(SetHead(0)).zeros(15)},
      {"a pattern's signature beyond the block", ByteBuilder().u32(0).u32(1).append(SetHead(1)).zeros(3)},
      {"a pattern's unicode name beyond the block",
       ByteBuilder().u32(0).u32(1).append(SetHead(1)).str("8BIM").pascal("a").u32(2).u16('x')},
      {"a pattern's unique ID beyond the block",
       ByteBuilder().u32(0).u32(1).append(SetHead(1)).str("8BIM").pascal("a").u32(0).u8(4).str("ab")},
      {"a pattern count far beyond the block", ByteBuilder().u32(0).u32(1).append(SetHead(0x7FFFFFFF))},
  };
  for (auto& c : cases) {
    testing::Walk w = testing::WalkRecord(TaggedBlock("shpa", c.data));
    EXPECT_EQ(w.part.result, -1) << c.what;
    EXPECT_EQ(w.part.code, 160u) << c.what;
  }
}

// ---- patterns ("Patt") ----

// A pattern: its length, version 1, the image mode, the point, the two names and `data` bytes.
ByteBuilder Pattern(uint32_t mode, const std::u16string& name, const std::string& id, size_t data) {
  ByteBuilder p;
  p.u32(1).u32(mode).u16(8).u16(9).unicode(name).pascal(id).fill(data, 0x11);
  // The length field leaves out its own 4 bytes, which is why the body is built first and then
  // measured. Empty names and no data give 12 + 4 + 1 = 17, so the pattern takes 21 bytes.
  return ByteBuilder().u32(static_cast<uint32_t>(p.size())).append(p);
}

std::string PatternsDump(uint32_t length, const FieldRun& r) {
  return Lines(HeaderLines(5, "Patterns", 0, "Patt", length, r.lines()));
}

// A pattern's node and its fields up to the point.
void PatternHead(FieldRun& r, int number, uint32_t patternLength, uint32_t mode, const char* modeName) {
  // The node also spans the length field, hence the 4 extra bytes.
  r.node(6, "Pattern[" + std::to_string(number) + "]", patternLength + 4);
  r.field("Length(length of this pattern", 4, "u32:" + std::to_string(patternLength));
  r.field("Version", 4, "u32:1 =\"For Photoshop 6.0\"");
  r.field("Image mode", 4, "u32:" + std::to_string(mode) + " =\"" + modeName + "\"");
  r.field("Point", 4, "u16:8 =\"Vertical\" u16:9 =\"Horizontal\"");
}

TEST(PatternsBlock, MainPaths) {
  // Four bytes are too few for a pattern here: no node opens, and they are shown after a level
  // end.
  FieldRun four(12);
  four.end(6).field("Unkown", 4);

  FieldRun seventeen(12);
  PatternHead(seventeen, 1, 17, 3, "RGB");
  seventeen.skip(4).field("Unique ID", 1).end(6).field("Padding", 3);

  // Writers pad each pattern to 4 bytes: the pad after the first pattern is
  // stepped over, the last one's shows at the block's end.
  FieldRun modes(12);
  // Length 43 plus its own 4 bytes is 47, so one pad byte brings the next pattern to a multiple of
  // 4. Image mode 2 also expects another name for the data field than mode 3.
  PatternHead(modes, 1, 12 + 8 + 3 + 20, 2, "Indexed");
  modes.field("unicode string", 8, "\"Ab\"").field("Unique ID", 3, "\"id\"").field("Index colorTabel & Data", 20);
  modes.field("Padding", 1);
  PatternHead(modes, 2, 12 + 4 + 1 + 6, 3, "RGB");
  modes.skip(4).field("Unique ID", 1).field("Data", 6);

  FieldRun padded(12);
  PatternHead(padded, 1, 17, 3, "RGB");
  padded.skip(4).field("Unique ID", 1).field("Padding", 3);
  PatternHead(padded, 2, 12 + 4 + 1 + 6, 3, "RGB");
  // The level end comes before the last pad because no further pattern follows; the pad between
  // two patterns has none. In `modes` the block stops right after its last pattern, so neither
  // line appears.
  padded.skip(4).field("Unique ID", 1).field("Data", 6).end(6).field("Padding", 1);

  // A pattern whose length is a multiple of 4 has no pad after it.
  FieldRun whole(12);
  // 12 + 4 + 1 + 3 data bytes make length 20, and 24 with the length field, so the second pattern
  // starts at once.
  PatternHead(whole, 1, 20, 3, "RGB");
  whole.skip(4).field("Unique ID", 1).field("Data", 3);
  PatternHead(whole, 2, 17, 3, "RGB");
  whole.skip(4).field("Unique ID", 1).end(6).field("Padding", 3);

  BlockCase cases[] = {
      {"length 4: no pattern", TaggedBlock("Patt", ByteBuilder().u32(0)), 16, 0, PatternsDump(4, four)},
      {"a pattern of length 17 with empty names, then 3 bytes",
       TaggedBlock("Patt", ByteBuilder().append(Pattern(3, u"", "", 0)).zeros(3)), 12 + 21 + 3, 0,
       PatternsDump(24, seventeen)},
      {"image modes 2 and 3",
       TaggedBlock("Patt", ByteBuilder().append(Pattern(2, u"Ab", "id", 20)).zeros(1).append(Pattern(3, u"", "", 6))),
       12 + 47 + 1 + 27, 0, PatternsDump(47 + 1 + 27, modes)},
      {"two patterns, each padded to 4 bytes",
       TaggedBlock("Patt", ByteBuilder().append(Pattern(3, u"", "", 0)).zeros(3).append(Pattern(3, u"", "", 6)).zeros(1)),
       12 + 24 + 28, 0, PatternsDump(24 + 28, padded)},
      {"a pattern of length 20, then a padded last pattern",
       TaggedBlock("Patt", ByteBuilder().append(Pattern(3, u"", "", 3)).append(Pattern(3, u"", "", 0)).zeros(3)),
       12 + 24 + 24, 0, PatternsDump(24 + 24, whole)},
      {"length 0", TaggedBlock("Patt", ByteBuilder()), 12, 0, Lines(HeaderLines(5, "Patterns", 0, "Patt", 0))},
  };
  testing::RunBlockCases(cases);
}

TEST(PatternsBlock, Failures) {
  FieldRun twelve(12);
  twelve.node(6, "Pattern[1]", 16).field("Length(length of this pattern", 4, "u32:12");
  twelve.field("Version", 4, "u32:1 =\"For Photoshop 6.0\"").field("Image mode", 4, "u32:3 =\"RGB\"");
  twelve.field("Point", 4, "u16:8 =\"Vertical\" u16:9 =\"Horizontal\"");

  // A second pattern whose length runs past the block: no node for it.
  const ByteBuilder longer = ByteBuilder().append(Pattern(3, u"", "", 0)).zeros(3).u32(30).zeros(4);
  FieldRun first(12);
  PatternHead(first, 1, 17, 3, "RGB");
  first.skip(4).field("Unique ID", 1).field("Padding", 3);

  // The ID claims one character, but its length byte is already the 17th and last byte of the
  // pattern. The 'x' lies inside the block and outside the pattern, so this pins the pattern's own
  // length as the limit.
  FieldRun idBeyond(12);
  PatternHead(idBeyond, 1, 17, 3, "RGB");

  // The node and its length line are written before the length is refused, so both stay in the
  // dump.
  FieldRun eight(12);
  eight.node(6, "Pattern[1]", 12).field("Length(length of this pattern", 4, "u32:8");

  BlockCase cases[] = {
      {"a pattern of length 12 has no room for its unicode name",
       TaggedBlock("Patt", ByteBuilder().u32(12).u32(1).u32(3).u16(8).u16(9)), -1, 152, PatternsDump(16, twelve)},
      {"a pattern longer than what is left", TaggedBlock("Patt", longer), -1, 152,
       PatternsDump(static_cast<uint32_t>(longer.size()), first)},
      {"a pattern shorter than 12", TaggedBlock("Patt", ByteBuilder().u32(8).zeros(8)), -1, 152,
       PatternsDump(12, eight)},
      {"a unique ID beyond the pattern",
       TaggedBlock("Patt", ByteBuilder().u32(17).u32(1).u32(3).u16(8).u16(9).u32(0).u8(1).u8('x')), -1, 152,
       PatternsDump(22, idBeyond)},
  };
  testing::RunBlockCases(cases);
}

// "shpa" nests sets and patterns two levels below itself and "Patt" nests one, so "shpa" stops one
// level sooner. The limit holds even for this "shpa" block without sets, where no deeper label
// would be written.
TEST(PatternBlocks, LevelLimits) {
  struct {
    ByteBuilder block;
    int deepest;
  } cases[] = {
      {TaggedBlock("shpa", ByteBuilder().u32(0).u32(0)), 11},
      {TaggedBlock("Patt", ByteBuilder().append(Pattern(3, u"", "", 0))), 12},
  };
  for (auto& c : cases) {
    const uint32_t size = static_cast<uint32_t>(c.block.size());
    EXPECT_EQ(testing::WalkRecord(c.block, size, c.deepest).part.result, static_cast<int>(size));
    testing::Walk w = testing::WalkRecord(c.block, size, c.deepest + 1);
    EXPECT_EQ(w.part.result, -1);
    EXPECT_EQ(w.part.code, 7u);
  }
}

}  // namespace
}  // namespace zud
