// The individual resources, each handed its data the way the block walker
// does: the file at the first data byte, the padded data size, the level of
// the resource's own node.
#include <gtest/gtest.h>

#include "errors/error_codes.h"
#include "psd/resources/resource_dispatch.h"
#include "tests/support/harness.h"

namespace zud {
namespace {

using testing::AnalyzePart;
using testing::ByteBuilder;
using testing::Lines;
using testing::PartResult;

// `data` is the padded data; `size` defaults to all of it.
PartResult Dispatch(uint16_t id, const ByteBuilder& data, int level = 2, int64_t size = -1) {
  // The size is 64-bit so that -1 can stand for "not given" while 0 remains a real claim. Passing
  // a size of its own lets a test claim more bytes than the file holds, or fewer, without changing
  // the data.
  const uint32_t n = size < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(size);
  // The analyzer is told only the claimed size n. The file behind it is as long as data, so the
  // two can disagree.
  return AnalyzePart(data, [&](PsdAnalyzer& a) { return DispatchImageResource(a, level, id, n) ? 1 : 0; });
}

// One well-formed resource and the exact text its analyzer must produce. The data includes any pad
// byte, because its whole length becomes the claimed size.
struct ResourceCase {
  const char* what;
  uint16_t id;
  ByteBuilder data;
  std::string dump;
};

// Runs each case in a fresh Dispatch at level 2 with the claimed size equal to the data. The
// checks are EXPECTs, so a failing case does not hide the ones after it, and the case's label
// names it in the message.
void ExpectDissected(ResourceCase* begin, ResourceCase* end) {
  for (ResourceCase* c = begin; c != end; ++c) {
    PartResult r = Dispatch(c->id, c->data);
    EXPECT_EQ(r.result, 1) << c->what << " code " << r.code;
    EXPECT_EQ(r.dump, c->dump) << c->what;
    EXPECT_EQ(r.position, static_cast<int64_t>(c->data.size())) << c->what;  // exactly its data
  }
}

// Records of one fixed layout, each shown as a node at the resource's level with one field per
// member. The resolutions are 16.16 fixed point: 0x012C8000 is 300 + 0x8000/65536 = 300.5, and a
// raw 1 is 1/65536, printed as 0.000015. Unit codes without a name, here 0, 3 and 6, must still
// show their number, only without the text after it.
TEST(Resources, FixedRecords) {
  ResourceCase cases[] = {
      {"channels, rows, columns, depth, mode", 1000, ByteBuilder().u16(3).u16(50).u16(100).u16(8).u16(3),
       Lines({"N2 \"Channels,Row,Column,Depth,Mode\" @0 +10", "F \"Channels\" @0 +2 u16:3",
              "F \"Row\" @2 +2 u16:50", "F \"Column\" @4 +2 u16:100", "F \"Depth\" @6 +2 u16:8",
              "F \"Mode\" @8 +2 u16:3"})},
      {"resolution", 1005, ByteBuilder().u32(72u << 16).u16(1).u16(2).u32(0x012C8000).u16(2).u16(5),
       Lines({"N2 \"ResolutionInfo\" @0 +16", "F \"hRes\" @0 +4 x32:0x00480000 =\"(72.000000)\"",
              "F \"hResUnit\" @4 +2 u16:1 =\"pixels/inche\"", "F \"widthUnit\" @6 +2 u16:2 =\"cm\"",
              "F \"vRes\" @8 +4 x32:0x012C8000 =\"(300.500000)\"",
              "F \"vResUnit\" @12 +2 u16:2 =\"pixels/cm\"", "F \"heightUnit\" @14 +2 u16:5 =\"colmuns\""})},
      {"resolution with units that have no name", 1005,
       ByteBuilder().u32(1).u16(0).u16(6).u32(0).u16(3).u16(0),
       Lines({"N2 \"ResolutionInfo\" @0 +16", "F \"hRes\" @0 +4 x32:0x00000001 =\"(0.000015)\"",
              "F \"hResUnit\" @4 +2 u16:0", "F \"widthUnit\" @6 +2 u16:6",
              "F \"vRes\" @8 +4 x32:0x00000000 =\"(0.000000)\"", "F \"vResUnit\" @12 +2 u16:3",
              "F \"heightUnit\" @14 +2 u16:0"})},
      {"display info, selected", 1007,
       ByteBuilder().u16(0).u16(65535).u16(0).u16(0).u16(0).u16(50).u8(0).u8(0),
       Lines({"N2 \"DisplayInfo\" @0 +14", "F \"ClolorSpace\" @0 +2 u16:0", "F \"Color[0]\" @2 +2 u16:65535",
              "F \"Color[1]\" @4 +2 u16:0", "F \"Color[2]\" @6 +2 u16:0", "F \"Color[3]\" @8 +2 u16:0",
              "F \"Opacity\" @10 +2 u16:50", "F \"Kind\" @12 +1 u8:0 =\"Selected\"",
              "F \"Padding\" @13 +1 u8:0"})},
      {"display info, protected and an unknown kind", 1007,
       ByteBuilder().u16(2).zeros(8).u16(100).u8(1).u8(0),
       Lines({"N2 \"DisplayInfo\" @0 +14", "F \"ClolorSpace\" @0 +2 u16:2", "F \"Color[0]\" @2 +2 u16:0",
              "F \"Color[1]\" @4 +2 u16:0", "F \"Color[2]\" @6 +2 u16:0", "F \"Color[3]\" @8 +2 u16:0",
              "F \"Opacity\" @10 +2 u16:100", "F \"Kind\" @12 +1 u8:1 =\"Protected\"",
              "F \"Padding\" @13 +1 u8:0"})},
      {"print flags information", 10000, ByteBuilder().u16(1).u8(1).u8(0).u32(0x00030000).u16(2),
       Lines({"N2 \"Print flags information\" @0 +10", "F \"Version\" @0 +2 u16:1",
              "F \"Center crop marks\" @2 +1 u8:1", "F \"Unkown(always 0)\" @3 +1 u8:0",
              "F \"Bleed width value\" @4 +4 u32:196608", "F \"Bleed width\" @8 +2 u16:2"})},
  };
  // The array's bounds are passed as plain pointers, so a new row in the table is picked up
  // without a count to maintain.
  ExpectDissected(std::begin(cases), std::end(cases));
}

// These resources produce a bare field with no node around it. The flags 1034 and 1041 take two
// bytes but show one: the second is the pad, which gets no line even when it is nonzero, as in the
// "not untagged" case. That case also shows that a flag of 0 carries no explanatory text.
TEST(Resources, SingleValues) {
  ResourceCase cases[] = {
      {"target layer", 1024, ByteBuilder().u16(4), Lines({"F \"Index of target layer\" @0 +2 u16:4"})},
      {"copyright flag with its pad byte", 1034, ByteBuilder().u8(1).u8(0),
       Lines({"F \"Copyright flag\" @0 +1 u8:1"})},
      {"intentionally untagged", 1041, ByteBuilder().u8(1).u8(0),
       Lines({"F \"ICC Untagged\" @0 +1 u8:1 =\"Intentionally untagged\""})},
      {"not untagged", 1041, ByteBuilder().u8(0).u8(1), Lines({"F \"ICC Untagged\" @0 +1 u8:0"})},
      {"global angle", 1037, ByteBuilder().u32(120), Lines({"F \"Gloval Angle\" @0 +4 u32:120"})},
      {"global altitude", 1049, ByteBuilder().u32(30), Lines({"F \"Global Altitude\" @0 +4 u32:30"})},
      {"document IDs show no value", 1044, ByteBuilder().u32(7), Lines({"F \"Document specific IDs\" @0 +4"})},
  };
  ExpectDissected(std::begin(cases), std::end(cases));
}

// A Pascal string is a length byte and its characters, so "abcd" takes 5 bytes and a pad makes 6,
// while "abcde" fills 6 by itself. A Unicode string is a 4-byte count and 2 bytes per character,
// so "AB" takes 8. For the alpha names, "Red" and "Cyan" take 4 + 5 bytes and the pad joins "Cyan"
// to give +6; "Magenta" already takes 8, so the pad after it becomes a field of its own at 13.
TEST(Resources, Strings) {
  ResourceCase cases[] = {
      {"one alpha channel name", 1006, ByteBuilder().pascal("Alpha 1", 2),
       Lines({"F \"Names of the alpha channels\" @0 +8 \"Alpha 1\""})},
      {"caption of 4 characters with its pad byte", 1008, ByteBuilder().pascal("abcd", 2),
       Lines({"F \"Caption\" @0 +6 \"abcd\""})},
      {"caption of 5 characters without pad", 1008, ByteBuilder().pascal("abcde", 2),
       Lines({"F \"Caption\" @0 +6 \"abcde\""})},
      {"empty caption", 1008, ByteBuilder().u8(0).u8(0), Lines({"F \"Caption\" @0 +2"})},
      {"unicode alpha names", 1045, ByteBuilder().unicode(u"AB"),
       Lines({"F \"Unicode Alpha Names\" @0 +8 \"AB\""})},
      {"an empty unicode string shows nothing", 1045, ByteBuilder().u32(0), ""},
      {"no unicode alpha names at all", 1045, ByteBuilder(), ""},
      {"one unicode name per alpha channel", 1045, ByteBuilder().unicode(u"A").unicode(u"BC"),
       Lines({"F \"Unicode Alpha Names\" @0 +6 \"A\"", "F \"Unicode Alpha Names\" @6 +8 \"BC\""})},
      // One name per alpha channel, not padded one by one; the resource's pad
      // byte goes to the last name when it makes that name's size even.
      {"four alpha channel names", 1006,
       ByteBuilder().pascal("Cyan").pascal("Magenta").pascal("Yellow").pascal("Black"),
       Lines({"F \"Names of the alpha channels\" @0 +5 \"Cyan\"",
              "F \"Names of the alpha channels\" @5 +8 \"Magenta\"",
              "F \"Names of the alpha channels\" @13 +7 \"Yellow\"",
              "F \"Names of the alpha channels\" @20 +6 \"Black\""})},
      {"the last name takes the pad byte", 1006, ByteBuilder().pascal("Red").pascal("Cyan").u8(0),
       Lines({"F \"Names of the alpha channels\" @0 +4 \"Red\"",
              "F \"Names of the alpha channels\" @4 +6 \"Cyan\""})},
      {"a pad byte after an even last name", 1006, ByteBuilder().pascal("Cyan").pascal("Magenta").u8(0),
       Lines({"F \"Names of the alpha channels\" @0 +5 \"Cyan\"",
              "F \"Names of the alpha channels\" @5 +8 \"Magenta\"", "F \"Padding\" @13 +1 u8:0"})},
      {"workflow URL", 1051, ByteBuilder().unicode(u"http://x"),
       Lines({"F \"Workflow URL\" @0 +20 \"http://x\""})},
  };
  ExpectDissected(std::begin(cases), std::end(cases));
}

// The header takes 16 bytes and each guide 5, so three guides end at 31 and need a pad to reach
// 32, while two end at 26 and need none. A single byte left over is shown as padding; the longer
// remainders here, 3 and 4 bytes, are shown as unknown data. A count of -1 is printed unsigned as
// 4294967295 but must not start a loop of that many guides: the bytes after the header stay unread
// as guides.
TEST(Resources, GridAndGuides) {
  ResourceCase cases[] = {
      {"three guides and the pad byte", 1032,
       ByteBuilder().u32(1).u32(576).u32(288).u32(3).u32(64).u8(0).u32(192).u8(1).u32(96).u8(1).u8(0),
       Lines({"N2 \"Grid and guide header\" @0 +16", "F \"fVersion\" @0 +4 u32:1",
              "F \"fGridCycle\" @4 +8 u32:576 =\"X\" u32:288 =\"Y\"", "F \"fGuideCount\" @12 +4 u32:3",
              "N3 \"Guide resource block[1]\" @16 +5", "F \"fLocation\" @16 +4 u32:64",
              "F \"fDirection\" @20 +1 u8:0", "N3 \"Guide resource block[2]\" @21 +5",
              "F \"fLocation\" @21 +4 u32:192", "F \"fDirection\" @25 +1 u8:1",
              "N3 \"Guide resource block[3]\" @26 +5", "F \"fLocation\" @26 +4 u32:96",
              "F \"fDirection\" @30 +1 u8:1", "F \"Padding\" @31 +1 u8:0"})},
      {"two guides need no pad", 1032,
       ByteBuilder().u32(1).u32(576).u32(576).u32(2).u32(64).u8(0).u32(192).u8(1),
       Lines({"N2 \"Grid and guide header\" @0 +16", "F \"fVersion\" @0 +4 u32:1",
              "F \"fGridCycle\" @4 +8 u32:576 =\"X\" u32:576 =\"Y\"", "F \"fGuideCount\" @12 +4 u32:2",
              "N3 \"Guide resource block[1]\" @16 +5", "F \"fLocation\" @16 +4 u32:64",
              "F \"fDirection\" @20 +1 u8:0", "N3 \"Guide resource block[2]\" @21 +5",
              "F \"fLocation\" @21 +4 u32:192", "F \"fDirection\" @25 +1 u8:1"})},
      {"bytes after the guides", 1032, ByteBuilder().u32(1).u32(8).u32(8).u32(1).u32(64).u8(0).zeros(3),
       Lines({"N2 \"Grid and guide header\" @0 +16", "F \"fVersion\" @0 +4 u32:1",
              "F \"fGridCycle\" @4 +8 u32:8 =\"X\" u32:8 =\"Y\"", "F \"fGuideCount\" @12 +4 u32:1",
              "N3 \"Guide resource block[1]\" @16 +5", "F \"fLocation\" @16 +4 u32:64",
              "F \"fDirection\" @20 +1 u8:0", "F \"Unkown data\" @21 +3"})},
      {"a negative count gives no guides", 1032, ByteBuilder().u32(1).u32(8).u32(8).i32(-1).zeros(4),
       Lines({"N2 \"Grid and guide header\" @0 +16", "F \"fVersion\" @0 +4 u32:1",
              "F \"fGridCycle\" @4 +8 u32:8 =\"X\" u32:8 =\"Y\"", "F \"fGuideCount\" @12 +4 u32:4294967295",
              "F \"Unkown data\" @16 +4"})},
  };
  ExpectDissected(std::begin(cases), std::end(cases));
}

// The names vary in length, so every later offset depends on them. In the first case 4 + 1 + 6 + 8
// + 4 gives 23 bytes and the pad makes the 24 shown on the node. In the second the empty writer
// name has no line, but its 4-byte count is still consumed, which is why the reader name starts at
// 9 and not at 5.
TEST(Resources, VersionInfo) {
  ResourceCase cases[] = {
      {"writer and reader", 1057, ByteBuilder().u32(1).u8(1).unicode(u"W").unicode(u"Rd").u32(1).u8(0),
       Lines({"N2 \"Version Info\" @0 +24", "F \"Version\" @0 +4 u32:1", "F \"HasRealMergedData\" @4 +1 u8:1",
              "F \"Writer name\" @5 +6 \"W\"", "F \"Reader name\" @11 +8 \"Rd\"",
              "F \"File version\" @19 +4 u32:1"})},
      {"an empty writer name shows nothing", 1057, ByteBuilder().u32(1).u8(0).u32(0).unicode(u"R").u32(1).u8(0),
       Lines({"N2 \"Version Info\" @0 +20", "F \"Version\" @0 +4 u32:1", "F \"HasRealMergedData\" @4 +1 u8:0",
              "F \"Reader name\" @9 +6 \"R\"", "F \"File version\" @15 +4 u32:1"})},
  };
  ExpectDissected(std::begin(cases), std::end(cases));
}

// Each function is 26 bytes of curve and a 2-byte override, 28 in all, so four of them start at 0,
// 28, 56 and 84 and end at 112. Their nodes stand one level below the resource's level 2, and each
// is closed by its own E3 before the next one opens.
TEST(Resources, TransferFunctions) {
  ByteBuilder four;
  // Only the last function gets override 1, so the dump shows both texts and proves that each
  // override is read from its own function.
  for (int i = 0; i < 4; ++i) four.fill(26, 0x10).u16(i == 3 ? 1 : 0);
  PartResult r = Dispatch(1016, four);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.position, 112);
  EXPECT_EQ(r.dump, Lines({"N3 \"Transfer function[1]\"", "F \"Curve(13 * short vector)\" @0 +26",
                           "F \"Override\" @26 +2 u16:0 =\"Let printer supply curve\"", "E3",
                           "N3 \"Transfer function[2]\"", "F \"Curve(13 * short vector)\" @28 +26",
                           "F \"Override\" @54 +2 u16:0 =\"Let printer supply curve\"", "E3",
                           "N3 \"Transfer function[3]\"", "F \"Curve(13 * short vector)\" @56 +26",
                           "F \"Override\" @82 +2 u16:0 =\"Let printer supply curve\"", "E3",
                           "N3 \"Transfer function[4]\"", "F \"Curve(13 * short vector)\" @84 +26",
                           "F \"Override\" @110 +2 u16:1 =\"Override printer's default transfer curve\"",
                           "E3"}));
  // 1017 takes the same 28-byte layout. An override of 2 has no text, so only the number is shown.
  r = Dispatch(1017, ByteBuilder().zeros(26).u16(2));
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.dump, Lines({"N3 \"Transfer function[1]\"", "F \"Curve(13 * short vector)\" @0 +26",
                           "F \"Override\" @26 +2 u16:2", "E3"}));
}

// Each resource of a size its analyzer does not expect is one "Data" field of
// the padded size, and the file moves past it.
TEST(Resources, UnexpectedSizesAreShownAsData) {
  // Many of these sizes lie just beside an accepted one: 1005 takes 16 bytes and is tried with 14
  // and 18, 1016 works in units of 28 and is tried with 30, and 1032 needs a 16-byte header and
  // gets 14. None of them is an error; the analyzer must succeed and fall back to plain data.
  struct {
    uint16_t id;
    uint32_t size;
  } cases[] = {
      {1000, 12}, {1005, 18}, {1005, 14}, {1006, 0},  {1007, 28},  {1008, 0},    {1016, 30},
      {1016, 0},  {1017, 58}, {1024, 4},  {1032, 14}, {1034, 4},   {1037, 6},    {1041, 4},
      {1044, 2},  {1049, 8},  {10000, 12}, {1010, 6}, {1033, 20},  {1036, 20},   {1050, 20},
      {9999, 2},
  };
  for (const auto& c : cases) {
    // The ten extra zero bytes lie beyond the claimed size. With them in the file, an analyzer
    // that reads its usual record regardless of the size would not hit the file end, but would be
    // caught by the dump or the position.
    PartResult r = Dispatch(c.id, ByteBuilder().fill(c.size, 0x55).zeros(10), 2, c.size);  // more follows
    EXPECT_EQ(r.result, 1) << c.id << "/" << c.size;
    // A resource of size 0 must leave no line at all, not a "Data" field of length 0.
    const std::string expected = c.size ? "F \"Data\" @0 +" + std::to_string(c.size) + "\n" : "";
    EXPECT_EQ(r.dump, expected) << c.id << "/" << c.size;
    EXPECT_EQ(r.position, c.size) << c.id << "/" << c.size;
  }
}

// Calls the data fallback directly, since through Dispatch the sizes are already padded. With size
// 5 the field shows the 5 real bytes while the file moves 6.
TEST(Resources, DataMovesPastAnOddSizeAndItsPad) {
  auto r = AnalyzePart(ByteBuilder().zeros(10), [](PsdAnalyzer& a) { return AnalyzeResourceData(a, 5); });
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.dump, Lines({"F \"Data\" @0 +5"}));
  EXPECT_EQ(r.position, 6);
  // Rounding 0xFFFFFFFF up to even gives 0x100000000, which does not fit in 32 bits, so the sum
  // has to be made in a wider type. The move may go far past the ten bytes of the file and still
  // counts as success.
  r = AnalyzePart(ByteBuilder().zeros(10), [](PsdAnalyzer& a) { return AnalyzeResourceData(a, 0xFFFFFFFFu); });
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.position, 0x100000000ll);  // no wrap to a move of 0
}

// The bytes and the claimed size are set independently. Fewer bytes than claimed makes the file
// end inside the resource; enough bytes with a smaller claim tests that the analyzer respects the
// resource's end and not just the file's.
struct ErrorCase {
  const char* what;
  uint16_t id;
  ByteBuilder bytes;  // what the file holds
  uint32_t size;      // the padded size the resource claims
  uint32_t code;
  int level;
};

// Each resource sets its own code when the file ends inside it or its parts
// do not fit together; a level past the analyzer's limit is code 7.
TEST(Resources, ErrorCodes) {
  // Shared by the rows that fail on depth, whichever resource they name; the other rows expect a
  // code that belongs to the resource.
  const uint32_t kLevel = kErrLevelTooDeep;
  // Some rows fail although the file holds all the bytes. "A guide beyond the resource" has the
  // guide's 5 bytes in the file, but the claimed 16 are used up by the header. In "no room for the
  // file version" the fixed part and two empty names take 4 + 1 + 4 + 4 = 13 of 15 bytes, leaving
  // 2 for a 4-byte field. With 19 claimed the version ends at 17, and the 2 bytes left are too
  // many to be a pad. The rows "of another size" show that the level is checked before the size:
  // at level 2 those sizes would be shown as data.
  ErrorCase cases[] = {
      {"channels cut short", 1000, ByteBuilder().u16(3).u16(5), 10, 18, 2},
      {"resolution cut short", 1005, ByteBuilder().u32(72u << 16).u16(1), 16, 21, 2},
      {"alpha names cut short", 1006, ByteBuilder().u8(5).str("ab"), 6, 22, 2},
      {"a second alpha name cut short", 1006, ByteBuilder().pascal("A", 2).u8(3).str("B"), 5, 22, 2},
      {"alpha name longer than the resource", 1006, ByteBuilder().pascal("Alpha", 2).zeros(4), 4, 22, 2},
      {"display info cut short", 1007, ByteBuilder().zeros(13), 14, 23, 2},
      {"caption cut short", 1008, ByteBuilder().u8(3).str("a"), 4, 24, 2},
      {"caption followed by more", 1008, ByteBuilder().pascal("abc", 2).zeros(2), 6, 24, 2},
      {"color transfer function cut short", 1016, ByteBuilder().zeros(27), 28, 26, 2},
      {"duotone transfer function cut short", 1017, ByteBuilder().zeros(28 + 27), 56, 27, 2},
      {"target layer cut short", 1024, ByteBuilder().u8(0), 2, 40, 2},
      {"grid cut short", 1032, ByteBuilder().zeros(10), 16, 16, 2},
      {"a guide beyond the resource", 1032, ByteBuilder().u32(1).u32(8).u32(8).u32(1).zeros(5), 16, 16, 2},
      {"a guide cut short", 1032, ByteBuilder().u32(1).u32(8).u32(8).u32(1).u32(1), 22, 16, 2},
      {"copyright flag cut short", 1034, ByteBuilder().u8(1), 2, 41, 2},
      {"global angle cut short", 1037, ByteBuilder().u16(0), 4, 42, 2},
      {"untagged flag cut short", 1041, ByteBuilder().u8(1), 2, 43, 2},
      {"document IDs cut short", 1044, ByteBuilder().u8(1), 4, 44, 2},
      {"unicode alpha names of 2 bytes", 1045, ByteBuilder().zeros(4), 2, 45, 2},
      {"unicode alpha names longer than the resource", 1045, ByteBuilder().unicode(u"ABC"), 8, 45, 2},
      {"a unicode alpha name and 2 bytes", 1045, ByteBuilder().unicode(u"A").zeros(2), 8, 45, 2},
      {"unicode alpha names cut short", 1045, ByteBuilder().u32(3).u16('A'), 10, 45, 2},
      {"global altitude cut short", 1049, ByteBuilder().u16(0), 4, 46, 2},
      {"workflow URL followed by more", 1051, ByteBuilder().unicode(u"A").zeros(2), 8, 50, 2},
      {"workflow URL of 2 bytes", 1051, ByteBuilder().zeros(2), 2, 50, 2},
      {"version info of 3 bytes", 1057, ByteBuilder().zeros(3), 3, 55, 2},
      {"version info of 4 bytes", 1057, ByteBuilder().zeros(4), 4, 55, 2},
      {"writer name longer than the resource", 1057, ByteBuilder().u32(1).u8(1).u32(9).zeros(8), 14, 55, 2},
      {"no room for the file version", 1057, ByteBuilder().u32(1).u8(1).u32(0).u32(0).u16(0), 15, 55, 2},
      {"two bytes after the file version", 1057, ByteBuilder().u32(1).u8(1).u32(0).u32(0).u32(1).u16(0), 19,
       55, 2},
      {"version info cut short", 1057, ByteBuilder().u32(1).u8(1).u32(0).u16(0), 18, 55, 2},
      {"print flags information cut short", 10000, ByteBuilder().zeros(9), 10, 71, 2},
      {"a resource level past 13", 1010, ByteBuilder().zeros(2), 2, kLevel, 14},
      {"channels past 13", 1000, ByteBuilder().zeros(10), 10, kLevel, 14},
      {"transfer functions past 12", 1016, ByteBuilder().zeros(28), 28, kLevel, 13},
      {"transfer functions of another size past 12", 1016, ByteBuilder().zeros(30), 30, kLevel, 13},
      {"grid and guides past 12", 1032, ByteBuilder().zeros(16), 16, kLevel, 13},
      {"grid and guides of another size past 12", 1032, ByteBuilder().zeros(14), 14, kLevel, 13},
  };
  for (ErrorCase& c : cases) {
    // The size is always passed here, since for most rows the length of the bytes would be the
    // wrong claim.
    PartResult r = Dispatch(c.id, c.bytes, c.level, c.size);
    EXPECT_EQ(r.result, 0) << c.what;
    EXPECT_EQ(r.code, c.code) << c.what;
    EXPECT_EQ(r.decodeError, "") << c.what;
  }
}

// The accepting side of the limits whose failing side is in ErrorCodes: fixed records pass at 13
// and fail at 14, grid and guides pass at 12 and fail at 13. Keep the two tests in step when a
// limit changes.
TEST(Resources, LevelLimitsAreTheAnalyzers) {
  // At 13 the fixed records still fit; the single values have no node and no limit.
  EXPECT_EQ(Dispatch(1000, ByteBuilder().zeros(10), 13).result, 1);
  EXPECT_EQ(Dispatch(1057, ByteBuilder().u32(1).u8(0).u32(0).u32(0).u32(1).u8(0), 13).result, 1);
  EXPECT_EQ(Dispatch(1024, ByteBuilder().zeros(2), 13).result, 1);
  // The grid's limit is one lower because guide nodes sit one level below its header. It holds
  // even here, where the zero count means that no guide node is made.
  EXPECT_EQ(Dispatch(1032, ByteBuilder().zeros(16), 12).result, 1);
}

// The first name takes 2 of the 5 claimed bytes. The second has a length byte of 9 with only 2
// bytes of the resource left after it, so it fails with code 22.
TEST(Resources, NamesBeforeAFailingOneStayShown) {
  PartResult r = Dispatch(1006, ByteBuilder().pascal("A", 2).u8(9).str("B"), 2, 5);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.code, 22u);
  // The second line ends after "@2" with no size: the label and offset are written before the name
  // is found not to fit, and they are not taken back.
  EXPECT_EQ(r.dump, Lines({"F \"Names of the alpha channels\" @0 +2 \"A\"", "F \"Names of the alpha channels\" @2"}));
}

// The resolution is kept for the report as each value is read.
TEST(Resources, ResolutionIsKeptForTheReport) {
  // Lives outside the callback so that the values can be checked after AnalyzePart has returned.
  // Only the plain resolution members are read from this copy.
  PsdAnalyzer kept;
  auto keep = [&](const ByteBuilder& data, uint32_t size = 16) {
    return AnalyzePart(data, [&](PsdAnalyzer& a) {
      const bool ok = DispatchImageResource(a, 2, 1005, size);
      // Copied before the result is returned and whether or not the call succeeded, because the
      // failing run below needs the state it left behind. Each run overwrites the whole copy, so
      // nothing carries over from the run before.
      kept = a;
      return ok ? 1 : 0;
    });
  };
  // 0x00488000 is 72 + 0x8000/65536 = 72.5. The two resolutions and their units differ, so a swap
  // of horizontal and vertical would be noticed.
  auto r = keep(ByteBuilder().u32(0x00488000).u16(1).u16(1).u32(300u << 16).u16(2).u16(2));
  EXPECT_EQ(r.result, 1);
  EXPECT_FLOAT_EQ(kept.hRes, 72.5f);
  EXPECT_EQ(kept.hResUnit, 1);
  EXPECT_FLOAT_EQ(kept.vRes, 300.0f);
  EXPECT_EQ(kept.vResUnit, 2);

  // The file holds 4 + 2 + 2 + 2 = 10 of the 16 claimed bytes, so the horizontal values are
  // complete while the vertical one has only half of its 4 bytes.
  r = keep(ByteBuilder().u32(96u << 16).u16(2).u16(1).u16(0));  // ends inside the vertical resolution
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.code, 21u);
  EXPECT_FLOAT_EQ(kept.hRes, 96.0f);
  EXPECT_EQ(kept.hResUnit, 2);
  EXPECT_EQ(kept.vRes, 0.0f);
  // A unit of -1 means that none was read. It cannot be confused with 0, which a file can hold as
  // a unit.
  EXPECT_EQ(kept.vResUnit, -1);

  r = keep(ByteBuilder().zeros(18), 18);  // not a resolution: nothing is kept
  EXPECT_EQ(r.result, 1);
  // Size 18 takes the data fallback, so the unit stays at -1 instead of the 2 that the previous
  // run had kept.
  EXPECT_EQ(kept.hResUnit, -1);
}

}  // namespace
}  // namespace zud
