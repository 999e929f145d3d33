/*
 * Checks small tagged blocks, each with a key and a short payload, by comparing the walk's return
 * value, error code and full dump with hand-written ones. Most tests fill a table of BlockCase
 * rows and pass it to RunBlockCases; the truncation and level tests call WalkRecord or WalkSection
 * themselves and look at result and code. Offsets in the expected lines count from the block's
 * signature, so the payload starts at @12. A payload that is too short returns -1 with the code of
 * its own block, and lines written before the failure stay in the dump.
 */
#include "psd/layers/plain_blocks.h"

#include <gtest/gtest.h>

#include "tests/layers/tagged_block_builder.h"

namespace zud {
namespace {

using testing::BlockCase;
using testing::TaggedBlock;
using testing::BlockWithLength;
using testing::ByteBuilder;
using testing::HeaderLines;
using testing::Lines;
using testing::WalkRecord;
using testing::WalkSection;
using L = std::vector<std::string>;

// `rest` holds the lines after the block header. Left empty, it states that the payload adds
// nothing to the dump, as for a length of 0 or a value refused before it is shown.
std::string Header(const char* name, const char* key, uint32_t length, const L& rest = {}) {
  return Lines(HeaderLines(5, name, 0, key, length, rest));
}

TEST(UnicodeNameBlock, Cases) {
  // A name takes 4 bytes for the count and 2 per character. Count 2 fills length 8 exactly, count
  // 1 uses 6 and leaves 2 as padding, and count 3 would need 10, so it fails before the name is
  // shown. Count 0 succeeds without a name line, and a length of 0 is accepted although there is
  // no count to read.
  BlockCase cases[] = {
      {"count 0 and length 4: the header only", TaggedBlock("luni", ByteBuilder().u32(0)), 16, 0,
       Header("Unicode Layer Name", "luni", 4)},
      {"length 8, count 2: no padding", TaggedBlock("luni", ByteBuilder().unicode(u"Ok")), 20, 0,
       Header("Unicode Layer Name", "luni", 8, {"F \"Unicode layer name\" @12 +8 \"Ok\""})},
      {"length 8, count 1: 2 bytes of padding", TaggedBlock("luni", ByteBuilder().unicode(u"A").zeros(2)), 20, 0,
       Header("Unicode Layer Name", "luni", 8,
              {"F \"Unicode layer name\" @12 +6 \"A\"", "F \"Unkown data(maybe padding)\" @18 +2"})},
      {"length 0", TaggedBlock("luni", ByteBuilder()), 12, 0, Header("Unicode Layer Name", "luni", 0)},
      {"characters beyond the length", TaggedBlock("luni", ByteBuilder().u32(3).u16('a').u16('b')), -1, 144,
       Header("Unicode Layer Name", "luni", 8)},
      {"no room for the count", TaggedBlock("luni", ByteBuilder().u16(0)), -1, 144,
       Header("Unicode Layer Name", "luni", 2)},
  };
  testing::RunBlockCases(cases);
}

TEST(ValueBlocks, Cases) {
  // These blocks hold one value in their first 4 bytes, and bytes past those are shown as unknown
  // data. For "knko" and "clbl" the value is a single byte followed by 3 of padding, so "clbl" of
  // length 6 splits into 1 + 3 + 2. "infx" of length 3 fails because 4 bytes are required. Values
  // are shown unsigned: 0x80000000 appears as 2147483648, and the characters "cont" as 1668247156.
  BlockCase cases[] = {
      {"lyid of length 8", TaggedBlock("lyid", ByteBuilder().u32(12).u32(0)), 20, 0,
       Header("Layer ID", "lyid", 8, {"F \"Layer ID\" @12 +4 u32:12", "F \"Unkown data\" @16 +4"})},
      {"lyid of length 2", TaggedBlock("lyid", ByteBuilder().u16(1)), -1, 145, Header("Layer ID", "lyid", 2)},
      {"lyid of length 0", TaggedBlock("lyid", ByteBuilder()), 12, 0, Header("Layer ID", "lyid", 0)},
      {"lspf", TaggedBlock("lspf", ByteBuilder().u32(0x80000000u)), 16, 0,
       Header("Protectid setteing", "lspf", 4, {"F \"Protection\" @12 +4 u32:2147483648"})},
      {"lnsr", TaggedBlock("lnsr", ByteBuilder().str("cont")), 16, 0,
       Header("Layer Name Source setting", "lnsr", 4, {"F \"Layer name ID\" @12 +4 u32:1668247156"})},
      {"ffxi", TaggedBlock("ffxi", ByteBuilder().u32(3)), 16, 0,
       Header("Foreign effect ID", "ffxi", 4, {"F \"ID\" @12 +4 u32:3"})},
      {"knko of length 4", TaggedBlock("knko", ByteBuilder().u8(1).zeros(3)), 16, 0,
       Header("Knockout setting", "knko", 4, {"F \"Knockout\" @12 +1 u8:1", "F \"Padding\" @13 +3"})},
      {"clbl with more than its value", TaggedBlock("clbl", ByteBuilder().u8(0).zeros(5)), 18, 0,
       Header("Blend clipping elements", "clbl", 6,
              {"F \"Blend clipping elements\" @12 +1 u8:0", "F \"Padding\" @13 +3", "F \"Unkown data\" @16 +2"})},
      {"infx of length 3", TaggedBlock("infx", ByteBuilder().zeros(3)), -1, 140,
       Header("Blend interior elements", "infx", 3)},
  };
  testing::RunBlockCases(cases);
}

TEST(ValueBlocks, ShortLengthFailsWithTheBlockCodeAfterTheGlobalMaskToo) {
  // The same short block as in the table above, this time through WalkSection: the code must stay
  // 145 and not turn into one of the surrounding section.
  testing::PartResult r = WalkSection(TaggedBlock("lyid", ByteBuilder().u16(1)));
  EXPECT_EQ(r.result, -1);
  EXPECT_EQ(r.code, 145u);
}

TEST(ValueBlocks, FileEndingInsideTheValueSetsTheBlockCode) {
  // The length fits in the record, but the file ends inside the value.
  testing::Walk w = WalkRecord(BlockWithLength("lyid", 4, ByteBuilder().u16(1)), 16);
  EXPECT_EQ(w.part.result, -1);
  EXPECT_EQ(w.part.code, 145u);
}

// The length fits in the record, but the file ends inside the data: the
// block's own code, whichever field is cut short.
TEST(PlainBlocks, FileEndingInsideTheDataSetsTheBlockCode) {
  // `length` is what the block declares and `data` is what is really there, less in each row.
  // "fxrp", for example, declares 16 bytes and has 12, which ends inside its second double.
  struct {
    const char* what;
    const char* key;
    uint32_t length;
    ByteBuilder data;
    uint32_t code;
  } cases[] = {
      {"luni inside the characters", "luni", 8, ByteBuilder().u32(2).u16('a'), 144},
      {"lnsr inside the value", "lnsr", 4, ByteBuilder().u16(0), 148},
      {"knko before the value", "knko", 4, ByteBuilder(), 141},
      {"lsct inside the signature", "lsct", 12, ByteBuilder().u32(1).str("8BI"), 154},
      {"brst inside a channel number", "brst", 8, ByteBuilder().u32(1).u16(0), 155},
      {"lclr inside the color", "lclr", 8, ByteBuilder().u16(1).u16(2).u16(3), 143},
      {"fxrp inside the second double", "fxrp", 16, ByteBuilder().f64(1).u32(0), 149},
      {"vmsk inside the flags", "vmsk", 8, ByteBuilder().u32(3).u16(0), 161},
      {"shmd inside an item header", "shmd", 20, ByteBuilder().u32(1).str("8BIMcu"), 159},
  };
  for (auto& c : cases) {
    ByteBuilder b = BlockWithLength(c.key, c.length, c.data);
    // Passing 12 + length makes the record exactly as large as the block claims to be. A smaller
    // size could fail on the length check, before the read this test is after.
    testing::Walk w = WalkRecord(b, 12 + c.length);
    EXPECT_EQ(w.part.result, -1) << c.what;
    EXPECT_EQ(w.part.code, c.code) << c.what;
    // The second route into the same block must report the same code.
    EXPECT_EQ(WalkSection(b, 12 + c.length).code, c.code) << c.what;
  }
}

TEST(SectionDividerBlock, Cases) {
  // The type needs 4 bytes, and the signature and blend key come as a pair that takes the length
  // to 12. Length 8 has room for the signature alone, so it fails after the type line, which stays
  // in the dump; length 3 fails with nothing shown. Type 4 is accepted but has no text. Quotes
  // inside a text are dumped as \x22, so the literals here need a doubled backslash.
  BlockCase cases[] = {
      {"length 4: the type only", TaggedBlock("lsct", ByteBuilder().u32(1)), 16, 0,
       Header("Section Divider setting", "lsct", 4, {"F \"Type\" @12 +4 u32:1 =\"open \\x22folder\\x22\""})},
      {"length 12: with signature and blend key", TaggedBlock("lsct", ByteBuilder().u32(3).str("8BIMnorm")), 24, 0,
       Header("Section Divider setting", "lsct", 12,
              {"F \"Type\" @12 +4 u32:3 =\"bounding section divider\"",
               "F \"Signature\" @16 +4 u32:943868237 =\"8BIM\"",
               "F \"Key(Blend key option)\" @20 +4 u32:1852797549 =\"norm\""})},
      {"length 16: the rest is unknown", TaggedBlock("lsct", ByteBuilder().u32(0).str("8BIMpass").u32(0)), 28, 0,
       Header("Section Divider setting", "lsct", 16,
              {"F \"Type\" @12 +4 u32:0 =\"any other type of layer\"",
               "F \"Signature\" @16 +4 u32:943868237 =\"8BIM\"",
               "F \"Key(Blend key option)\" @20 +4 u32:1885434739 =\"pass\"", "F \"Unkown data\" @24 +4"})},
      {"type 4 gets no text", TaggedBlock("lsct", ByteBuilder().u32(4)), 16, 0,
       Header("Section Divider setting", "lsct", 4, {"F \"Type\" @12 +4 u32:4"})},
      {"length 8 fails", TaggedBlock("lsct", ByteBuilder().u32(2).str("8BIM")), -1, 154,
       Header("Section Divider setting", "lsct", 8, {"F \"Type\" @12 +4 u32:2 =\"closed \\x22folder\\x22\""})},
      {"length 3 fails", TaggedBlock("lsct", ByteBuilder().zeros(3)), -1, 154, Header("Section Divider setting", "lsct", 3)},
  };
  testing::RunBlockCases(cases);
}

TEST(ChannelRestrictionsBlock, Cases) {
  // No count is stored: the number of channels is the length divided by 4, and the remainder is
  // unknown data. Length 10 gives channels at @12 and @16 and 2 bytes at @20; length 3 gives no
  // channel and still succeeds.
  BlockCase cases[] = {
      {"length 10: two channels and 2 bytes", TaggedBlock("brst", ByteBuilder().u32(0).u32(2).u16(0)), 22, 0,
       Header("Channel Blending Restrictions setting", "brst", 10,
              {"F \"Restricted channel number[1}\" @12 +4 u32:0", "F \"Restricted channel number[2}\" @16 +4 u32:2",
               "F \"Unkown data\" @20 +2"})},
      {"length 0", TaggedBlock("brst", ByteBuilder()), 12, 0, Header("Channel Blending Restrictions setting", "brst", 0)},
      {"length 3", TaggedBlock("brst", ByteBuilder().zeros(3)), 15, 0,
       Header("Channel Blending Restrictions setting", "brst", 3, {"F \"Unkown data\" @12 +3"})},
  };
  testing::RunBlockCases(cases);
}

TEST(SheetColorBlock, Cases) {
  // Four 16-bit values form one 8-byte field, each with its own text. 0xFFFF must come out as
  // 65535, not as a negative number.
  const ByteBuilder color = ByteBuilder().u16(1).u16(2).u16(3).u16(0xFFFF);
  const std::string colorLine =
      "F \"Color\" @12 +8 u16:1 =\"Color[1]\" u16:2 =\"Color[2]\" u16:3 =\"Color[3]\" u16:65535 =\"Color[4]\"";
  // A level end is expected just when bytes follow the color: length 12 has E6 and then 4 bytes at
  // @20, length 8 has neither. Length 6 could hold three values but fails with none of them shown,
  // while length 0 passes with the header alone.
  BlockCase cases[] = {
      {"length 8", TaggedBlock("lclr", color), 20, 0, Header("Sheet Color setting", "lclr", 8, {colorLine})},
      {"length 12: a level end and the rest", TaggedBlock("lclr", ByteBuilder().append(color).u32(0)), 24, 0,
       Header("Sheet Color setting", "lclr", 12, {colorLine, "E6", "F \"Unkown\" @20 +4"})},
      {"length 6", TaggedBlock("lclr", ByteBuilder().zeros(6)), -1, 143, Header("Sheet Color setting", "lclr", 6)},
      {"length 0", TaggedBlock("lclr", ByteBuilder()), 12, 0, Header("Sheet Color setting", "lclr", 0)},
  };
  testing::RunBlockCases(cases);
}

TEST(ReferencePointBlock, Cases) {
  // Both doubles share one 16-byte field. Length 8 has room for the first one, yet the block is
  // refused before anything of the point is shown. Bytes past the 16 are shown after a level end,
  // as in the sheet color block.
  BlockCase cases[] = {
      {"length 16", TaggedBlock("fxrp", ByteBuilder().f64(1.5).f64(-20)), 28, 0,
       Header("Reference point", "fxrp", 16, {"F \"Point\" @12 +16 f64:1.5 f64:-20"})},
      {"length 20: a level end and the rest", TaggedBlock("fxrp", ByteBuilder().f64(0).f64(0.25).u32(0)), 32, 0,
       Header("Reference point", "fxrp", 20, {"F \"Point\" @12 +16 f64:0 f64:0.25", "E6", "F \"Unkown\" @28 +4"})},
      {"length 8", TaggedBlock("fxrp", ByteBuilder().f64(1)), -1, 149, Header("Reference point", "fxrp", 8)},
  };
  testing::RunBlockCases(cases);
}

TEST(VectorMaskBlock, Cases) {
  // After 8 bytes of version and flags, the length alone decides the number of paths, at 26 bytes
  // each: 83 bytes make 3 paths and leave 5. Up to 256 paths get a line each, and 257 collapse
  // into one field of 26 * 257 = 6682 bytes, so the rows sit on both sides of that limit. Flags 7
  // shows three texts, 2 shows "not link" and 8 shows none.
  BlockCase cases[] = {
      {"three paths and 5 bytes", TaggedBlock("vmsk", ByteBuilder().u32(3).u32(7).zeros(26 * 3 + 5)), 12 + 8 + 83, 0,
       Header("Vector Mask setting", "vmsk", 8 + 83,
              {"F \"Version\" @12 +4 u32:3 =\"For Photoshop 6.0\"",
               "F \"Flags\" @16 +4 u32:7 !\"invert\" !\"not link\" !\"disable\"", "F \"Path[1]\" @20 +26",
               "F \"Path[2]\" @46 +26", "F \"Path[3]\" @72 +26", "F \"Unkown data\" @98 +5"})},
      {"257 paths are shown as one field", TaggedBlock("vmsk", ByteBuilder().u32(2).u32(8).zeros(26 * 257)),
       12 + 8 + 26 * 257, 0,
       Header("Vector Mask setting", "vmsk", 8 + 26 * 257,
              {"F \"Version\" @12 +4 u32:2", "F \"Flags\" @16 +4 u32:8", "F \"Paths\" @20 +6682"})},
      {"256 paths are shown one by one", TaggedBlock("vmsk", ByteBuilder().u32(3).u32(2).zeros(26 * 256)),
       12 + 8 + 26 * 256, 0, ""},
      {"length 4", TaggedBlock("vmsk", ByteBuilder().u32(3)), -1, 161, Header("Vector Mask setting", "vmsk", 4)},
  };
  // The dump of 256 paths is long: check its count of path fields separately.
  std::string& many = cases[2].dump.text;
  L lines = HeaderLines(5, "Vector Mask setting", 0, "vmsk", 8 + 26 * 256);
  lines.push_back("F \"Version\" @12 +4 u32:3 =\"For Photoshop 6.0\"");
  lines.push_back("F \"Flags\" @16 +4 u32:2 !\"not link\"");
  // Paths start at @20, after the 12-byte header and the 8 bytes of version and flags. The last
  // one starts at 20 + 26 * 255 = 6650 and ends at 6676, the size of the block.
  for (int k = 1; k <= 256; ++k)
    lines.push_back("F \"Path[" + std::to_string(k) + "]\" @" + std::to_string(20 + 26 * (k - 1)) + " +26");
  many = Lines(lines);
  testing::RunBlockCases(cases);
}

TEST(MetadataBlock, Cases) {
  // An item header is 16 bytes, and its last 4 give the length of the raw data that follows. The
  // caller appends that data, so it can supply less than the header promises.
  auto item = [](uint32_t length) {
    return ByteBuilder().str("8BIMcust").u8(1).zeros(3).u32(length);
  };
  // The lines of a first item without data, its signature at @16 after the 4-byte count. They fit
  // any row that starts with such an item.
  const L itemLines = {"N6 \"Meta data item[1]\"", "F \"Signature\" @16 +4 x32:0x3842494D =\"8BIM\"",
                       "F \"Key\" @20 +4 x32:0x63757374 =\"cust\"", "F \"Copy on sheet duplication\" @24 +1 u8:1",
                       "F \"Padding\" @25 +3", "F \"Length\" @28 +4 u32:0"};
  // An item is checked in two steps. If its 16-byte header does not fit, no node is opened, so the
  // second item with 15 bytes left is absent from the dump. If the header fits but the data does
  // not, as with length 4 and 2 bytes left, the header lines stay and the raw data line is
  // missing. A count of 0x80000001 is shown unsigned but yields no items, so the 16 bytes after it
  // are unknown data.
  BlockCase cases[] = {
      {"one item of length 0 in 20 bytes", TaggedBlock("shmd", ByteBuilder().u32(1).append(item(0))), 32, 0,
       Header("Meta Data setting", "shmd", 20,
              testing::Concat({"F \"Count(Meta data items count)\" @12 +4 u32:1"}, itemLines))},
      {"raw data and bytes after the items",
       TaggedBlock("shmd", ByteBuilder().u32(1).append(item(3)).zeros(3).zeros(2)), 37, 0,
       Header("Meta Data setting", "shmd", 25,
              {"F \"Count(Meta data items count)\" @12 +4 u32:1", "N6 \"Meta data item[1]\"",
               "F \"Signature\" @16 +4 x32:0x3842494D =\"8BIM\"", "F \"Key\" @20 +4 x32:0x63757374 =\"cust\"",
               "F \"Copy on sheet duplication\" @24 +1 u8:1", "F \"Padding\" @25 +3", "F \"Length\" @28 +4 u32:3",
               "F \"Raw data\" @32 +3", "F \"Unkown data\" @35 +2"})},
      {"a count with the top bit set: no items", TaggedBlock("shmd", ByteBuilder().u32(0x80000001u).zeros(16)), 32, 0,
       Header("Meta Data setting", "shmd", 20,
              {"F \"Count(Meta data items count)\" @12 +4 u32:2147483649", "F \"Unkown data\" @16 +16"})},
      {"an item's data beyond the length", TaggedBlock("shmd", ByteBuilder().u32(1).append(item(4)).zeros(2)), -1, 159,
       Header("Meta Data setting", "shmd", 22,
              {"F \"Count(Meta data items count)\" @12 +4 u32:1", "N6 \"Meta data item[1]\"",
               "F \"Signature\" @16 +4 x32:0x3842494D =\"8BIM\"", "F \"Key\" @20 +4 x32:0x63757374 =\"cust\"",
               "F \"Copy on sheet duplication\" @24 +1 u8:1", "F \"Padding\" @25 +3",
               "F \"Length\" @28 +4 u32:4"})},
      {"a second item header beyond the length", TaggedBlock("shmd", ByteBuilder().u32(2).append(item(0)).zeros(15)), -1,
       159,
       Header("Meta Data setting", "shmd", 35,
              testing::Concat({"F \"Count(Meta data items count)\" @12 +4 u32:2"}, itemLines))},
      {"length 3", TaggedBlock("shmd", ByteBuilder().zeros(3)), -1, 159, Header("Meta Data setting", "shmd", 3)},
  };
  testing::RunBlockCases(cases);
}

TEST(LayerDataBlock, Cases) {
  // Header() does not fit here, because the length field belongs to the nested layer info node,
  // which starts at @8 and spans 4 bytes more than the length. Node sizes follow the declared
  // length even when the data is shorter: length 9 with 4 bytes present still gives +21 and +13
  // before the walk fails with 163. "Lr16" and "Lr32" have no name of their own in the dump, yet
  // their contents are walked like those of "Layr".
  BlockCase cases[] = {
      {"length 0", TaggedBlock("Layr", ByteBuilder()), 12, 0,
       Lines({"N5 \"Layer Data\" @0 +12", "F \"Signature\" @0 +4 x32:0x3842494D =\"8BIM\"",
              "F \"Key\" @4 +4 x32:0x4C617972 =\"Layr\"", "N6 \"Layer info section\" @8 +4",
              "F \"Length(Length of layers section)\" @8 +4 u32:0"})},
      {"no layers", TaggedBlock("Layr", ByteBuilder().i16(0)), 14, 0,
       Lines({"N5 \"Layer Data\" @0 +14", "F \"Signature\" @0 +4 x32:0x3842494D =\"8BIM\"",
              "F \"Key\" @4 +4 x32:0x4C617972 =\"Layr\"", "N6 \"Layer info section\" @8 +6",
              "F \"Length(Length of layers section)\" @8 +4 u32:2", "N7 \"Layer structure\"",
              "F \"Count\" @12 +2 i16:0"})},
      {"length past the record", BlockWithLength("Layr", 9, ByteBuilder().zeros(4)), -1, 163,
       Lines({"N5 \"Layer Data\" @0 +21", "F \"Signature\" @0 +4 x32:0x3842494D =\"8BIM\"",
              "F \"Key\" @4 +4 x32:0x4C617972 =\"Layr\"", "N6 \"Layer info section\" @8 +13",
              "F \"Length(Length of layers section)\" @8 +4 u32:9"})},
      // The layers of 16- and 32-bit documents are dissected the same way.
      {"Lr16 with no layers", TaggedBlock("Lr16", ByteBuilder().i16(0)), 14, 0,
       Lines({"N5 \"Unkown key\" @0 +14", "F \"Signature\" @0 +4 x32:0x3842494D =\"8BIM\"",
              "F \"Key\" @4 +4 x32:0x4C723136 =\"Lr16\"", "N6 \"Layer info section\" @8 +6",
              "F \"Length(Length of layers section)\" @8 +4 u32:2", "N7 \"Layer structure\"",
              "F \"Count\" @12 +2 i16:0"})},
      {"Lr32 cut short", BlockWithLength("Lr32", 9, ByteBuilder().zeros(4)), -1, 163,
       Lines({"N5 \"Unkown key\" @0 +21", "F \"Signature\" @0 +4 x32:0x3842494D =\"8BIM\"",
              "F \"Key\" @4 +4 x32:0x4C723332 =\"Lr32\"", "N6 \"Layer info section\" @8 +13",
              "F \"Length(Length of layers section)\" @8 +4 u32:9"})},
  };
  testing::RunBlockCases(cases);
}

// Blocks that open a node one level deeper refuse level 13; the Layer Data
// block places the layer info's nodes two levels deeper and refuses 12.
TEST(PlainBlocks, LevelLimits) {
  // `deepest` is the last level at which the block is still accepted; one level more must give
  // code 7. The payloads are small valid ones, so depth is the only reason to fail. The limit does
  // not depend on whether the deeper level is really used: "shmd" has no items here and "lclr" no
  // bytes after its color, yet both are refused at 13.
  struct {
    const char* key;
    ByteBuilder data;
    int deepest;
  } cases[] = {
      {"luni", ByteBuilder().u32(0), 13},  {"lyid", ByteBuilder().u32(0), 13},
      {"knko", ByteBuilder().u32(0), 13},  {"lsct", ByteBuilder().u32(0), 13},
      {"brst", ByteBuilder().u32(0), 13},  {"vmsk", ByteBuilder().zeros(8), 13},
      {"levl", ByteBuilder().u32(0), 13},  {"abcd", ByteBuilder().u32(0), 13},
      {"lclr", ByteBuilder().zeros(8), 12}, {"fxrp", ByteBuilder().zeros(16), 12},
      {"shmd", ByteBuilder().u32(0), 12},  {"Layr", ByteBuilder(), 11},
  };
  for (auto& c : cases) {
    ByteBuilder b = TaggedBlock(c.key, c.data);
    const uint32_t size = static_cast<uint32_t>(b.size());
    testing::Walk w = WalkRecord(b, size, c.deepest);
    EXPECT_EQ(w.part.result, static_cast<int>(size)) << c.key;
    w = WalkRecord(b, size, c.deepest + 1);
    EXPECT_EQ(w.part.result, -1) << c.key;
    EXPECT_EQ(w.part.code, 7u) << c.key;
  }
}

}  // namespace
}  // namespace zud
