/*
 * Runs whole descriptors of the three forms through the parser and compares the outcome, the
 * recorded code, the file position and the complete dump. Most tests build bytes with a
 * ByteBuilder, pass them to RunGuarded with a form and a starting level, and list the expected
 * lines with their offsets. Success leaves the detailed lines of nodes and fields. A rollback
 * leaves one guard line and the position at the end of the guarded bytes, so there the code tells
 * one refusal from another. Nested and Holding build the repeated byte patterns for the depth,
 * dispatch and reference tests.
 */
#include "psd/descriptors/descriptor_parser.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/descriptors/descriptor_builder.h"

namespace zud {
namespace {

using testing::ByteBuilder;
using testing::FullDescriptor;
using testing::GuardLine;
using testing::IdKey;
using testing::IdText;
using testing::Key4;
using testing::Lines;
using testing::RunGuarded;
using L = std::vector<std::string>;

// The code RunGuarded hands to the guarded parse. Finding it in a result means a step failed with
// the caller's code. A depth refusal records 7 instead, and an unknown flag in form 1 records
// nothing.
constexpr uint32_t kCode = testing::kTestCode;

// Builds the dump line of a four-byte unsigned number: Count("Length", 28, 3) gives label Length,
// offset 28, size 4 and u32:3. A signed count has to be cast first, so -1 is expected as
// 4294967295.
std::string Count(const char* label, uint32_t offset, uint32_t n) {
  return "F \"" + std::string(label) + "\" @" + std::to_string(offset) + " +4 u32:" + std::to_string(n);
}

// Level 2 is the descriptor's own node. Its items open nodes at level 3 and the list's element one
// at level 4. The key and type code of an item are recorded before its node opens, the value
// inside it.
TEST(FullDescriptor, HeaderAndItems) {
  // A name, then a long, a text, a nested descriptor and a list of one boolean.
  ByteBuilder b;
  // A count of four bytes and two units of two bytes make 8, so the class ID starts at 8. A name
  // that is not empty gets its own "ClassID" line; an empty one gets none.
  b.unicode(u"Ab");                                        // 0..8
  IdKey(b, "null");                                        // 8..16
  b.u32(4);                                                // 16..20
  // The key takes 4 bytes of zero length and 4 characters, the type code 4 and the number 4, which
  // moves the offset from 20 to 36.
  IdKey(b, "Scl ").str("long").i32(-3);                    // 20..28, 28..32, 32..36
  // Here the key has an explicit length of 2, so it takes 4 + 2 = 6 bytes rather than 8, and the
  // offsets that follow are no longer multiples of four.
  IdText(b, "nm").str("TEXT").unicode(u"x");               // 36..42, 42..46, 46..52
  // The nested descriptor has a full header of 4 + 8 + 4 = 16 bytes. Its empty name at 64 leaves
  // no line, which is why the first field inside the node is the class ID at 68.
  IdKey(b, "Clr ").str("Objc").append(FullDescriptor("RGBC", 0));  // 52..60, 60..64, 64..80
  // A list stores its element count, then a type code and a value for each element, without keys.
  // The boolean is a single byte at 100, so the input ends at 101.
  IdKey(b, "Lst ").str("VlLs").u32(1).str("bool").u8(1);   // 80..88, 88..92, 92..96, 96..100, 100
  testing::GuardedRun g = RunGuarded(b, 3, 2);
  EXPECT_EQ(g.outcome, GuardOutcome::Parsed);
  EXPECT_EQ(g.left, 0u);
  EXPECT_EQ(g.part.code, 0u);
  // The order of lines matters as much as their content: an N line opens a node at the given level
  // and the E line of the same level closes it after everything nested inside. A change to one
  // size in the input shifts the offsets of the lines after it.
  EXPECT_EQ(g.part.dump,
            Lines({"N2 \"Descriptor\"", "F \"ClassID\" @0 +8 \"Ab\"", "F \"ClassID2\" @8 +8 \"null\"",
                   Count("Number of items", 16, 4),
                   "F \"Key[1]\" @20 +8 \"Scl \"", Key4("Type[1]", 28, "long"), "N3 \"item Type[1]\"",
                   "F \"Value\" @32 +4 i32:-3", "E3",
                   "F \"Key[2]\" @36 +6 \"nm\"", Key4("Type[2]", 42, "TEXT"), "N3 \"item Type[2]\"",
                   "F \"Unicode string\" @46 +6 \"x\"", "E3",
                   "F \"Key[3]\" @52 +8 \"Clr \"", Key4("Type[3]", 60, "Objc"), "N3 \"item Type[3]\"",
                   "F \"ClassID2\" @68 +8 \"RGBC\"", Count("Number of items", 76, 0), "E3",
                   "F \"Key[4]\" @80 +8 \"Lst \"", Key4("Type[4]", 88, "VlLs"), "N3 \"item Type[4]\"",
                   Count("Item(number of items)", 92, 1), Key4("Type", 96, "bool"), "N4 \"item Type\"",
                   "F \"Value\" @100 +1 u8:1", "E4", "E3", "E2"}));
}

// Raw data ("tdta": a text layer's engine data) and a path ("Pth ") are a
// length and that many bytes, shown as an alias is, in a descriptor and in a list.
TEST(FullDescriptor, RawDataAndPathsAreLengthsAndBytes) {
  ByteBuilder b = FullDescriptor("null", 3);                   // 0..16
  // The length at 28 covers the data alone, so the "Handle" line starts at 32 with size 3 and the
  // next key follows at 35 without padding.
  IdKey(b, "EngD").str("tdta").u32(3).str("abc");              // 16..24, 24..28, 28..32, 32..35
  // With length 0 the "Length" line is the whole content of the node; no "Handle" line of size 0
  // is expected.
  IdKey(b, "Usng").str("Pth ").u32(0);                         // 35..43, 43..47, 47..51
  IdKey(b, "Lst ").str("VlLs").u32(1).str("tdta").u32(1).u8(7);  // 51..59, 59..63, 63..67, 67..71, 71..75, 75
  testing::GuardedRun g = RunGuarded(b, 3, 2);
  EXPECT_EQ(g.outcome, GuardOutcome::Parsed);
  EXPECT_EQ(g.left, 0u);
  EXPECT_EQ(g.part.dump,
            Lines({"N2 \"Descriptor\"", "F \"ClassID2\" @4 +8 \"null\"", Count("Number of items", 12, 3),
                   "F \"Key[1]\" @16 +8 \"EngD\"", Key4("Type[1]", 24, "tdta"), "N3 \"item Type[1]\"",
                   Count("Length", 28, 3), "F \"Handle\" @32 +3", "E3",
                   "F \"Key[2]\" @35 +8 \"Usng\"", Key4("Type[2]", 43, "Pth "), "N3 \"item Type[2]\"",
                   Count("Length", 47, 0), "E3",
                   "F \"Key[3]\" @51 +8 \"Lst \"", Key4("Type[3]", 59, "VlLs"), "N3 \"item Type[3]\"",
                   Count("Item(number of items)", 63, 1), Key4("Type", 67, "tdta"), "N4 \"item Type\"",
                   Count("Length", 71, 1), "F \"Handle\" @75 +1", "E4", "E3", "E2"}));
}

// The item count is signed, and a negative one means no items, just as zero does. Were -1 taken as
// unsigned, the parser would look for a first item after the 16 header bytes and fail.
TEST(FullDescriptor, NoItems) {
  for (int32_t items : {0, -1}) {
    testing::GuardedRun g = RunGuarded(FullDescriptor("null", items), 3, 2);
    EXPECT_EQ(g.outcome, GuardOutcome::Parsed);
    EXPECT_EQ(g.left, 0u) << "the four bytes of the empty name's count are consumed";
    // The dump shows the raw number, so the cast turns -1 into 4294967295 although the parser
    // treats it as a count without items.
    EXPECT_EQ(g.part.dump, Lines({"N2 \"Descriptor\"", "F \"ClassID2\" @4 +8 \"null\"",
                                  Count("Number of items", 12, static_cast<uint32_t>(items)), "E2"}));
  }
}

// "Idnt" is an element type inside references but no value type of a descriptor. The two items
// before it parse well and have already been recorded when the third fails, so an expected dump of
// a single line shows that the rollback takes them back too.
TEST(DescriptorGuard, AnUnknownTypeInTheThirdItemDropsTheFirstTwo) {
  ByteBuilder b = FullDescriptor("null", 3);
  IdKey(b, "Frst").str("long").i32(1);
  IdKey(b, "Scnd").str("bool").u8(0);
  IdKey(b, "Thrd").str("Idnt").u32(4).str("data");
  // Taken before the trailing data is added: the header is 16 bytes and the items 16, 13 and 20,
  // so 65 bytes are guarded out of 69. With both sizes equal, the position check could not tell
  // the end of the guard from the end of the input.
  const uint32_t guarded = static_cast<uint32_t>(b.size());
  b.str("more");  // data after the guarded bytes
  testing::GuardedRun g = RunGuarded(b, 3, 2, guarded);
  EXPECT_EQ(g.outcome, GuardOutcome::RolledBack);
  EXPECT_EQ(g.part.code, kCode) << "the code of the failing step stays recorded";
  EXPECT_EQ(g.part.dump, Lines({GuardLine("Descriptor", 0, guarded)}));
  EXPECT_EQ(g.part.position, guarded) << "the file stands right after the guarded data";
}

// Two limits apply to the same label. The mark keeps 259 of the 300 characters, and the line
// written at the rollback shows 255 of those.
TEST(DescriptorGuard, LabelIsCutTo259Characters) {
  const std::string longLabel(300, 'L');
  testing::PartResult r = testing::AnalyzePart(ByteBuilder().zeros(16), [&](PsdAnalyzer& a) {
    DescriptorMark mark;
    // Guards 10 of the 16 bytes from offset 0. Nothing is parsed in between, so the position of 10
    // after the rollback comes from the mark alone.
    if (!SaveDescriptorMark(a, &mark, longLabel.c_str(), 10)) return -1;
    EXPECT_EQ(std::strlen(mark.label), 259u);
    // A missing mark or label is refused with false. The refusal for the missing label has to
    // leave the mark as it was, because the rollback below still uses its label and its size of
    // 10.
    EXPECT_FALSE(SaveDescriptorMark(a, nullptr, "x", 1));
    EXPECT_FALSE(SaveDescriptorMark(a, &mark, nullptr, 1));
    return RollBackDescriptor(a, &mark) ? 0 : -1;
  });
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.position, 10);
  EXPECT_EQ(r.dump, Lines({GuardLine(std::string(255, 'L'), 0, 10)})) << "a label record holds 255 characters";
}

// Descriptors nested `depth` deep below an outermost one at level 2.
ByteBuilder Nested(int depth) {
  // The innermost descriptor has no items, and each one around it adds a 16-byte header, an 8-byte
  // key and a 4-byte type code. Nested(11) is therefore 16 + 11 * 28 = 324 bytes long.
  ByteBuilder b = FullDescriptor("null", depth > 0 ? 1 : 0);
  if (depth > 0) IdKey(b, "nest").str("Objc").append(Nested(depth - 1));
  return b;
}

// The limit differs for containers and plain values: a descriptor or a list may open its node at
// level 12, while a number inside that list may still open one at 13.
TEST(DescriptorDepth, ContainersStopAtLevelTwelve) {
  testing::GuardedRun deepest = RunGuarded(Nested(10), 3, 2);  // the innermost at level 12
  EXPECT_EQ(deepest.outcome, GuardOutcome::Parsed);
  // Starting from level 2, ten nested descriptors reach 2 + 10 = 12. Finding this node shows that
  // the innermost one was really opened and not just skipped by its size.
  EXPECT_NE(deepest.part.dump.find("N12 \"item Type[1]\""), std::string::npos);

  ByteBuilder tooDeep = Nested(11);  // the innermost at level 13
  testing::GuardedRun g = RunGuarded(tooDeep, 3, 2);
  EXPECT_EQ(g.outcome, GuardOutcome::RolledBack);
  // Code 7 belongs to the depth check. Seeing it rather than kCode shows that the parse stopped
  // because of the level and not because bytes ran out or a type was unknown.
  EXPECT_EQ(g.part.code, 7u);
  // The eleven descriptors that were opened before the refusal leave no trace; the guard line
  // covers the whole input.
  EXPECT_EQ(g.part.dump, Lines({GuardLine("Descriptor", 0, static_cast<uint32_t>(tooDeep.size()))}));

  // A list at level 12 still holds plain values at level 13.
  ByteBuilder list = FullDescriptor("null", 1);
  IdKey(list, "lst ").str("VlLs").u32(1).str("long").u32(1);
  // Level 11 for the outermost descriptor puts the list at 12 and its number at 13, so both limits
  // are met exactly in one run.
  testing::GuardedRun values = RunGuarded(list, 3, 11);
  EXPECT_EQ(values.outcome, GuardOutcome::Parsed);
  EXPECT_NE(values.part.dump.find("N13 \"item Type\""), std::string::npos);
}

// In form 2 class IDs, keys and type codes are four bare characters without a length in front. The
// descriptor has no name either, so the class ID is at 0, the item count at 4 and the first key at
// 8.
TEST(CompactDescriptor, ClassIdReadOrSkipped) {
  ByteBuilder withClass;
  // The text takes a count of 4 bytes and one unit of 2, which gives the "String" line at 16 its
  // size of 6.
  withClass.str("Grdn").u32(1).str("Nm  ").str("TEXT").unicode(u"G");
  testing::GuardedRun g = RunGuarded(withClass, 2, 3);
  EXPECT_EQ(g.outcome, GuardOutcome::Parsed);
  EXPECT_EQ(g.part.dump,
            Lines({"N3 \"Descriptor\"", Key4("ClassID", 0, "Grdn"), Count("Number of items", 4, 1),
                   Key4("Key[1]", 8, "Nm  "), Key4("Type[1]", 12, "TEXT"), "N4 \"item Type[1]\"",
                   "F \"String\" @16 +6 \"G\"", "E4", "E3"}));

  // The outermost descriptor of an action item has no class ID; one nested in a list has.
  ByteBuilder skipped;
  // The input begins with the item count, since the outermost class ID is left out. The skip must
  // not pass down to the descriptor in the list: its "Pnt " at 20 would otherwise be taken for an
  // item count.
  skipped.u32(1).str("T   ").str("VlLs").u32(1).str("Objc").str("Pnt ").u32(0);
  testing::GuardedRun s = RunGuarded(skipped, 2, 3, -1, true);
  EXPECT_EQ(s.outcome, GuardOutcome::Parsed);
  EXPECT_EQ(s.part.dump,
            Lines({"N3 \"Descriptor\"", Count("Number of items", 0, 1), Key4("Key[1]", 4, "T   "),
                   Key4("Type[1]", 8, "VlLs"), "N4 \"item Type[1]\"", Count("Item(number of items)", 12, 1),
                   Key4("Type", 16, "Objc"), "N5 \"item Type\"", Key4("ClassID", 20, "Pnt "),
                   Count("Number of items", 24, 0), "E5", "E4", "E3"}));

  // The key and the type code are checked together.
  ByteBuilder cut;
  // After the count 7 bytes remain, one short of the 8 that a key and a type code need together.
  cut.u32(1).str("T   ").str("VlL");
  testing::GuardedRun c = RunGuarded(cut, 2, 3, -1, true);
  EXPECT_EQ(c.outcome, GuardOutcome::RolledBack);
  EXPECT_EQ(c.part.code, kCode);
  // The position is the end of the 11 guarded bytes, where the rollback puts it, and does not tell
  // where reading stopped.
  EXPECT_EQ(c.part.position, 11);
}

// In form 1 a key and a flag come first, and the flag decides what follows. Flag 0 leads to a type
// code and a value. 0x80004000, 0x80000000 and 0x4000 take fixed runs of IDs and numbers. 0x2000
// takes two IDs and is followed by a new key and flag.
TEST(FlaggedDescriptor, FlagTable) {
  // The sizes follow from the flags. After the 8 bytes of key and flag, 0x80004000 needs 20 more,
  // so the row with 16 zeros has 24 of 28 bytes and rolls back. 0x4000 needs 16 more, 24 in all.
  // The row with 0x2000 takes 20 bytes up to its second flag, whose own 4 bytes and 12 more end it
  // at 36.
  struct {
    const char* what;
    ByteBuilder bytes;
    GuardOutcome outcome;
    uint32_t code;
    L lines;
  } cases[] = {
      {"nothing to read: the node alone", ByteBuilder(), GuardOutcome::Parsed, 0, {"N3 \"Descriptor\"", "E3"}},
      {"flag 0: a typed value with the plain string label",
       ByteBuilder().str("Nm  ").u32(0).str("TEXT").u32(2).str("ab"), GuardOutcome::Parsed, 0,
       {"N3 \"Descriptor\"", Key4("KeyID", 0, "Nm  "), Count("Flag", 4, 0), Key4("TypeID", 8, "TEXT"),
        "N4 \"item Type\"", Count("String length", 12, 2), "F \"String\" @16 +2 \"ab\"", "E4", "E3"}},
      {"flag 0x80004000 takes 28 bytes in all",
       ByteBuilder().str("null").u32(0x80004000u).str("Lyr ").u32(1).str("Ordn").u32(2).u32(3),
       GuardOutcome::Parsed, 0,
       {"N3 \"Descriptor\"", Key4("KeyID", 0, "null"), Count("Flag", 4, 0x80004000u), Key4("UnkownID", 8, "Lyr "),
        Count("Unkown data", 12, 1), Key4("UnkownID", 16, "Ordn"), Count("Unkown data", 20, 2),
        Count("Unkown data", 24, 3), "E3"}},
      {"flag 0x2000, then flag 0x80000000",
       ByteBuilder().str("null").u32(0x2000).str("Lyr ").str("Ordn").str("T   ").u32(0x80000000u).str("Chnl")
           .u32(5).u32(6),
       GuardOutcome::Parsed, 0,
       {"N3 \"Descriptor\"", Key4("KeyID", 0, "null"), Count("Flag", 4, 0x2000), Key4("UnkownID", 8, "Lyr "),
        Key4("UnkownID", 12, "Ordn"), Key4("KeyID", 16, "T   "), Count("Flag", 20, 0x80000000u),
        Key4("UnkownID", 24, "Chnl"), Count("Unkown data", 28, 5), Count("Unkown data", 32, 6), "E3"}},
      {"flag 0x4000", ByteBuilder().str("null").u32(0x4000).str("Lyr ").u32(1).u32(2).u32(3),
       GuardOutcome::Parsed, 0,
       {"N3 \"Descriptor\"", Key4("KeyID", 0, "null"), Count("Flag", 4, 0x4000), Key4("UnkownID", 8, "Lyr "),
        Count("Unkown data", 12, 1), Count("Unkown data", 16, 2), Count("Unkown data", 20, 3), "E3"}},
      {"the further bytes of a flag are checked before the first is read",
       ByteBuilder().str("null").u32(0x80004000u).zeros(16), GuardOutcome::RolledBack, kCode,
       {GuardLine("Descriptor", 0, 24)}},
      {"an unknown flag fails without a code of its own", ByteBuilder().str("null").u32(1).zeros(8),
       GuardOutcome::RolledBack, 0, {GuardLine("Descriptor", 0, 16)}},
  };
  for (const auto& c : cases) {
    testing::GuardedRun g = RunGuarded(c.bytes, 1, 3);
    EXPECT_EQ(g.outcome, c.outcome) << c.what;
    // An unknown flag leaves the code at 0 in spite of the rollback, so the code alone does not
    // tell success from failure; the outcome has to be checked as well.
    EXPECT_EQ(g.part.code, c.code) << c.what;
    EXPECT_EQ(g.part.dump, Lines(c.lines)) << c.what;
    // Holds for parsed and rolled back rows alike, because the guard covers the whole input and a
    // rollback moves to its end.
    EXPECT_EQ(g.part.position, static_cast<int64_t>(c.bytes.size())) << c.what;
    // The remaining count is compared just for parsed rows. For a rollback the position above is
    // what the test relies on.
    if (c.outcome == GuardOutcome::Parsed) {
      EXPECT_EQ(g.left, 0u) << c.what;
    }
  }
}

// One item of type `type` holding `value`, in a descriptor of `form` (the
// class ID read in form 2), or in a list of `form` inside such a descriptor.
ByteBuilder Holding(int form, bool inList, const std::string& type, const ByteBuilder& value) {
  // The item is put together first, since its layout is the same in the three forms: a type code
  // and the value, with "VlLs" and a count of 1 in front when it sits in a list.
  ByteBuilder item;
  if (inList) item.str("VlLs").u32(1);
  item.str(type).append(value);
  ByteBuilder b;
  // The form decides what stands before the item: a key and flag 0 in form 1 (8 bytes), a class
  // ID, a count and a key in form 2 (12 bytes), a full header and a key as ID string in form 3 (24
  // bytes). A value held directly thus starts at 12, 16 or 28, and one in a list 8 bytes later.
  switch (form) {
    case 1: b.str("key ").u32(0).append(item); break;
    case 2: b.str("null").u32(1).str("key ").append(item); break;
    default: b = FullDescriptor("null", 1); IdKey(b, "key ").append(item);
  }
  return b;
}

// Whether these two types are accepted depends on the form and on the holder. A descriptor takes
// them directly in form 3 alone, while a list takes them in all three forms.
TEST(ValueDispatch, ObjectArraysAndUnitFloatListsOnlyInFullDescriptorsAndLists) {
  ByteBuilder objectArray;  // leading word, no name, class ID, no items
  // The header keeps its long layout in every form: a word, a name count, a class ID as ID string
  // and an item count, 20 bytes in all. The same bytes can therefore serve the lists of forms 1
  // and 2.
  objectArray.u32(1).u32(0);
  IdKey(objectArray, "Pnt ").u32(0);
  const ByteBuilder unitFloats = ByteBuilder().str("#Pxl").u32(1).f64(3);
  struct {
    int form;
    bool inList;
    bool accepted;
  } cases[] = {{3, false, true}, {2, false, false}, {1, false, false},
               {3, true, true},  {2, true, true},   {1, true, true}};
  for (const auto& c : cases) {
    // The braced list needs two pairs of one type; make_pair drops the const of unitFloats, which
    // makes them match. The type is a plain character pointer here, hence the conversion to a
    // string below.
    for (const auto& [type, value] : {std::make_pair("ObAr", objectArray), std::make_pair("UnFl", unitFloats)}) {
      ByteBuilder b = Holding(c.form, c.inList, type, value);
      testing::GuardedRun g = RunGuarded(b, c.form, 3);
      const std::string what = std::string(type) + " in form " + std::to_string(c.form) + (c.inList ? " list" : "");
      EXPECT_EQ(g.outcome, c.accepted ? GuardOutcome::Parsed : GuardOutcome::RolledBack) << what;
      // A refused type ends with kCode, as an unknown one does. The position is the end of the
      // input either way and cannot tell the two results apart.
      EXPECT_EQ(g.part.code, c.accepted ? 0u : kCode) << what;
      EXPECT_EQ(g.part.position, static_cast<int64_t>(b.size())) << what;
    }
  }
}

TEST(ValueDispatch, ObjectArrayHeader) {
  ByteBuilder value;
  // The leading word is shown at 28 and not interpreted. The name takes 4 + 2 * 2 = 8 bytes from
  // 32, the class ID 8 from 40, and the item count stands at 48. The labels differ from those of a
  // descriptor header: "ClassID as string" for the name and "Number of item" for the count.
  value.u32(7).unicode(u"Pt");
  IdKey(value, "Pnt ").u32(0);
  testing::GuardedRun g = RunGuarded(Holding(3, false, "ObAr", value), 3, 2);
  EXPECT_EQ(g.outcome, GuardOutcome::Parsed);
  EXPECT_EQ(g.part.dump,
            Lines({"N2 \"Descriptor\"", "F \"ClassID2\" @4 +8 \"null\"", Count("Number of items", 12, 1),
                   "F \"Key[1]\" @16 +8 \"key \"", Key4("Type[1]", 24, "ObAr"), "N3 \"item Type[1]\"",
                   Count("Unkown data", 28, 7), "F \"ClassID as string\" @32 +8 \"Pt\"",
                   "F \"ClassID2\" @40 +8 \"Pnt \"", Count("Number of item", 48, 0), "E3", "E2"}));
}

// The holder changes the label, not the layout. The text in form 1 is still a length and single
// bytes: key, flag, list type, list count, element type and length take 4 bytes each, so the
// character is at 24 with size 1.
TEST(ValueDispatch, TextInListsOfEveryFormIsAUnicodeStringLabel) {
  testing::GuardedRun g = RunGuarded(Holding(1, true, "TEXT", ByteBuilder().u32(1).str("a")), 1, 3);
  EXPECT_EQ(g.outcome, GuardOutcome::Parsed);
  EXPECT_NE(g.part.dump.find("F \"Unicode string\" @24 +1 \"a\""), std::string::npos) << g.part.dump;
}

// Covers an identifier followed by a second element. If the identifier took a wrong number of
// bytes, the type code of the next element would be read from the wrong place and the parse would
// fail.
TEST(Reference, AnIdentifierThenAnotherElement) {
  // A layer chosen by its ID as recent versions record it: an identifier, then another element.
  struct {
    int form;
    ByteBuilder refs;
    L lines;
  } cases[] = {
      {3,
       ByteBuilder().u32(2).str("Idnt").u32(0).str("Lyr ").u32(0).str("Lyr ").u32(42).str("rele").u32(0)
           .str("Dcmn").u32(0).str("Dcmn").u32(1),
       {"N2 \"Descriptor\"", "F \"ClassID2\" @4 +8 \"null\"", Count("Number of items", 12, 1),
        "F \"Key[1]\" @16 +8 \"key \"", Key4("Type[1]", 24, "obj "), "N3 \"item Type[1]\"",
        Count("Length(number of items)", 28, 2), Key4("TypeID", 32, "Idnt"), "N4 \"item Type\"",
        "F \"ClassID as string\" @36 +8 \"Lyr \"", "F \"ClassID\" @44 +8 \"Lyr \"", Count("Identifier", 52, 42),
        "E4", Key4("TypeID", 56, "rele"), "N4 \"item Type\"", "F \"ClassID as string\" @60 +8 \"Dcmn\"",
        "F \"ClassID\" @68 +8 \"Dcmn\"", Count("Offset", 76, 1), "E4", "E3", "E2"}},
      {2, ByteBuilder().u32(2).str("Idnt").str("Lyr ").u32(42).str("prop").str("Lyr ").str("Nm  "),
       {"N2 \"Descriptor\"", Key4("ClassID", 0, "null"), Count("Number of items", 4, 1), Key4("Key[1]", 8, "key "),
        Key4("Type[1]", 12, "obj "), "N3 \"item Type[1]\"", Count("Length(number of items)", 16, 2),
        Key4("TypeID", 20, "Idnt"), "N4 \"item Type\"", Key4("ClassID", 24, "Lyr "), Count("Identifier", 28, 42),
        "E4", Key4("TypeID", 32, "prop"), "N4 \"item Type\"", Key4("ClassID", 36, "Lyr "),
        Key4("KeyID", 40, "Nm  "), "E4", "E3", "E2"}},
  };
  // The type code of an element is recorded before its node opens, as for items. In form 3 an
  // element's class comes twice, as a name and as an ID string; the name has length 0 here and
  // falls back to four characters, so "Lyr " shows up in both lines.
  for (const auto& c : cases) {
    ByteBuilder b = Holding(c.form, false, "obj ", c.refs);
    testing::GuardedRun g = RunGuarded(b, c.form, 2);
    EXPECT_EQ(g.outcome, GuardOutcome::Parsed) << "form " << c.form;
    EXPECT_EQ(g.part.position, static_cast<int64_t>(b.size())) << "form " << c.form;
    EXPECT_EQ(g.part.dump, Lines(c.lines)) << "form " << c.form;
  }

  // Form 1 holds exactly one element: the identifier alone.
  ByteBuilder one;
  // A reference in form 1 has no element count. Its class ID and key stand before the type code,
  // at 12 and 16, and the identifier node holds just the number at 24.
  one.str("Lyr ").str("Nm  ").str("Idnt").u32(42);
  testing::GuardedRun f1 = RunGuarded(Holding(1, false, "obj ", one), 1, 3);
  EXPECT_EQ(f1.outcome, GuardOutcome::Parsed);
  EXPECT_EQ(f1.part.dump,
            Lines({"N3 \"Descriptor\"", Key4("KeyID", 0, "key "), Count("Flag", 4, 0), Key4("TypeID", 8, "obj "),
                   "N4 \"item Type\"", Key4("ClassID", 12, "Lyr "), Key4("KeyID", 16, "Nm  "),
                   Key4("TypeID", 20, "Idnt"), "N5 \"item Type\"", Count("Identifier", 24, 42), "E5", "E4", "E3"}));
}

TEST(Reference, ElementsAndRefusals) {
  // Form 3: two elements, a name and an enumerated reference.
  ByteBuilder refs;
  // The name's length counts units, not bytes: 1 stands for the two bytes at 56, and the next
  // element starts right after them at 58, without a terminator.
  refs.u32(2).str("name").u32(0).str("Lyr ").u32(0).str("Lyr ").u32(1).u16('B');
  // An enumerated reference in form 3 has four parts of 8 bytes here: a class name and three ID
  // strings, from 62 to the end at 94.
  refs.str("Enmr").u32(0).str("Lyr ").u32(0).str("Lyr ").u32(0).str("Ordn").u32(0).str("Trgt");
  testing::GuardedRun g = RunGuarded(Holding(3, false, "obj ", refs), 3, 2);
  EXPECT_EQ(g.outcome, GuardOutcome::Parsed);
  EXPECT_EQ(g.part.dump,
            Lines({"N2 \"Descriptor\"", "F \"ClassID2\" @4 +8 \"null\"", Count("Number of items", 12, 1),
                   "F \"Key[1]\" @16 +8 \"key \"", Key4("Type[1]", 24, "obj "), "N3 \"item Type[1]\"",
                   Count("Length(number of items)", 28, 2), Key4("TypeID", 32, "name"), "N4 \"item Type\"",
                   "F \"ClassID as string\" @36 +8 \"Lyr \"", "F \"ClassID\" @44 +8 \"Lyr \"",
                   Count("Length of name", 52, 1), "F \"Name\" @56 +2 \"B\"", "E4", Key4("TypeID", 58, "Enmr"),
                   "N4 \"item Type\"", "F \"ClassID as string\" @62 +8 \"Lyr \"", "F \"KeyID\" @70 +8 \"Lyr \"",
                   "F \"TypeID\" @78 +8 \"Ordn\"", "F \"Enum\" @86 +8 \"Trgt\"", "E4", "E3", "E2"}));

  // Form 1: a class ID and a key, then exactly one element.
  ByteBuilder one;
  // The same layout as for the identifier above, with an index: the value holds no class of its
  // own, since that was already read in front of the type code.
  one.str("Lyr ").str("Nm  ").str("indx").u32(3);
  testing::GuardedRun f1 = RunGuarded(Holding(1, false, "obj ", one), 1, 3);
  EXPECT_EQ(f1.outcome, GuardOutcome::Parsed);
  EXPECT_EQ(f1.part.dump,
            Lines({"N3 \"Descriptor\"", Key4("KeyID", 0, "key "), Count("Flag", 4, 0), Key4("TypeID", 8, "obj "),
                   "N4 \"item Type\"", Key4("ClassID", 12, "Lyr "), Key4("KeyID", 16, "Nm  "),
                   Key4("TypeID", 20, "indx"), "N5 \"item Type\"", Count("Index value", 24, 3), "E5", "E4", "E3"}));

  // A type a reference does not hold and a value type that is no element are refused.
  for (const char* type : {"long", "abcd"}) {
    ByteBuilder bad;
    // The count of 1 and the four bytes after the type code would make a complete number, so the
    // refusal comes from the type and not from missing data. "long" is accepted as an item of a
    // descriptor, yet not as an element here.
    bad.u32(1).str(type).u32(5);
    testing::GuardedRun r = RunGuarded(Holding(3, false, "obj ", bad), 3, 2);
    EXPECT_EQ(r.outcome, GuardOutcome::RolledBack) << type;
    EXPECT_EQ(r.part.code, kCode) << type;
  }
}

}  // namespace
}  // namespace zud
