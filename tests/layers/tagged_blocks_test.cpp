/*
 * Runs hand-built layer blocks through two walkers, one for a layer record's extra data and one
 * for the blocks after the global layer mask info, and compares result, error code, text dump and
 * file position. The record walker stops where no further block starts and leaves the rest to its
 * caller through the remaining count; the section walker shows such a rest as a field and consumes
 * it. Other tests pin the key name table and the block header, and the last one runs a whole layer
 * and mask section in which both walkers take part.
 */
#include "psd/layers/tagged_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "psd/layers/block_header.h"
#include "psd/layers/layer_key_table.h"
#include "psd/layers/layer_mask_section.h"
#include "tests/support/layer_fixtures.h"
#include "tests/layers/tagged_block_builder.h"

namespace zud {
namespace {

using testing::AnalyzePart;
using testing::TaggedBlock;
using testing::BlockWithLength;
using testing::ByteBuilder;
using testing::HeaderLines;
using testing::Lines;
using testing::WalkRecord;
using testing::WalkSection;

// ---- the key table ----

TEST(LayerKeyTable, NamesOfKeys) {
  // Names are compared letter for letter because they become the node labels of the dumps: a block
  // with the key "long" is labelled "Integer" further down.
  struct {
    const char* key;
    const char* name;
  } cases[] = {
      {"lrFX", "Effects Layer Info"},
      {"Layr", "Layer Data"},
      {"hue ", "Adjustment layer info(Old Hue/saturation, Photoshop 4.0)"},
      {"hue2", "Adjustment layer info(New Hue/saturation, Photoshop 5.0)"},
      {"sat ", "saturation"},
      {"lum ", "luminosity"},
      {"div ", "color dodge"},
      {"mul ", "multiply"},
      {"obj ", "Reference"},
      {"UnFl", "Unit float"},
      {"UntF", "UnFl"},
      {"long", "Integer"},
      {"dsdw", "Effects layer drop shawdow info"},
      {"lspf", "Protectid setteing"},
      {"smud", "exlusion"},
      {"hue\0", "Unkown key"},  // the space is part of the key
      {"sat_", "Unkown key"},
      {"LRFX", "Unkown key"},    // keys are case-sensitive
      {"abcd", "Unkown key"},
  };
  for (const auto& c : cases) {
    char key[5] = {};
    // Exactly four bytes are copied, so the NUL that is the fourth byte of one key is kept as part
    // of it. The fifth byte of the buffer stays zero as the terminator.
    std::memcpy(key, c.key, 4);
    EXPECT_STREQ(LayerKeyName(FourChars(key)), c.name) << c.key;
  }
  // The first character lands in the top byte (l, r, F, X are 0x6C, 0x72, 0x46, 0x58), so a key
  // equals the big-endian number stored in the file.
  EXPECT_EQ(FourChars("lrFX"), 0x6C724658u);
}

// Adding a key means changing both counts here. A duplicate key would leave the set smaller than
// the table.
TEST(LayerKeyTable, HoldsEightyDistinctKeys) {
  ASSERT_EQ(kLayerKeyCount, 80u);
  std::set<uint32_t> keys;
  size_t longest = 0;
  for (size_t i = 0; i < kLayerKeyCount; ++i) {
    keys.insert(LayerKeyTable[i].key);
    longest = std::max(longest, std::strlen(LayerKeyTable[i].name));
    EXPECT_STREQ(LayerKeyName(LayerKeyTable[i].key), LayerKeyTable[i].name) << i;  // found: the table is in order
  }
  EXPECT_EQ(keys.size(), 80u);
  // The buffer size is the longest name plus its terminator, so a longer name in the table needs a
  // larger constant.
  EXPECT_EQ(longest + 1, kLayerKeyNameSize);
}

TEST(LayerKeyTable, LookupCopiesIntoABuffer) {
  char buffer[kLayerKeyNameSize];
  // Filling the buffer first makes a missing terminator visible, because the string comparison
  // would run on into the x bytes.
  std::memset(buffer, 'x', sizeof buffer);
  // The returned length leaves out the terminator: 56 for this name, 10 for the fallback name of a
  // key the table lacks.
  EXPECT_EQ(LookupLayerKey(FourChars("hue "), buffer), 56u);
  EXPECT_STREQ(buffer, "Adjustment layer info(Old Hue/saturation, Photoshop 4.0)");
  EXPECT_EQ(LookupLayerKey(FourChars("zzzz"), buffer), 10u);
  EXPECT_STREQ(buffer, "Unkown key");
  // Without a buffer the result is 0, even for a key that the table holds.
  EXPECT_EQ(LookupLayerKey(FourChars("lrFX"), nullptr), 0u);
}

// ---- the two walkers ----

// The same bytes through the walker of a layer record and through the walker
// after the global layer mask info.
struct WalkerCase {
  const char* what;
  ByteBuilder input;
  // Bytes the walker may use, which need not match the input: 19 over a 20-byte block makes the
  // length check fail, while 12 over a 2-byte file makes the read fail.
  uint32_t count;
  // inside a layer record (level 5, code 122)
  int recordResult;
  // What the record walker leaves in its caller's count. WalkSection keeps its count to itself, so
  // the section half has no such field.
  uint32_t recordRemaining;
  uint32_t recordCode;
  std::string recordDump;
  // File offset at the end of the walk; after a failure it tells how far the walker had read.
  int64_t recordPosition;
  // after the global layer mask info (level 2)
  int sectionResult;
  uint32_t sectionCode;
  std::string sectionDump;
  int64_t sectionPosition;
};

// After the 12 header bytes come a 4-byte character count and two characters of 2 bytes each, so
// the length field says 8.
const ByteBuilder kName = TaggedBlock("luni", ByteBuilder().unicode(u"ab"));  // 20 bytes
const std::string kNameField = "F \"Unicode layer name\" @12 +8 \"ab\"";
// Must stay below kName and kNameField: globals of one source file are initialized in the order
// they are written, and these lines are built from kNameField.
const std::string kNameLines5 = Lines(HeaderLines(5, "Unicode Layer Name", 0, "luni", 8, {kNameField}));
const std::string kNameLines2 = Lines(HeaderLines(2, "Unicode Layer Name", 0, "luni", 8, {kNameField}));

// A block of one byte padded to 4, then an empty block.
const ByteBuilder kPadded =
    ByteBuilder().append(TaggedBlock("zzzz", ByteBuilder().u8(1))).zeros(3).append(TaggedBlock("yyyy", ByteBuilder()));
// The first block ends at 12 + 1 = 13 and 3 pad bytes bring the second to 16. The padding is
// expected as a field of the first block, not of the second.
std::string PaddedLines(int level) {
  return Lines(testing::Concat(HeaderLines(level, "Unkown key", 0, "zzzz", 1, {"F \"Data\" @12 +1", "F \"Padding\" @13 +3"}),
                               HeaderLines(level, "Unkown key", 16, "yyyy", 0)));
}

// Pad bytes count as padding only when a block follows them. With 8BPS behind the pad, the record
// walker ends at offset 13 and leaves 11 bytes (3 pad, 4 signature, 4 zeros), and the section
// walker shows those same 11 as one field.
TEST(LayerBlockWalkers, DifferInsideARecordAndAfterTheGlobalMask) {
  // A block running past the count still has its header shown and taken off: 19 - 12 leaves 7, too
  // few for a length of 8. A file that ends inside the signature or the key fails before the count
  // is touched, so it stays 12 and nothing is dumped.
  WalkerCase cases[] = {
      {"an empty count emits nothing", ByteBuilder().zeros(8), 0,
       0, 0, 0, "", 0,
       0, 0, "", 0},
      {"one block", kName, 20,
       20, 0, 0, kNameLines5, 20,
       20, 0, kNameLines2, 20},
      {"6 bytes left after a block", ByteBuilder().append(kName).zeros(6), 26,
       20, 6, 0, kNameLines5, 20,
       26, 0, kNameLines2 + Lines({"F \"Unkown data\" @20 +6"}), 26},
      {"8 zero bytes after a block: not 8BIM", ByteBuilder().append(kName).zeros(8), 28,
       20, 8, 0, kNameLines5, 20,
       28, 0, kNameLines2 + Lines({"F \"Unkown data\" @20 +8"}), 28},
      {"a block padded to 4, then a block", kPadded, 28,
       28, 0, 0, PaddedLines(5), 28,
       28, 0, PaddedLines(2), 28},
      {"pad bytes without a block after them",
       ByteBuilder().append(TaggedBlock("zzzz", ByteBuilder().u8(1))).zeros(3).str("8BPS").zeros(4), 24,
       13, 11, 0, Lines(HeaderLines(5, "Unkown key", 0, "zzzz", 1, {"F \"Data\" @12 +1"})), 13,
       24, 0, Lines(HeaderLines(2, "Unkown key", 0, "zzzz", 1, {"F \"Data\" @12 +1", "F \"Unkown data\" @13 +11"})),
       24},
      {"another signature at once", ByteBuilder().str("8BPS").str("luni").u32(0), 12,
       0, 12, 0, "", 0,
       12, 0, Lines({"F \"Unkown data\" @0 +12"}), 12},
      {"a block running past the count", kName, 19,
       -1, 7, 144, Lines(HeaderLines(5, "Unicode Layer Name", 0, "luni", 8)), 12,
       -1, 153, Lines(HeaderLines(2, "Unicode Layer Name", 0, "luni", 8)), 12},
      {"file ends inside the signature", ByteBuilder().str("8B"), 12,
       -1, 12, 127, "", 2,
       -1, 153, "", 2},
      {"file ends inside the key", ByteBuilder().str("8BIMlu"), 12,
       -1, 12, 127, "", 6,
       -1, 153, "", 6},
  };
  for (WalkerCase& c : cases) {
    testing::Walk w = WalkRecord(c.input, c.count);
    EXPECT_EQ(w.part.result, c.recordResult) << c.what;
    EXPECT_EQ(w.remaining, c.recordRemaining) << c.what;
    EXPECT_EQ(w.part.code, c.recordCode) << c.what;
    EXPECT_EQ(w.part.dump, c.recordDump) << c.what;
    EXPECT_EQ(w.part.position, c.recordPosition) << c.what;

    // The second walk starts again at offset 0 with the full count, so nothing the record walker
    // did carries over.
    testing::PartResult s = WalkSection(c.input, c.count);
    EXPECT_EQ(s.result, c.sectionResult) << c.what;
    EXPECT_EQ(s.code, c.sectionCode) << c.what;
    EXPECT_EQ(s.dump, c.sectionDump) << c.what;
    EXPECT_EQ(s.position, c.sectionPosition) << c.what;
  }
}

// The offsets follow from the sizes: 12 + 4 puts the second block at 16, its empty data puts the
// third at 28, and the 20 bytes of that one end the walk at 48.
TEST(LayerBlockWalkers, WalkSeveralBlocksAtTheirLevel) {
  ByteBuilder b;
  b.append(TaggedBlock("lyid", ByteBuilder().u32(7))).append(TaggedBlock("levl", ByteBuilder())).append(kName);
  const std::string expected = Lines({
      "N5 \"Layer ID\" @0 +16",
      "F \"Signature\" @0 +4 x32:0x3842494D =\"8BIM\"",
      "F \"Key\" @4 +4 x32:0x6C796964 =\"lyid\"",
      "F \"Length\" @8 +4 u32:4",
      "F \"Layer ID\" @12 +4 u32:7",
      "N5 \"Adjustment layer info(Levels)\" @16 +12",
      "F \"Signature\" @16 +4 x32:0x3842494D =\"8BIM\"",
      "F \"Key\" @20 +4 x32:0x6C65766C =\"levl\"",
      "F \"Length\" @24 +4 u32:0",
      "N5 \"Unicode Layer Name\" @28 +20",
      "F \"Signature\" @28 +4 x32:0x3842494D =\"8BIM\"",
      "F \"Key\" @32 +4 x32:0x6C756E69 =\"luni\"",
      "F \"Length\" @36 +4 u32:8",
      "F \"Unicode layer name\" @40 +8 \"ab\"",
  });
  // A record's extra data goes on after the blocks: the count keeps what is left.
  b.zeros(8);
  // The count of 56 is 48 bytes of blocks and 8 zeros. The zeros carry no 8BIM signature, which is
  // what ends the walk.
  testing::Walk w = WalkRecord(b, 56);
  EXPECT_EQ(w.part.result, 48);
  EXPECT_EQ(w.remaining, 8u);
  EXPECT_EQ(w.part.dump, expected);
  EXPECT_EQ(w.part.position, 48);
}

TEST(LayerBlockWalkers, RefuseLevelsBelowThirteen) {
  // The level is refused before the first line is emitted, hence the empty dump. Code 7 comes out
  // of both walkers; the section walker does not turn it into 153.
  testing::Walk w = WalkRecord(kName, 20, 14);
  EXPECT_EQ(w.part.result, -1);
  EXPECT_EQ(w.part.code, 7u);
  EXPECT_EQ(w.part.dump, "");
  testing::PartResult s = WalkSection(kName, 20, 14);
  EXPECT_EQ(s.result, -1);
  EXPECT_EQ(s.code, 7u);
  // At 13 a block's node still fits.
  w = WalkRecord(kName, 20, 13);
  EXPECT_EQ(w.part.result, 20);
  EXPECT_EQ(w.part.dump.substr(0, 4), "N13 ");
}

// ---- dispatch: each key's analyzer and codes ----

// A block whose length runs 1 byte past the count fails with the block's code
// inside a record and with 153 after the global layer mask info; the Layer Data
// block checks its length with its own code in both places.
TEST(LayerBlockDispatch, CodeOfABlockRunningPastTheCount) {
  struct {
    const char* key;
    uint32_t inRecord;
    uint32_t afterMask;
  } cases[] = {
      {"luni", 144, 153}, {"lyid", 145, 153}, {"lspf", 142, 153}, {"lnsr", 148, 153}, {"ffxi", 147, 153},
      {"knko", 141, 153}, {"clbl", 139, 153}, {"infx", 140, 153}, {"lsct", 154, 153}, {"brst", 155, 153},
      {"lclr", 143, 153}, {"fxrp", 149, 153}, {"vmsk", 161, 153}, {"shmd", 159, 153}, {"levl", 127, 153},
      {"curv", 127, 153}, {"brit", 127, 153}, {"blnc", 127, 153}, {"hue ", 127, 153}, {"hue2", 127, 153},
      {"selc", 127, 153}, {"nvrt", 127, 153}, {"post", 127, 153}, {"thrs", 127, 153}, {"lrFX", 128, 153},
      {"tySh", 137, 153},
      {"lfx2", 146, 153}, {"Anno", 150, 153}, {"TySh", 151, 153}, {"Patt", 152, 153}, {"SoCo", 156, 153},
      {"PtFl", 157, 153}, {"GdFl", 158, 153}, {"shpa", 160, 153}, {"grdm", 162, 153}, {"long", 138, 153},
      {"abcd", 138, 153}, {"Layr", 163, 163},
  };
  for (const auto& c : cases) {
    // The file holds all 32 bytes while the count says 31, so only the check of the length against
    // the count can fail: after the 12 header bytes 19 are left for a length of 20.
    ByteBuilder b = BlockWithLength(c.key, 20, ByteBuilder().zeros(20));
    testing::Walk w = WalkRecord(b, 31);
    EXPECT_EQ(w.part.result, -1) << c.key;
    EXPECT_EQ(w.part.code, c.inRecord) << c.key;
    testing::PartResult s = WalkSection(b, 31);
    EXPECT_EQ(s.result, -1) << c.key;
    EXPECT_EQ(s.code, c.afterMask) << c.key;
  }
}

// Keys without a dissecting analyzer show their data as one field under the name of the key.
TEST(LayerBlockDispatch, AdjustmentAndUnknownBlocksShowTheirData) {
  // A length of 0 gives no data field at all, so the first case expects the header lines alone.
  struct {
    const char* what;
    const char* key;
    uint32_t length;
    std::string dump;
  } cases[] = {
      {"levl of length 0", "levl", 0, Lines(HeaderLines(5, "Adjustment layer info(Levels)", 0, "levl", 0))},
      {"curves", "curv", 6,
       Lines(HeaderLines(5, "Adjustment layer info(Curves)", 0, "curv", 6, {"F \"Data\" @12 +6"}))},
      {"a key in neither table", "abcd", 3,
       Lines(HeaderLines(5, "Unkown key", 0, "abcd", 3, {"F \"Data\" @12 +3"}))},
      {"a descriptor type key is unknown but named", "long", 4,
       Lines(HeaderLines(5, "Integer", 0, "long", 4, {"F \"Data\" @12 +4"}))},
  };
  for (const auto& c : cases) {
    ByteBuilder b = TaggedBlock(c.key, ByteBuilder().fill(c.length, 0xAB));
    testing::Walk w = WalkRecord(b);
    // The result covers header and data, 12 + 6 = 18 for the curves. The count falls to 0 because
    // WalkRecord without a count uses the size of the input.
    EXPECT_EQ(w.part.result, static_cast<int>(c.length + 12)) << c.what;
    EXPECT_EQ(w.remaining, 0u) << c.what;
    EXPECT_EQ(w.part.code, 0u) << c.what;
    EXPECT_EQ(w.part.dump, c.dump) << c.what;
    EXPECT_EQ(w.part.position, static_cast<int64_t>(c.length + 12)) << c.what;
  }
}

TEST(LayerBlockDispatch, LengthCutShortSetsTheShortReadCodeOfTheKey) {
  struct {
    const char* key;
    uint32_t code;
  } cases[] = {{"levl", 127}, {"abcd", 138}, {"luni", 144}, {"lyid", 145}, {"knko", 141}, {"lclr", 143},
               {"Layr", 163}};
  for (const auto& c : cases) {
    ByteBuilder b;
    // Ten bytes in all: the file ends after two bytes of the length while the count of 40 still
    // has room, so it is the read that fails and not a count check.
    b.str("8BIM").str(c.key).u16(0);
    testing::Walk w = WalkRecord(b, 40);
    EXPECT_EQ(w.part.result, -1) << c.key;
    EXPECT_EQ(w.part.code, c.code) << c.key;
    // A short read keeps the key's own code after the global mask too, unlike a "luni" block
    // running past the count, which gives 153 there.
    EXPECT_EQ(WalkSection(b, 40).code, c.code) << c.key;
  }
}

// Fewer than 4 bytes left after the key: no room for the length. The Layer
// Data block checks this itself, with the code it is handed like the others.
TEST(LayerBlockDispatch, NoRoomForTheLengthSetsTheContainerCode) {
  struct {
    const char* key;
    uint32_t inRecord;
  } cases[] = {{"luni", 144}, {"levl", 127}, {"abcd", 138}, {"lrFX", 128}, {"Layr", 163}};
  for (const auto& c : cases) {
    ByteBuilder b;
    b.str("8BIM").str(c.key).u32(0);
    // Signature and key take 8 of the 11 bytes and leave 3, one too few for the length, although
    // the file itself holds all four.
    testing::Walk w = WalkRecord(b, 11);
    EXPECT_EQ(w.part.result, -1) << c.key;
    EXPECT_EQ(w.part.code, c.inRecord) << c.key;
    // The room is checked before any header line is emitted, so not even the signature is shown.
    EXPECT_EQ(w.part.dump, "") << c.key;
    testing::PartResult s = WalkSection(b, 11);
    EXPECT_EQ(s.result, -1) << c.key;
    // "Layr" gives 153 here as well, because this check uses the code handed in. Its own 163 shows
    // up in this walker when the length is cut short or runs past the count.
    EXPECT_EQ(s.code, 153u) << c.key;
  }
}

// ---- the block header ----

TEST(BlockHeader, Cases) {
  // Two values that differ from each other and from code 7, so a failure shows which argument was
  // used: kShort when the file ends, kContainer when the count is too small.
  constexpr uint32_t kShort = 99;
  constexpr uint32_t kContainer = 98;
  struct {
    const char* what;
    ByteBuilder input;  // from the signature; the header starts at the length
    // Counted from the length field, as signature and key are already behind: 10 is 4 for the
    // length and 6 for the data.
    uint32_t remaining;
    int level;
    int result;
    // Success takes off the length field and the data, 10 - 4 - 6 = 0, although the result is only
    // the 4 bytes read. A length of 7 fails after the 4 are taken and leaves 6; the other failures
    // leave the count as it was.
    uint32_t remainingAfter;
    // Filled in only on success. The length of 7 that fails is shown in the dump, but the caller
    // still has 0.
    uint32_t length;
    uint32_t code;
    std::string dump;
  } cases[] = {
      {"fits", ByteBuilder().str("8BIMabcd").u32(6), 10, 3, 4, 0, 6, 0,
       Lines(HeaderLines(3, "Unkown key", 0, "abcd", 6))},
      {"no room for the length", ByteBuilder().str("8BIMabcd").u32(6), 3, 3, -1, 3, 0, kContainer, ""},
      {"file ends inside the length", ByteBuilder().str("8BIMabcd").u8(0), 10, 3, -1, 10, 0, kShort, ""},
      {"length past the count", ByteBuilder().str("8BIMabcd").u32(7), 10, 3, -1, 6, 0, kContainer,
       Lines(HeaderLines(3, "Unkown key", 0, "abcd", 7))},
      {"level 14", ByteBuilder().str("8BIMabcd").u32(6), 10, 14, -1, 10, 0, 7, ""},
  };
  for (auto& c : cases) {
    uint32_t remaining = c.remaining;
    uint32_t length = 0;
    auto r = AnalyzePart(
        c.input,
        [&](PsdAnalyzer& a) {
          // Signature and key are passed as values because the walk starts at offset 8, behind
          // them. The node is still expected at 0 and the key at 4, so the header places them by
          // counting back from there.
          return AnalyzeBlockHeader(a, c.level, FourChars("8BIM"), FourChars("abcd"), &length, &remaining, kShort,
                                    kContainer);
        },
        8);
    EXPECT_EQ(r.result, c.result) << c.what;
    EXPECT_EQ(remaining, c.remainingAfter) << c.what;
    EXPECT_EQ(length, c.length) << c.what;
    EXPECT_EQ(r.code, c.code) << c.what;
    EXPECT_EQ(r.dump, c.dump) << c.what;
  }
}

// ---- both places in one layer and mask section ----

TEST(LayerBlockWalkers, InASectionBlocksStandAtTheirLevels) {
  testing::LayerRecordBytes record;
  record.channels = {{0, 2}};
  // The 8 zeros are no block, so the record walker leaves them in the count and they appear as the
  // record's own field after the level 5 blocks are ended.
  record.tail = ByteBuilder().append(TaggedBlock("luni", ByteBuilder().unicode(u"ab"))).zeros(8);
  ByteBuilder info;
  info.i16(1).append(record.build()).u16(0).zeros(2);  // one record, raw channel data
  ByteBuilder section;
  // Reserves the section length, which patch32 fills in at the end; anything appended after that
  // call would not be counted.
  const size_t length = section.mark32();
  section.u32(static_cast<uint32_t>(info.size())).append(info);
  section.u32(0);  // global layer mask info
  // These 6 zeros are taken by the section walker itself and stay under its last block, with no
  // level end before them.
  section.append(TaggedBlock("lsct", ByteBuilder().u32(1))).zeros(6);
  section.patch32(length);

  // Two 4-byte lengths and 86 bytes of layer info put the mask info at 94. Its own 4-byte length
  // puts the "lsct" block at 98, and 16 + 6 more bytes end the section at 120.
  auto r = AnalyzePart(section, [](PsdAnalyzer& a) { return AnalyzeLayerMaskSection(a, 1); });
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.code, 0u);
  EXPECT_EQ(r.position, static_cast<int64_t>(section.size()));
  const std::string dump = r.dump;
  const size_t after = dump.find("\"Layer name\"");
  ASSERT_NE(after, std::string::npos);
  // From the layer name to the end of the section.
  EXPECT_EQ(dump.substr(dump.rfind('\n', after) + 1), Lines({
      "F \"Layer name\" @58 +4",
      "N5 \"Unicode Layer Name\" @62 +20",
      "F \"Signature\" @62 +4 x32:0x3842494D =\"8BIM\"",
      "F \"Key\" @66 +4 x32:0x6C756E69 =\"luni\"",
      "F \"Length\" @70 +4 u32:8",
      "F \"Unicode layer name\" @74 +8 \"ab\"",
      "E5",
      "F \"Unkown\" @82 +8",
      "N3 \"Channel image data\" @90 +4",
      "F \"Compression\" @90 +2 u16:0 =\"Raw Data\"",
      "F \"Image data\" @92 +2",
      "N2 \"Grobal layer mask info\" @94 +4",
      "F \"Length\" @94 +4 u32:0",
      "E2",
      "N2 \"Section Divider setting\" @98 +16",
      "F \"Signature\" @98 +4 x32:0x3842494D =\"8BIM\"",
      "F \"Key\" @102 +4 x32:0x6C736374 =\"lsct\"",
      "F \"Length\" @106 +4 u32:4",
      "F \"Type\" @110 +4 u32:1 =\"open \\x22folder\\x22\"",
      "F \"Unkown data\" @114 +6",
  }));
}

}  // namespace
}  // namespace zud
