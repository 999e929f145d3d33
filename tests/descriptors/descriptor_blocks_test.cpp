/*
 * Checks how descriptor-based blocks and the gradient block of a layer record are dissected. The
 * helpers build a block's bytes and the dump lines expected for them; WalkRecord then runs the
 * walker, and the tests compare the bytes consumed, the code and the dump. A block starting at
 * offset 0 has a 12-byte header, so its data begins at 12 and the expected offsets count from
 * there. Three outcomes recur: a block read to its end, a block refused with -1 and a code, and a
 * block accepted with one guard line in place of the part that was rolled back.
 */
#include "psd/descriptors/descriptor_blocks.h"

#include <gtest/gtest.h>

#include "tests/descriptors/descriptor_builder.h"
#include "tests/layers/tagged_block_builder.h"

namespace zud {
namespace {

using testing::BlockWithLength;
using testing::ByteBuilder;
using testing::Concat;
using testing::FullDescriptor;
using testing::GuardLine;
using testing::HeaderLines;
using testing::IdKey;
using testing::Lines;
using testing::TaggedBlock;
using testing::WalkRecord;
using L = std::vector<std::string>;

// Builds the dump line of a 4-byte unsigned field: ("Version", 12, 16) gives F "Version" @12 +4
// u32:16. The text has to match the dump character for character.
std::string U32(const char* label, uint32_t offset, uint32_t v) {
  return "F \"" + std::string(label) + "\" @" + std::to_string(offset) + " +4 u32:" + std::to_string(v);
}
std::string U16(const char* label, uint32_t offset, uint32_t v) {
  return "F \"" + std::string(label) + "\" @" + std::to_string(offset) + " +2 u16:" + std::to_string(v);
}
// The note is appended to a field's line, hence the leading space. It is expected only beside the
// known version values: 16 gets it, while 15 and 1 in the cases below do not.
const std::string kPs6 = " =\"For Photoshop 6.0\"";

// An empty descriptor (no name, class ID "null", no items): 16 bytes, and its lines at `offset`.
ByteBuilder EmptyDescriptor() { return FullDescriptor("null", 0); }
// At offset 16 the class ID stands at 20 and the item count at 28, and the next field starts at
// 32. The first four bytes, the length of the empty name, get no line of their own.
L EmptyDescriptorLines(int level, uint32_t offset) {
  return {"N" + std::to_string(level) + " \"Descriptor\"",
          "F \"ClassID2\" @" + std::to_string(offset + 4) + " +8 \"null\"", U32("Number of items", offset + 12, 0),
          "E" + std::to_string(level)};
}
// A descriptor whose only item has a type code no container accepts: 32 bytes.
ByteBuilder BadDescriptor() {
  // The header announces one item, so the parser has to reach the type code "Idnt" and fail there.
  // The item adds 16 bytes to the 16 of the header.
  ByteBuilder b = FullDescriptor("null", 1);
  IdKey(b, "Txt ").str("Idnt").u32(0);
  return b;
}

// A code and a non-negative result can go together: a rolled-back descriptor leaves its code set
// although the block is consumed. Lines are expected for refused blocks too, since what was shown
// before the failure stays in the dump.
struct BlockCase {
  const char* what;
  ByteBuilder block;
  int result;  // bytes the walker consumed, or -1
  uint32_t code;
  L lines;
};

// Each block at the start of a layer record's extra data, at level 5.
void RunCases(const std::vector<BlockCase>& cases) {
  for (const BlockCase& c : cases) {
    testing::Walk w = WalkRecord(c.block);
    EXPECT_EQ(w.part.result, c.result) << c.what;
    EXPECT_EQ(w.part.code, c.code) << c.what;
    EXPECT_EQ(w.part.dump, Lines(c.lines)) << c.what;
    // An accepted block must leave the file position at its end, even after a rollback, or the
    // next block would be read from the wrong place. After a refusal the position is left
    // unchecked.
    if (c.result >= 0) {
      EXPECT_EQ(w.part.position, static_cast<int64_t>(c.block.size())) << c.what;
    }
  }
}

// The block's node stands at level 5 and offset 0, so a descriptor inside it is expected at level
// 6. Offsets in `rest` are file offsets, not offsets into the data.
L Header(const char* name, const char* key, uint32_t length, const L& rest = {}) {
  return HeaderLines(5, name, 0, key, length, rest);
}

TEST(DescriptorFillBlocks, Cases) {
  const char* kSoCo = "Solid Color Sheet setting";
  // With 3 bytes after the descriptor the data is 4 + 16 + 3 = 23 bytes and the result 35; the
  // descriptor ends at 32, where the unknown data starts. When the descriptor cannot be read, the
  // guard line covers all that follows the version, trailing bytes included: 32 + 2 = 34 from
  // offset 16. The version line before it survives.
  RunCases({
      {"length 0: the header only", TaggedBlock("SoCo", ByteBuilder()), 12, 0, Header(kSoCo, "SoCo", 0)},
      {"length 4: the version only", TaggedBlock("SoCo", ByteBuilder().u32(16)), 16, 0,
       Header(kSoCo, "SoCo", 4, {U32("Version", 12, 16) + kPs6})},
      {"length 2 is too short", TaggedBlock("SoCo", ByteBuilder().u16(16)), -1, 156, Header(kSoCo, "SoCo", 2)},
      {"a descriptor, then 3 bytes", TaggedBlock("SoCo", ByteBuilder().u32(15).append(EmptyDescriptor()).zeros(3)),
       35, 0,
       Concat(Header(kSoCo, "SoCo", 23, {U32("Version", 12, 15)}),
              Concat(EmptyDescriptorLines(6, 16), {"F \"Unkown data\" @32 +3"}))},
      {"a descriptor that cannot be read",
       TaggedBlock("SoCo", ByteBuilder().u32(16).append(BadDescriptor()).zeros(2)), 50, 156,
       Header(kSoCo, "SoCo", 38, {U32("Version", 12, 16) + kPs6, GuardLine("Descriptor", 16, 34)})},
      {"pattern fill, too short", TaggedBlock("PtFl", ByteBuilder().u8(0)), -1, 157,
       Header("Pattern Fill setting", "PtFl", 1)},
      {"gradient fill, too short", TaggedBlock("GdFl", ByteBuilder().u8(0)), -1, 158,
       Header("Gradient Fill Setting", "GdFl", 1)},
  });
}

// The first block takes 12 + 4 + 32 = 48 bytes, so the layer ID block must be found at 48 with its
// value at 60. Finding it there proves that the rollback skipped exactly the guarded bytes.
TEST(DescriptorFillBlocks, CodeOfTheFailedDescriptorStaysAndTheWalkGoesOn) {
  ByteBuilder b = TaggedBlock("GdFl", ByteBuilder().u32(16).append(BadDescriptor()));
  b.append(TaggedBlock("lyid", ByteBuilder().u32(9)));
  testing::Walk w = WalkRecord(b);
  EXPECT_EQ(w.part.result, static_cast<int>(b.size()));
  EXPECT_EQ(w.remaining, 0u);
  EXPECT_EQ(w.part.code, 158u) << "the descriptor's failure keeps its code";
  // The rollback happens inside the block, so the walker must not report the block itself as
  // skipped.
  EXPECT_EQ(testing::Grep(w.part.dump, "Skipped"), "");
  EXPECT_EQ(testing::Grep(w.part.dump, "\"Descriptor\""), GuardLine("Descriptor", 16, 32) + "\n");
  EXPECT_EQ(testing::Grep(w.part.dump, "\"Layer ID\""), "N5 \"Layer ID\" @48 +16\nF \"Layer ID\" @60 +4 u32:9\n");
}

TEST(ObjectEffectsBlock, Cases) {
  const char* kLfx2 = "Object Based Effects Layer Info";
  // Two 4-byte versions put the descriptor at 20, and an empty one ends at 36. What is left over
  // is shown by its size: 3 bytes count as padding, 4 as unknown data. On a rollback the guard
  // starts at 20, which is why both version lines stay.
  RunCases({
      {"length 0", TaggedBlock("lfx2", ByteBuilder()), 12, 0, Header(kLfx2, "lfx2", 0)},
      {"length 4 is too short", TaggedBlock("lfx2", ByteBuilder().u32(0)), -1, 146, Header(kLfx2, "lfx2", 4)},
      {"length 8: the versions only", TaggedBlock("lfx2", ByteBuilder().u32(0).u32(16)), 20, 0,
       Header(kLfx2, "lfx2", 8, {U32("Object effects version", 12, 0), U32("Descriptor version", 16, 16) + kPs6})},
      {"3 bytes after the descriptor are padding",
       TaggedBlock("lfx2", ByteBuilder().u32(0).u32(16).append(EmptyDescriptor()).zeros(3)), 39, 0,
       Concat(Header(kLfx2, "lfx2", 27,
                     {U32("Object effects version", 12, 0), U32("Descriptor version", 16, 16) + kPs6}),
              Concat(EmptyDescriptorLines(6, 20), {"F \"Padding\" @36 +3"}))},
      {"4 bytes after the descriptor are unknown",
       TaggedBlock("lfx2", ByteBuilder().u32(0).u32(1).append(EmptyDescriptor()).zeros(4)), 40, 0,
       Concat(Header(kLfx2, "lfx2", 28, {U32("Object effects version", 12, 0), U32("Descriptor version", 16, 1)}),
              Concat(EmptyDescriptorLines(6, 20), {"F \"Unkown data\" @36 +4"}))},
      {"a descriptor that cannot be read keeps the versions",
       TaggedBlock("lfx2", ByteBuilder().u32(0).u32(16).append(BadDescriptor())), 52, 146,
       Header(kLfx2, "lfx2", 40,
              {U32("Object effects version", 12, 0), U32("Descriptor version", 16, 16) + kPs6,
               GuardLine("Descriptor", 20, 32)})},
  });
}

// The data of a type tool object block with the given descriptors and a
// rectangle of four doubles.
ByteBuilder TypeToolStart(const ByteBuilder& text, const ByteBuilder& warp) {
  // The fixed part is 2 + 48 + 2 + 4 = 56 bytes, so the text descriptor starts at file offset 68.
  // Six bytes of versions stand between the two descriptors. The data stops after the warp
  // descriptor, so that a test can append a rectangle of either width or a truncated one.
  ByteBuilder b;
  b.u16(1).f64(1).f64(0).f64(0).f64(1).f64(10.5).f64(-2).u16(50).u32(16).append(text);
  b.u16(1).u32(16).append(warp);
  return b;
}
// The four doubles add 32 bytes. `rest` is the number of zero bytes after them, which should show
// up as unknown data.
ByteBuilder TypeToolData(const ByteBuilder& text, const ByteBuilder& warp, size_t rest = 0) {
  return TypeToolStart(text, warp).f64(0).f64(0).f64(100).f64(20).zeros(rest);
}

TEST(TypeToolObjectBlock, Cases) {
  const char* kTySh = "Type Tool Object setting";
  // The six doubles form one 48-byte field, with each value followed by its name. The values
  // differ from the defaults only in tx and ty, 10.5 and -2.
  const std::string transform =
      "F \"Transform\" @14 +48 f64:1 =\"xx\" f64:0 =\"xy\" f64:0 =\"yx\" f64:1 =\"yy\" f64:10.5 =\"tx\" f64:-2 =\"ty\"";
  // With two empty descriptors the rectangle starts at 106. The 34 bytes left there are read as
  // four doubles and 2 unknown bytes, 18 as four 4-byte values and 2 unknown bytes, and 15 are
  // refused. A bad descriptor of either kind rolls back the whole data, so one guard line of 142
  // bytes at 12 replaces even the transform. In the last case 4 bytes remain where the warp
  // versions need 6; that is a refusal, not a rollback, and the lines already shown stay.
  RunCases({
      {"length 0", TaggedBlock("TySh", ByteBuilder()), 12, 0, Header(kTySh, "TySh", 0)},
      {"length 55 is too short", TaggedBlock("TySh", ByteBuilder().zeros(55)), -1, 151, Header(kTySh, "TySh", 55)},
      {"both descriptors and two bytes more",
       TaggedBlock("TySh", TypeToolData(EmptyDescriptor(), EmptyDescriptor(), 2)), 140, 0,
       Concat(Concat(Header(kTySh, "TySh", 128,
                            {U16("Version", 12, 1) + kPs6, transform, U16("Text descriptor version", 62, 50) + kPs6,
                             U32("Descriptor version", 64, 16) + kPs6}),
                     EmptyDescriptorLines(6, 68)),
              Concat(Concat({U16("Wrap descriptor version", 84, 1) + kPs6, U32("Descriptor version", 86, 16) + kPs6},
                            EmptyDescriptorLines(6, 90)),
                     {"F \"Wrap rectangle as double\" @106 +32 f64:0 =\"Left\" f64:0 =\"Top\" f64:100 =\"Right\" "
                      "f64:20 =\"Bottom\"",
                      "F \"Unkown data\" @138 +2"}))},
      // Editors write the rectangle as four 4-byte values.
      {"a rectangle of four 4-byte values and two bytes more",
       TaggedBlock("TySh", TypeToolStart(EmptyDescriptor(), EmptyDescriptor()).u32(0).u32(0xC1CDF000u).u32(7).u32(1).zeros(2)),
       124, 0,
       Concat(Concat(Header(kTySh, "TySh", 112,
                            {U16("Version", 12, 1) + kPs6, transform, U16("Text descriptor version", 62, 50) + kPs6,
                             U32("Descriptor version", 64, 16) + kPs6}),
                     EmptyDescriptorLines(6, 68)),
              Concat(Concat({U16("Wrap descriptor version", 84, 1) + kPs6, U32("Descriptor version", 86, 16) + kPs6},
                            EmptyDescriptorLines(6, 90)),
                     {"F \"Wrap rectangle\" @106 +16 x32:0x00000000 =\"Left\" x32:0xC1CDF000 =\"Top\" "
                      "x32:0x00000007 =\"Right\" x32:0x00000001 =\"Bottom\"",
                      "F \"Unkown data\" @122 +2"}))},
      {"a rectangle cut short fails",
       TaggedBlock("TySh", TypeToolStart(EmptyDescriptor(), EmptyDescriptor()).zeros(15)), -1, 151,
       Concat(Concat(Header(kTySh, "TySh", 109,
                            {U16("Version", 12, 1) + kPs6, transform, U16("Text descriptor version", 62, 50) + kPs6,
                             U32("Descriptor version", 64, 16) + kPs6}),
                     EmptyDescriptorLines(6, 68)),
              Concat({U16("Wrap descriptor version", 84, 1) + kPs6, U32("Descriptor version", 86, 16) + kPs6},
                     EmptyDescriptorLines(6, 90)))},
      {"an unknown type in the warp descriptor drops the transform and the text descriptor too",
       TaggedBlock("TySh", TypeToolData(EmptyDescriptor(), BadDescriptor())), 154, 151,
       Header(kTySh, "TySh", 142, {GuardLine("Data", 12, 142)})},
      {"an unknown type in the text descriptor", TaggedBlock("TySh", TypeToolData(BadDescriptor(), EmptyDescriptor())),
       154, 151, Header(kTySh, "TySh", 142, {GuardLine("Data", 12, 142)})},
      {"no room for the warp versions after the text descriptor",
       TaggedBlock("TySh", ByteBuilder().u16(1).zeros(48).u16(50).u32(16).append(EmptyDescriptor()).u32(0)), -1,
       151,
       Concat(Header(kTySh, "TySh", 76,
                     {U16("Version", 12, 1) + kPs6,
                      "F \"Transform\" @14 +48 f64:0 =\"xx\" f64:0 =\"xy\" f64:0 =\"yx\" f64:0 =\"yy\" f64:0 =\"tx\" "
                      "f64:0 =\"ty\"",
                      U16("Text descriptor version", 62, 50) + kPs6, U32("Descriptor version", 64, 16) + kPs6}),
              EmptyDescriptorLines(6, 68))},
  });
}

// The part of a dump from the line starting with `from` to the one starting with `to` (the end when empty).
std::string Between(const std::string& dump, const std::string& from, const std::string& to) {
  // A missing `from` gives an empty string, so a comparison with expected lines fails instead of
  // passing by chance. `to` is searched from `begin` on, so earlier occurrences do not count; if
  // it is not found, the part runs to the end of the dump.
  const size_t begin = dump.find(from);
  if (begin == std::string::npos) return "";
  const size_t end = to.empty() ? std::string::npos : dump.find(to, begin);
  return dump.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// A color stop takes 20 bytes: location, midpoint, mode, four components and the number of
// transparency stops. The caller must append that many stops itself, or leave them out to build a
// faulty block.
ByteBuilder& ColorStop(ByteBuilder& b, uint32_t location, uint16_t transparencyStops) {
  return b.u32(location).u32(50).u16(3).u16(1).u16(2).u16(3).u16(0).u16(transparencyStops);
}
// These fields add up to 50 bytes. The minimum color is all zeros and the maximum all 0xFF, so
// swapping the two would show in the dump.
ByteBuilder& TransparencyStop(ByteBuilder& b) {
  return b.u32(0).u32(50).u16(100).u16(0).u16(1).u16(32).u16(0).u32(7).u16(1).u16(0).u32(2048).u16(3)
      .zeros(8).fill(8, 0xFF).u16(0);
}
// Version 1, not reversed, dithered, the name "G", and `colorStops`.
ByteBuilder GradientData(uint16_t colorStops) {
  // These 12 bytes put the first color stop at file offset 24. `colorStops` is only the announced
  // number; no stops are written here, so tests can announce more than they supply.
  ByteBuilder b;
  b.u16(1).u8(0).u8(1).u32(1).u16('G').u16(colorStops);
  return b;
}

TEST(GradientBlock, StopsAndTheirNumbering) {
  // Two color stops, the first with no transparency stops, the second with two.
  ByteBuilder data = GradientData(2);
  // The stops stand at 24 and 44, and the two transparency stops of the second at 64 and 114. They
  // end at 164, where the two extra zero bytes become unknown data.
  ColorStop(data, 0, 0);
  ColorStop(data, 4096, 2);
  TransparencyStop(data);
  TransparencyStop(data);
  data.zeros(2);
  testing::Walk w = WalkRecord(TaggedBlock("grdm", data));
  EXPECT_EQ(w.part.result, static_cast<int>(12 + data.size()));
  EXPECT_EQ(w.part.code, 0u);
  // A color stop's node covers only its own 20 bytes, although its transparency stops are nested
  // under it at level 7.
  EXPECT_EQ(testing::Nodes(w.part.dump),
            Lines({"N5 \"Gradient setteings\" @0 +" + std::to_string(12 + data.size()), "N6 \"Color stop[1]\" @24 +20",
                   "N6 \"Color stop[2]\" @44 +20", "N7 \"Trasparency stop[1]\" @64 +50",
                   "N7 \"Trasparency stop[2]\" @114 +50"}));
  const std::string dump = w.part.dump;
  EXPECT_EQ(Between(dump, "F \"Version\"", "N6 \"Color stop[1]\""),
            Lines({"F \"Version\" @12 +2 u16:1" + kPs6, "F \"Reverse\" @14 +1 u8:0", "F \"Dither\" @15 +1 u8:1",
                   U32("Name length", 16, 1), "F \"Name\" @20 +2 \"G\"", U16("Color stop count", 22, 2)}));
  // With no transparency stops the level closes directly after the stop's own fields.
  EXPECT_EQ(Between(dump, "N6 \"Color stop[1]\"", "N6 \"Color stop[2]\""),
            Lines({"N6 \"Color stop[1]\" @24 +20", U32("Location", 24, 0), U32("Midpoint", 28, 50),
                   "F \"Color mode\" @32 +2 u16:3 =\"RGB\"",
                   "F \"Color\" @34 +8 u16:1 =\"Color component[1]\" u16:2 =\"Color component[2]\" u16:3 =\"Color "
                   "component[3]\" u16:0 =\"Color component[4]\"",
                   U16("Color mode", 42, 0), "E6"}));
  // The second color stop's first transparency stop, field by field.
  EXPECT_EQ(Between(dump, "N7 \"Trasparency stop[1]\"", "N7 \"Trasparency stop[2]\""),
            Lines({"N7 \"Trasparency stop[1]\" @64 +50", U32("Location", 64, 0), U32("Midpoint", 68, 50),
                   U16("Opacity", 72, 100), U16("Expansion count", 74, 0), U16("Interpolation", 76, 1),
                   U16("Length", 78, 32) + kPs6, U16("Gradient mode", 80, 0), U32("Random seed", 82, 7),
                   U16("Show transparency", 86, 1), U16("Use vector color", 88, 0), U32("Roughness", 90, 2048),
                   U16("Color model", 94, 3),
                   "F \"Minimum color\" @96 +8 u16:0 =\"Color component[1]\" u16:0 =\"Color component[2]\" u16:0 "
                   "=\"Color component[3]\" u16:0 =\"Color component[4]\"",
                   "F \"Maximum color\" @104 +8 u16:65535 =\"Color component[1]\" u16:65535 =\"Color component[2]\" "
                   "u16:65535 =\"Color component[3]\" u16:65535 =\"Color component[4]\"",
                   U16("Dummy", 112, 0), "E7"}));
  // The last transparency stop starts at 114 and its final field lies 48 bytes in, at 162. Its
  // color stop closes only after it, so E7 comes before E6, and the leftover bytes belong to the
  // block.
  EXPECT_EQ(Between(dump, "F \"Dummy\" @162", ""),
            Lines({U16("Dummy", 162, 0), "E7", "E6", "F \"Unkown data\" @164 +2"}));
}

TEST(GradientBlock, NumberingStartsAgainInEachColorStop) {
  ByteBuilder data = GradientData(2);
  ColorStop(data, 0, 2);
  TransparencyStop(data);
  TransparencyStop(data);
  ColorStop(data, 4096, 2);
  TransparencyStop(data);
  TransparencyStop(data);
  testing::Walk w = WalkRecord(TaggedBlock("grdm", data));
  EXPECT_EQ(w.part.code, 0u);
  // Each color stop with its two transparency stops takes 20 + 100 = 120 bytes, which moves the
  // second one from 24 to 144. Its transparency stops must be numbered 1 and 2 again, not 3 and 4.
  EXPECT_EQ(testing::Grep(w.part.dump, " stop["),
            Lines({"N6 \"Color stop[1]\" @24 +20", "N7 \"Trasparency stop[1]\" @44 +50",
                   "N7 \"Trasparency stop[2]\" @94 +50", "N6 \"Color stop[2]\" @144 +20",
                   "N7 \"Trasparency stop[1]\" @164 +50", "N7 \"Trasparency stop[2]\" @214 +50"}));
}

TEST(GradientBlock, Cases) {
  const char* kGrdm = "Gradient setteings";
  // The second color stop announces one transparency stop, which needs 50 bytes, but only 49
  // follow.
  ByteBuilder oneStopTooMany = GradientData(2);
  ColorStop(oneStopTooMany, 0, 0);
  ColorStop(oneStopTooMany, 0, 1);
  oneStopTooMany.zeros(49);
  // Room for two color stops, but not after the first one's transparency stop.
  ByteBuilder shortSecondStop = GradientData(2);
  // After the count 89 bytes remain, more than the 40 that two color stops need, so a check of the
  // count alone would pass. The first stop and its transparency stop use 70, leaving 19 for a stop
  // of 20.
  ColorStop(shortSecondStop, 0, 1);
  TransparencyStop(shortSecondStop).zeros(19);
  // A block too short for its fixed fields or its name is refused with 162. A stop count that
  // overruns the data is treated differently: the block is consumed, one guard line covers the
  // data from offset 12, and the code stays 0. Three color stops need 60 bytes, so 59 are one too
  // few.
  RunCases({
      {"length 0", TaggedBlock("grdm", ByteBuilder()), 12, 0, Header(kGrdm, "grdm", 0)},
      {"length 7 is too short", TaggedBlock("grdm", ByteBuilder().zeros(7)), -1, 162, Header(kGrdm, "grdm", 7)},
      {"no room for the stop count", TaggedBlock("grdm", ByteBuilder().u16(1).u16(0).u32(0).u8(0)), -1, 162,
       Header(kGrdm, "grdm", 9, {U16("Version", 12, 1) + kPs6, "F \"Reverse\" @14 +1 u8:0",
                                 "F \"Dither\" @15 +1 u8:0", U32("Name length", 16, 0)})},
      {"a name longer than the block", TaggedBlock("grdm", ByteBuilder().u16(1).u16(0).u32(2).u16('G')), -1, 162,
       Header(kGrdm, "grdm", 10, {U16("Version", 12, 1) + kPs6, "F \"Reverse\" @14 +1 u8:0",
                                  "F \"Dither\" @15 +1 u8:0", U32("Name length", 16, 2)})},
      {"more color stops than the data holds", TaggedBlock("grdm", GradientData(3).zeros(59)), 83, 0,
       Header(kGrdm, "grdm", 71, {GuardLine("Data", 12, 71)})},
      {"more transparency stops than the data holds", TaggedBlock("grdm", oneStopTooMany), 113, 0,
       Header(kGrdm, "grdm", 101, {GuardLine("Data", 12, 101)})},
      {"a color stop that does not fit after the first", TaggedBlock("grdm", shortSecondStop), 113, 0,
       Header(kGrdm, "grdm", 101, {GuardLine("Data", 12, 101)})},
  });
}

// Each block is walked at the deepest level that accepts it and then one level further down, where
// it must be refused with code 7.
TEST(DescriptorBlocks, DeepestLevels) {
  struct {
    const char* key;
    ByteBuilder data;
  } blocks[] = {{"SoCo", ByteBuilder().u32(16)},
                {"lfx2", ByteBuilder().u32(0).u32(16)},
                {"TySh", TypeToolData(EmptyDescriptor(), EmptyDescriptor())},
                {"grdm", GradientData(0)}};
  for (const auto& b : blocks) {
    const ByteBuilder block = TaggedBlock(b.key, b.data);
    // Gradient stops nest two levels below their block, so a block at 11 would have them at 13.
    // The limit holds although this gradient announces no stops, so it does not depend on the
    // count.
    const int deepest = std::string(b.key) == "grdm" ? 11 : 12;
    testing::Walk fits = WalkRecord(block, static_cast<uint32_t>(block.size()), deepest);
    EXPECT_EQ(fits.part.result, static_cast<int>(block.size())) << b.key;
    // The block is accepted; the type tool's descriptors would stand at level 13 and are rolled back.
    EXPECT_EQ(fits.part.code, std::string(b.key) == "TySh" ? 7u : 0u) << b.key;
    testing::Walk deeper = WalkRecord(block, static_cast<uint32_t>(block.size()), deepest + 1);
    EXPECT_EQ(deeper.part.result, -1) << b.key;
    EXPECT_EQ(deeper.part.code, 7u) << b.key;
  }
}

// Each announced length is large enough to pass the block's minimum, so the failure has to come
// from reading past the end of the file.
TEST(DescriptorBlocks, FileEndingInsideTheDataSetsTheBlockCode) {
  // The length fits in the record, but the file ends early.
  struct {
    const char* key;
    uint32_t length;
    ByteBuilder data;
    uint32_t code;
  } cases[] = {{"SoCo", 20, ByteBuilder().u16(0), 156},
               {"lfx2", 20, ByteBuilder().u32(0).u16(0), 146},
               {"TySh", 80, ByteBuilder().u16(1).f64(1), 151},
               {"grdm", 40, ByteBuilder().u16(1).u16(0).u32(4).u16('a'), 162}};
  for (const auto& c : cases) {
    // The record is given 12 + length bytes, more than the file has. With the real size the length
    // would already exceed the record, and the read itself would go untested.
    testing::Walk w = WalkRecord(BlockWithLength(c.key, c.length, c.data), 12 + c.length);
    EXPECT_EQ(w.part.result, -1) << c.key;
    EXPECT_EQ(w.part.code, c.code) << c.key;
  }
}

}  // namespace
}  // namespace zud
