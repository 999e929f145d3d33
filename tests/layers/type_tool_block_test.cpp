/*
 * Checks how a type tool block is dissected and how damaged ones fail. TypeTool builds both sides
 * of each comparison from one set of values: data() writes the bytes and dump() the lines expected
 * for them, so a change of layout in one must be made in the other, in the same order. The tests
 * vary those values, or cut and patch the finished bytes, and walk the block at the start of a
 * layer record's extra data. The fixed offsets and cut sizes rest on the default values and must
 * move with them.
 */
#include "psd/layers/type_tool_block.h"

#include <gtest/gtest.h>

#include "tests/layers/tagged_block_builder.h"

namespace zud {
namespace {

using testing::BlockCase;
using testing::ByteBuilder;
using testing::FieldRun;
using testing::HeaderLines;
using testing::Lines;
using testing::TaggedBlock;

// What a test varies in a type tool block.
struct TypeTool {
  // A style takes 26 bytes at version 6 and 27 at 5 or below, where one more byte stands before
  // the last one.
  uint16_t fontVersion = 6;
  int faces = 1;
  int32_t designAxes = 2;    // of each face
  int styles = 1;
  // Its size is also written as the character count of the text information, even when lines is 0.
  std::u16string text = u"abc";  // one line with these characters, none when lines is 0
  int lines = 1;
  size_t rest = 0;           // bytes after the anti alias byte

  ByteBuilder data() const {
    ByteBuilder b;
    // Version and transform take 2 + 6 * 8 = 50 bytes, the least a block with a length other than
    // 0 must hold.
    b.u16(1).f64(1).f64(0).f64(0).f64(1).f64(10.5).f64(-3);
    b.u16(fontVersion).u16(static_cast<uint32_t>(faces));
    for (int f = 0; f < faces; ++f) {
      // A pascal string is one length byte and its characters without padding, 6 bytes for Arial
      // and 5 for Bold; kAxesCountAt adds up these sizes.
      b.u16(1).u32(0).pascal("Arial").pascal("Arial").pascal("Bold").u16(0).i32(designAxes);
      for (int32_t k = 0; k < designAxes; ++k) b.u32(static_cast<uint32_t>(100 + k));
    }
    b.u16(static_cast<uint32_t>(styles));
    for (int s = 0; s < styles; ++s) {
      b.u16(1).u16(1).u32(12).u32(0).u32(0).u32(14).u32(0).u8(1);
      if (fontVersion <= 5) b.u8(0);
      b.u8(0);
    }
    b.u16(0).u32(65536).u32(static_cast<uint32_t>(text.size())).u32(0).u32(0).u32(0).u32(3);
    b.u16(static_cast<uint32_t>(lines));
    for (int l = 0; l < lines; ++l) {
      b.u32(static_cast<uint32_t>(text.size())).u16(0).u16(1);
      // Each character is followed by a second 2-byte value, so it takes 4 bytes; dump() expects
      // one field for the whole run and shows only the characters.
      for (char16_t c : text) b.u16(c).u16(1);
      b.u16(2);
    }
    // These 11 bytes (2 + 8 + 1) bring the data to 180 bytes with the default values, and the
    // block to 192.
    b.u16(0).u64(0x0001000200030004ull).u8(3);
    return b.zeros(rest);
  }
  ByteBuilder block() const { return TaggedBlock("tySh", data()); }

  // The expected dump of the block, walked at level 5.
  std::string dump() const {
    const uint32_t length = static_cast<uint32_t>(data().size());
    // Starts behind the 12 header bytes, since the block stands at offset 0 of the file.
    FieldRun r(12);
    r.field("Version", 2, "u16:1 =\"for Photoshop 5.0\"");
    r.field("Transform", 48,
            "f64:1 =\"xx\" f64:0 =\"xy\" f64:0 =\"yx\" f64:1 =\"yy\" f64:10.5 =\"tx\" f64:-3 =\"ty\"");
    r.label(6, "Font information");
    r.field("Version", 2, "u16:" + std::to_string(fontVersion) + (fontVersion == 6 ? " =\"for Photoshop 5.0\"" : ""));
    r.field("Count(count of faces)", 2, "u16:" + std::to_string(faces));
    for (int f = 1; f <= faces; ++f) {
      r.label(7, "Face[" + std::to_string(f) + "]").field("Mark", 2, "u16:1").field("Font type", 4, "u32:0");
      r.field("Name", 6, "\"Arial\"").field("Family name", 6, "\"Arial\"").field("Style name", 5, "\"Bold\"");
      r.field("Script", 2, "u16:0").field("Count(number of design axes vector)", 4, "u32:" + std::to_string(designAxes));
      // Counted from 1, while data() counts from 0: vector 1 shows 99 + 1 = 100, the first value
      // written.
      for (int k = 1; k <= designAxes; ++k)
        r.field("Design vector[" + std::to_string(k) + "]", 4, "u32:" + std::to_string(99 + k));
      r.end(7);
    }
    r.label(6, "Style information").field("Count(number of styles)", 2, "u16:" + std::to_string(styles));
    for (int s = 1; s <= styles; ++s) {
      r.label(7, "Style[" + std::to_string(s) + "]").field("Mark", 2, "u16:1").field("Face mark", 2, "u16:1");
      r.field("Size", 4, "u32:12").field("Tracking", 4, "u32:0").field("Kerning", 4, "u32:0");
      r.field("Leading", 4, "u32:14").field("Base shift", 4, "u32:0").field("Auto kern", 1, "u8:1");
      if (fontVersion <= 5) r.field("Extra", 1, "u8:0");
      r.field("Rotate", 1, "u8:0").end(7);
    }
    const std::string count = std::to_string(text.size());
    r.label(6, "Text information").field("Type", 2, "u16:0").field("Scaling factor", 4, "u32:65536");
    r.field("Char count", 4, "u32:" + count).field("Horizontal", 4, "u32:0").field("Vertical", 4, "u32:0");
    r.field("Select start", 4, "u32:0").field("Select end", 4, "u32:3");
    r.field("Line count", 2, "u16:" + std::to_string(lines));
    for (int l = 1; l <= lines; ++l) {
      r.label(7, "Line[" + std::to_string(l) + "]").field("Character count", 4, "u32:" + count);
      r.field("Orientation", 2, "u16:0").field("Alignment", 2, "u16:1");
      // Narrows each character to one byte, which gives the right expectation for ASCII text only.
      std::string chars(text.begin(), text.end());
      r.field("Double byte character", static_cast<uint32_t>(4 * text.size()), chars.empty() ? "" : "\"" + chars + "\"");
      r.field("Style", 2, "u16:2").end(7);
    }
    // The font, style and text labels follow one another at level 6 without a level end between
    // them. It comes here, because the color fields belong to the block itself.
    r.end(6).field("Color space", 2, "u16:0").field("Color data", 8, "x64:0x0001000200030004");
    r.field("Anti alias", 1, "u8:3");
    // Leftover bytes bring a second level end with them; with rest at 0 neither line is expected.
    if (rest) r.end(6).field("Unkown", static_cast<uint32_t>(rest));
    return Lines(HeaderLines(5, "Type Tool Info", 0, "tySh", length, r.lines()));
  }
};

// Where the first face's design axes count stands in the data.
constexpr size_t kAxesCountAt = 50 + 4 + 2 + 4 + 6 + 6 + 5 + 2;

// Takes a plain function pointer, so the lambdas passed in must not capture anything.
TypeTool With(void (*change)(TypeTool&)) {
  TypeTool t;
  change(t);
  return t;
}

TEST(TypeToolBlock, MainPaths) {
  const TypeTool plain;
  const TypeTool version5 = With([](TypeTool& t) { t.fontVersion = 5; t.styles = 2; });
  const TypeTool empty = With([](TypeTool& t) { t.faces = 0; t.styles = 0; t.lines = 0; });
  const TypeTool rest = With([](TypeTool& t) { t.rest = 3; t.designAxes = 0; });
  // A length of 0 is accepted as a bare header, but 49 is one byte short of version and transform
  // and fails before either is shown.
  BlockCase cases[] = {
      {"font information version 6: no extra byte", plain.block(), static_cast<int>(plain.block().size()), 0,
       plain.dump()},
      {"version 5: every style has an extra byte", version5.block(), static_cast<int>(version5.block().size()), 0,
       version5.dump()},
      {"no faces, styles or lines", empty.block(), static_cast<int>(empty.block().size()), 0, empty.dump()},
      {"bytes after the anti alias byte", rest.block(), static_cast<int>(rest.block().size()), 0, rest.dump()},
      {"length 0: the header only", TaggedBlock("tySh", ByteBuilder()), 12, 0,
       Lines(HeaderLines(5, "Type Tool Info", 0, "tySh", 0))},
      {"length 49", TaggedBlock("tySh", ByteBuilder().zeros(49)), -1, 137,
       Lines(HeaderLines(5, "Type Tool Info", 0, "tySh", 49))},
  };
  testing::RunBlockCases(cases);
}

// A line of 3 characters takes 22 bytes: 8 for its head, 12 for its characters, 2 for its style.
TEST(TypeToolBlock, ALineOfThreeCharactersTakes22Bytes) {
  const TypeTool t;
  testing::Walk w = testing::WalkRecord(t.block());
  // The line starts at offset 147 of the data, 159 in the file, and 159 + 22 = 181 is where the
  // color follows.
  EXPECT_EQ(testing::Grep(w.part.dump, "\"Character count\""), "F \"Character count\" @159 +4 u32:3\n");
  EXPECT_EQ(testing::Grep(w.part.dump, "\"Color space\""), "F \"Color space\" @181 +2 u16:0\n");
  // One byte less of the color: the line still fits, the color does not.
  w = testing::WalkRecord(TaggedBlock("tySh", testing::WithoutLast(t.data(), 1)));
  EXPECT_EQ(w.part.result, -1);
  EXPECT_EQ(w.part.code, 137u);
  EXPECT_EQ(testing::Grep(w.part.dump, "\"Style\""), "F \"Style\" @179 +2 u16:2\n");
  // Ten of the color's eleven bytes are still there, yet none is shown: the room for all of them
  // is checked before the first.
  EXPECT_EQ(testing::Grep(w.part.dump, "\"Color space\""), "");
}

// Every part is checked against the block's length, the design vectors too:
// a count that runs past the block fails with the block's code instead of
// reading on.
TEST(TypeToolBlock, PartsBeyondTheLengthFail) {
  struct {
    const char* what;
    TypeTool t;
    // Counted back from the end: 15 takes the 11 color bytes, the line's 2-byte style and 2 bytes
    // of its last character. 41 takes the color, 28 bytes of text information and the last 2 of
    // the style.
    size_t cut;            // bytes taken off the end of the data
    // Storing 3 makes the third vector swallow the style count and a mark, so later parts are read
    // 4 bytes late. The line count then reads 3, and the second line asks for 65538 characters.
    uint32_t designAxes;   // stored in place of the first face's count, when not 0
  } cases[] = {
      {"design vectors beyond the block", TypeTool(), 0, 0x7FFFFFFF},
      {"three design vectors where two are", TypeTool(), 0, 3},
      {"the color cut short", TypeTool(), 1, 0},
      {"a line's characters beyond the block", TypeTool(), 15, 0},
      {"a style beyond the block", With([](TypeTool& t) { t.lines = 0; t.text.clear(); }), 41, 0},
  };
  for (auto& c : cases) {
    ByteBuilder data = c.t.data();
    if (c.designAxes) data.set32(kAxesCountAt, c.designAxes);
    // The length is written from the shortened data, so it agrees with the file and the block's
    // own length is what runs out.
    testing::Walk w = testing::WalkRecord(TaggedBlock("tySh", testing::WithoutLast(data, c.cut)));
    EXPECT_EQ(w.part.result, -1) << c.what;
    EXPECT_EQ(w.part.code, 137u) << c.what;
  }
}

TEST(TypeToolBlock, ADesignAxesCountWithTheTopBitSetHasNoVectors) {
  TypeTool t = With([](TypeTool& x) { x.designAxes = 0; });
  ByteBuilder data = t.data();
  // The count acts as a negative number, so no vector is read and the face ends at once, while the
  // dump shows it unsigned. Offset 91 is the header's 12 plus 79.
  data.set32(kAxesCountAt, 0x80000001u);
  testing::Walk w = testing::WalkRecord(TaggedBlock("tySh", data));
  EXPECT_EQ(w.part.result, static_cast<int>(data.size() + 12));
  EXPECT_NE(w.part.dump.find("\"Count(number of design axes vector)\" @91 +4 u32:2147483649\nE7\n"), std::string::npos)
      << w.part.dump;
}

TEST(TypeToolBlock, FileEndingInsideTheBlockSetsItsCode) {
  const TypeTool t;
  ByteBuilder data = t.data();
  // 70 bytes end inside the family name, which spans 66 to 72. Length and count still claim the
  // full block, so the read itself has to fail.
  std::vector<uint8_t> bytes(data.bytes().begin(), data.bytes().begin() + 70);
  ByteBuilder b = testing::BlockWithLength("tySh", static_cast<uint32_t>(data.size()), ByteBuilder().raw(bytes));
  testing::Walk w = testing::WalkRecord(b, static_cast<uint32_t>(data.size() + 12));
  EXPECT_EQ(w.part.result, -1);
  EXPECT_EQ(w.part.code, 137u);
}

TEST(TypeToolBlock, LevelLimits) {
  ByteBuilder b = TypeTool().block();
  const uint32_t size = static_cast<uint32_t>(b.size());
  // The block's node is at the given level, its groups one deeper and faces, styles and lines two
  // deeper. From 11 that reaches 13, the last level allowed; from 12 it would need 14.
  EXPECT_EQ(testing::WalkRecord(b, size, 11).part.result, static_cast<int>(size));
  testing::Walk w = testing::WalkRecord(b, size, 12);
  EXPECT_EQ(w.part.result, -1);
  EXPECT_EQ(w.part.code, 7u);
}

}  // namespace
}  // namespace zud
