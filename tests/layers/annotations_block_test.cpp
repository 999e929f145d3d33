#include "psd/layers/annotations_block.h"

#include <gtest/gtest.h>

#include <vector>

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

// What a test varies in one annotation.
struct Note {
  std::string author = "Me";
  std::string name;
  std::string date = "D:1";
  uint32_t three = 12;       // the length of the three fields, L3
  uint32_t stringLength = 5;  // SL, written when L3 leaves room for it
  uint32_t stringBytes = 5;   // bytes written after the three fields
  uint32_t padding = 1;       // zero bytes after them
  int64_t length = -1;        // the stored annotation length; -1: the bytes that follow, or
                              // with `editor` the annotation's whole size
  // The editor's layout: the annotation length counts its own 4 bytes and
  // L3 = 12 + SL covers the string, which follows the string length at once.
  bool editor = false;
  std::string type = "txtA";
  std::string key = "txtC";

  uint32_t threeLength() const { return editor ? 12 + stringLength : three; }
  ByteBuilder body() const {
    ByteBuilder b;
    b.str(type).u8(1).u8(0).u16(1).u32(1).u32(2).u32(3).u32(4).u32(5).u32(6).u32(7).u32(8);
    b.u16(0).u16(10).u16(20).u16(30).u16(0);
    b.pascal(author, 2).pascal(name, 2).pascal(date, 2);
    if (editor) return b.u32(threeLength()).str(key).u32(stringLength).fill(stringLength, 'x').zeros(padding);
    b.u32(three);
    uint32_t t = three >= 4 ? three - 4 : 0;
    if (t >= 4) b.str(key), t -= 4;
    if (t >= 4) b.u32(stringLength), t -= 4;
    return b.zeros(t).fill(stringBytes, 'x').zeros(padding);
  }
  // The stored annotation length when it is not given.
  uint32_t naturalLength() const { return static_cast<uint32_t>(body().size()) + (editor ? 4 : 0); }
  ByteBuilder bytes() const {
    return ByteBuilder().u32(length < 0 ? naturalLength() : static_cast<uint32_t>(length)).append(body());
  }

  // The annotation's lines, or those up to the three-field length.
  void lines(FieldRun& r, int number, bool stopAtThree = false) const {
    const uint32_t size = static_cast<uint32_t>(body().size()) + 4;
    r.node(6, "Annotation[" + std::to_string(number) + "])", size);
    r.field("Length(Length of this annotation)", 4, "u32:" + std::to_string(naturalLength()));
    r.field("Annotation type", 4, KeyValue(type, false)).field("Open", 1, "u8:1").field("Flag", 1, "u8:0");
    r.field("Optional blocks", 2, "u16:1 =\"For Photoshop 6.0\"");
    r.field("Icon rectangle", 16, "u32:1 =\"Top\" u32:2 =\"Left\" u32:3 =\"Bottom\" u32:4 =\"Right\"");
    r.field("Popup rectangle", 16, "u32:5 =\"Top\" u32:6 =\"Left\" u32:7 =\"Bottom\" u32:8 =\"Right\"");
    r.field("Color", 10, "u16:10 =\"Color[1]\" u16:20 =\"Color[2]\" u16:30 =\"Color[3]\" u16:0 =\"Color[4]\"");
    for (const auto& s : {std::make_pair("Author", author), std::make_pair("Name", name), std::make_pair("Mod date", date)})
      r.field(s.first, static_cast<uint32_t>((s.second.size() + 2) & ~1u),
              s.second.empty() ? "" : "\"" + s.second + "\"");
    r.field("Length(length of the following three fields including this field)", 4,
            "u32:" + std::to_string(threeLength()));
    if (stopAtThree) return;
    if (editor) {
      r.field("Key", 4, KeyValue(key, false)).field("Length(length of the next field)", 4, "u32:" + std::to_string(stringLength));
      if (stringLength) r.field("String", stringLength);
      r.end(6);
      return;
    }
    uint32_t t = three - 4;
    uint32_t sl = 0;
    if (t >= 4) r.field("Key", 4, KeyValue(key, false)), t -= 4;
    if (t >= 4) r.field("Length(length of the next field)", 4, "u32:" + std::to_string(stringLength)), t -= 4,
        sl = stringLength;
    if (t) r.field("Unkown data", t);
    if (sl) r.field("String", sl);
    const uint32_t after = stringBytes + padding - sl;
    if (after) r.field("Padding", after);
    r.end(6);
  }
};

ByteBuilder Annotations(uint32_t count, const std::vector<Note>& notes, size_t rest = 0) {
  ByteBuilder data;
  data.u16(2).u16(1).u32(count);
  for (const Note& n : notes) data.append(n.bytes());
  return TaggedBlock("Anno", data.zeros(rest));
}

FieldRun Head(uint32_t count) {
  FieldRun r(12);
  r.field("Major version", 2, "u16:2 =\"For Photoshop 6.0\"").field("Minor version", 2, "u16:1 =\"For Photoshop 6.0\"");
  r.field("Count(Number of annotations)", 4, "u32:" + std::to_string(count));
  return r;
}

// The dump of a block holding `notes`, counted as `count`, followed by `rest` bytes.
std::string Dump(uint32_t count, const std::vector<Note>& notes, uint32_t rest = 0) {
  FieldRun r = Head(count);
  int number = 1;
  for (const Note& n : notes) n.lines(r, number++);
  if (rest) r.field("Unkown data", rest);
  const uint32_t length = static_cast<uint32_t>(Annotations(count, notes, rest).size() - 12);
  return Lines(HeaderLines(5, "Annotations", 0, "Anno", length, r.lines()));
}

BlockCase Case(const char* what, uint32_t count, const std::vector<Note>& notes, size_t rest = 0) {
  const ByteBuilder b = Annotations(count, notes, rest);
  return {what, b, static_cast<int>(b.size()), 0, Dump(count, notes, static_cast<uint32_t>(rest))};
}

Note With(void (*change)(Note&)) {
  Note n;
  change(n);
  return n;
}

TEST(AnnotationsBlock, MainPaths) {
  const Note three8 = With([](Note& n) { n.three = 8; n.stringBytes = 0; n.padding = 2; });
  const Note three16 = With([](Note& n) { n.three = 16; });
  const Note empty = With([](Note& n) { n.stringLength = 0; n.stringBytes = 0; n.padding = 3; n.author = ""; });
  BlockCase cases[] = {
      Case("count 0 and length 8", 0, {}),
      Case("L3 of 12: key and string length", 1, {Note()}),
      Case("L3 of 8: the key only, the rest is padding", 1, {three8}),
      Case("L3 of 16: key, string length and 4 unknown bytes", 1, {three16}),
      Case("a string length of 0: no string", 1, {empty}),
      Case("two annotations and 3 bytes after them", 2, {Note(), three16}, 3),
      Case("a count with the top bit set: no annotations", 0x80000000u, {}, 6),
      {"length 0", TaggedBlock("Anno", ByteBuilder()), 12, 0, Lines(HeaderLines(5, "Annotations", 0, "Anno", 0))},
  };
  testing::RunBlockCases(cases);
}

Note Editor(const char* type, const char* key, uint32_t stringLength) {
  Note n;
  n.editor = true;
  n.type = type;
  n.key = key;
  n.stringLength = stringLength;
  n.padding = 0;
  return n;
}

// The editor's layout is recognised from the annotation's own bytes: L3 is
// 12 + SL with SL above 0 and the string ends exactly at the annotation's
// start + its length. Annotations that only come close read as before.
TEST(AnnotationsBlock, EditorLayout) {
  const Note text = Editor("txtA", "txtC", 82);
  const Note sound = Editor("sndA", "sndM", 301);
  const Note oneChar = Editor("txtA", "txtC", 4);
  // L3 = 12 + SL, but the string follows the three fields and the length does not count itself.
  const Note commonL3 = With([](Note& n) { n.three = 17; n.stringLength = 5; n.stringBytes = 5; n.padding = 1; });
  // No string and exactly 4 bytes of padding: it would end at start + AL.
  const Note commonEmpty = With([](Note& n) { n.stringLength = 0; n.stringBytes = 0; n.padding = 4; });
  BlockCase cases[] = {
      Case("a text note", 1, {text}),
      Case("a sound note", 1, {sound}),
      Case("a text and a sound note back to back", 2, {text, sound}),
      Case("a one-character text before a note in the common layout", 2, {oneChar, Note()}),
      Case("a note in the common layout, then an editor's note and 3 bytes", 2, {Note(), sound}, 3),
      Case("common layout: L3 of 12 + SL with the string after it", 1, {commonL3}),
      Case("common layout: no string and 4 bytes of padding", 2, {commonEmpty, text}),
  };
  testing::RunBlockCases(cases);
}

// Every annotation's node ends where the next annotation's length field starts.
TEST(AnnotationsBlock, NodesEndWhereTheNextStarts) {
  testing::Walk w = testing::WalkRecord(Annotations(2, {Note(), With([](Note& n) { n.padding = 9; })}));
  const std::string nodes = testing::Nodes(w.part.dump);
  const uint32_t first = static_cast<uint32_t>(Note().bytes().size());
  EXPECT_NE(nodes.find("N6 \"Annotation[1])\" @20 +" + std::to_string(first) + "\n"), std::string::npos) << nodes;
  EXPECT_NE(nodes.find("N6 \"Annotation[2])\" @" + std::to_string(20 + first) + " +"), std::string::npos) << nodes;
  EXPECT_EQ(testing::Grep(w.part.dump, "Length(Length of this annotation)"),
            "F \"Length(Length of this annotation)\" @20 +4 u32:" + std::to_string(first - 4) +
                "\nF \"Length(Length of this annotation)\" @" + std::to_string(20 + first) + " +4 u32:" +
                std::to_string(first - 4 + 8) + "\n");
}

TEST(AnnotationsBlock, Failures) {
  // An annotation of length 49 fails before its node.
  const ByteBuilder short49 = Annotations(1, {With([](Note& n) { n.length = 49; })});
  // A three-field length below 4 would leave less than nothing for the key
  // and the string's length: it fails once it is shown.
  const Note below4 = With([](Note& n) { n.three = 2; n.stringBytes = 2; n.padding = 0; });
  const ByteBuilder below4Block = Annotations(1, {below4});
  FieldRun below4Lines = Head(1);
  below4.lines(below4Lines, 1, true);
  BlockCase cases[] = {
      {"an annotation of length 49", short49, -1, 150,
       Lines(HeaderLines(5, "Annotations", 0, "Anno", static_cast<uint32_t>(short49.size() - 12), Head(1).lines()))},
      {"L3 of 2", below4Block, -1, 150,
       Lines(HeaderLines(5, "Annotations", 0, "Anno", static_cast<uint32_t>(below4Block.size() - 12),
                         below4Lines.lines()))},
  };
  testing::RunBlockCases(cases);
}

TEST(AnnotationsBlock, PartsBeyondTheAnnotationFail) {
  struct {
    const char* what;
    ByteBuilder block;
  } cases[] = {
      {"length 7", TaggedBlock("Anno", ByteBuilder().zeros(7))},
      {"no room for an annotation's length", Annotations(1, {}, 3)},
      {"an annotation longer than the block", Annotations(1, {With([](Note& n) { n.length = 200; })})},
      {"the three-field length beyond the annotation", Annotations(1, {With([](Note& n) { n.three = 40; n.padding = 20; n.length = 50 + 10 + 8 + 20; })})},
      {"the string beyond the annotation", Annotations(1, {With([](Note& n) { n.stringLength = 7; })})},
      {"a name beyond the annotation", Annotations(1, {With([](Note& n) { n.length = 50 + 5; })}, 40)},
      {"a count beyond the annotations", Annotations(2, {Note()})},
      {"an editor's note with a count beyond it", Annotations(2, {Editor("txtA", "txtC", 10)})},
      {"an editor's note with 2 bytes after its string",
       Annotations(1, {With([](Note& n) { n = Editor("txtA", "txtC", 10); n.padding = 2; })})},
      {"an editor's note longer than the block",
       Annotations(1, {With([](Note& n) { n = Editor("txtA", "txtC", 10); n.length = n.naturalLength() + 2; })})},
      {"an editor's note whose length runs 2 bytes past the block",
       Annotations(1, {With([](Note& n) { n = Editor("txtA", "txtC", 10); n.length = n.naturalLength() + 6; })}, 4)},
  };
  for (auto& c : cases) {
    testing::Walk w = testing::WalkRecord(c.block);
    EXPECT_EQ(w.part.result, -1) << c.what;
    EXPECT_EQ(w.part.code, 150u) << c.what;
  }
}

TEST(AnnotationsBlock, LevelLimits) {
  ByteBuilder b = Annotations(1, {Note()});
  const uint32_t size = static_cast<uint32_t>(b.size());
  EXPECT_EQ(testing::WalkRecord(b, size, 12).part.result, static_cast<int>(size));
  testing::Walk w = testing::WalkRecord(b, size, 13);
  EXPECT_EQ(w.part.result, -1);
  EXPECT_EQ(w.part.code, 7u);
}

}  // namespace
}  // namespace zud
