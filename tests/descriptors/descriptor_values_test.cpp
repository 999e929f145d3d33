/*
 * Runs the analyzers of single values on short inputs, without a guard around them. Each row of a
 * table names the bytes, the analyzer and what must be left afterwards, and RunCases passes the
 * rows one by one through RunCounted. Since nothing is rolled back, a failing row still shows the
 * lines recorded and the position reached before the refusal, which tells how early a check is
 * made. The small factories such as Node, At and InForm wrap an analyzer with its level, form and
 * holder into the callable a row needs.
 */
#include "psd/descriptors/descriptor_values.h"

#include <gtest/gtest.h>

#include "psd/descriptors/type_codes.h"
#include "psd/descriptors/value_dispatch.h"
#include "tests/descriptors/descriptor_builder.h"

namespace zud {
namespace {

using testing::ByteBuilder;
using testing::CountedAnalyzer;
using testing::Key4;
using testing::Lines;
using testing::RunCounted;
using L = std::vector<std::string>;

// Given to Fields for both of its code arguments, so a row expects this number after a failed
// read. The refusal of a level that is too deep gives 7 instead.
constexpr uint32_t kCode = testing::kTestCode;

// Rows are filled by position, so the order of the fields must stay as it is. The count comes last
// with a default, which lets most rows leave it out.
struct ValueCase {
  const char* what;
  ByteBuilder bytes;
  CountedAnalyzer run;
  int64_t result;   // bytes consumed, or -1
  uint32_t code;    // the code afterwards
  L lines;
  // In a failing row this is where reading stopped: 0 when a check came before the first read, 4
  // when a length had been read but its data was refused.
  int64_t position;  // the file position afterwards
  // A count below the input size makes the limit, and not the end of the input, the reason for a
  // failure: 11 for a value of 12 bytes, with all 12 present.
  int64_t count = -1;  // the count given; all of the input when -1
};

// Runs the rows independently, each from offset 0 on its own input, and goes on after a mismatch
// because the checks do not abort. The text of the row is printed with a failure.
void RunCases(const std::vector<ValueCase>& cases) {
  for (const ValueCase& c : cases) {
    uint32_t left = 0;
    testing::PartResult r = RunCounted(c.bytes, c.run, c.count, &left);
    // Works out the starting count as RunCounted does, which returns just the remainder. The two
    // must agree, or the subtraction below compares the wrong numbers.
    const uint32_t given = c.count < 0 ? static_cast<uint32_t>(c.bytes.size()) : static_cast<uint32_t>(c.count);
    EXPECT_EQ(r.result, c.result) << c.what;
    EXPECT_EQ(r.code, c.code) << c.what;
    EXPECT_EQ(r.dump, Lines(c.lines)) << c.what;
    EXPECT_EQ(r.position, c.position) << c.what;
    // Reading starts at offset 0, so on success the bytes taken from the count must equal the
    // position. Otherwise a value could move the file without paying for it and its holder would
    // misjudge what is left. A failed run returns -1 and is not held to this.
    if (c.result >= 0) {
      EXPECT_EQ(given - left, r.position) << c.what << ": the count goes down by what is read";
    }
  }
}

// Calls the reader directly at level 0, so the dump has a single field line and no node around it.
// The lambda keeps just the pointer to the label, which must outlive the run; the string literals
// in the tables do.
CountedAnalyzer IdString(const char* label) {
  return [label](PsdAnalyzer& a, uint32_t* n) {
    Fields f(a, 0, n, kCode, kCode);
    return ReadIdString(f, label);
  };
}
// The counterpart for class names, whose length counts two-byte units instead of characters. With
// length 0 both kinds of string hold four plain characters, 8 bytes in all.
CountedAnalyzer ClassName(const char* label) {
  return [label](PsdAnalyzer& a, uint32_t* n) {
    Fields f(a, 0, n, kCode, kCode);
    return ReadClassName(f, label);
  };
}
// A value read by `analyze` as the node "item Type" at `level`, as the dispatcher opens it.
CountedAnalyzer Node(ValueAnalyzer analyze, int level, int form, ValueHolder holder) {
  // Captures by value, as the lambda runs long after this function has returned. The deepest level
  // allowed is kDeepestValue, so a value may be opened at level 13 and is refused at 14.
  return [=](PsdAnalyzer& a, uint32_t* n) {
    Fields f(a, level, n, kCode, kCode);
    return AnalyzeValueNode(f, "item Type", kDeepestValue, analyze, form, holder);
  };
}
// Fixes the level at 3 and leaves form and holder open, since text depends on both: the form sets
// the layout, and the holder can change the label.
CountedAnalyzer Text(int form, ValueHolder holder = ValueHolder::Descriptor) {
  return Node(AnalyzeTextValue, 3, form, holder);
}
// For values tested in the full form, with the level left open for the two rows at the depth
// limit. The analyzer is a template argument, so a row reads At<AnalyzeDoubleValue>(3).
template <ValueAnalyzer F>
CountedAnalyzer At(int level) {
  return Node(F, level, kFullForm, ValueHolder::Descriptor);
}
// The opposite choice for values whose layout changes with the form: the form is given and the
// level stays at 3 unless a row asks for another.
template <ValueAnalyzer F>
CountedAnalyzer InForm(int form, int level = 3) {
  return Node(F, level, form, ValueHolder::Descriptor);
}

std::string Chars(size_t n, char c) { return std::string(n, c); }

// The size in a line covers the length field too, so a four-character ID has size 8. For the long
// string the size is 304 while 255 characters are shown. The four characters "next" behind it stay
// unread, which shows that the reader stops at 304 and not at the end of the input.
TEST(IdStringsAndClassNames, Cases) {
  // In the row with count 280, the reader stops at 4 + 255 = 259: the characters to show have been
  // passed, but 21 bytes of the count cannot cover the other 45. No line is recorded then. The cut
  // ID and the long class name stop at 4, with 3 bytes left where 4 are needed.
  RunCases({
      {"ID string of length 0: a four-character ID", ByteBuilder().u32(0).str("null"), IdString("Key[1]"), 8, 0,
       {"F \"Key[1]\" @0 +8 \"null\""}, 8},
      {"ID string of length 14", ByteBuilder().u32(14).str("masterFXSwitch"), IdString("Key[1]"), 18, 0,
       {"F \"Key[1]\" @0 +18 \"masterFXSwitch\""}, 18},
      {"ID string of length 300: 255 characters shown, all 300 passed",
       ByteBuilder().u32(300).str(Chars(255, 'a')).str(Chars(45, 'b')).str("next"), IdString("ClassID2"), 304, 0,
       {"F \"ClassID2\" @0 +304 \"" + Chars(255, 'a') + "\""}, 304},
      {"ID string longer than the count", ByteBuilder().u32(300).str(Chars(300, 'a')), IdString("Key"), -1, kCode,
       {}, 259, 280},
      {"ID string whose four-character ID is cut short by the count", ByteBuilder().u32(0).str("nul"),
       IdString("Key"), -1, kCode, {}, 4},
      {"class name of length 0: a four-character class ID", ByteBuilder().u32(0).str("Lyr "),
       ClassName("ClassID"), 8, 0, {"F \"ClassID\" @0 +8 \"Lyr \""}, 8},
      {"class name of two units", ByteBuilder().unicode(u"Ok"), ClassName("ClassID"), 8, 0,
       {"F \"ClassID\" @0 +8 \"Ok\""}, 8},
      {"class name longer than the count", ByteBuilder().unicode(u"Ok"), ClassName("ClassID"), -1, kCode, {}, 4,
       7},
  });
}

// Forms 2 and 3 record count and units as one field from offset 0, form 1 records the length and
// the bytes as two. This shows with empty text: form 3 leaves the node without any field, while
// form 1 gives a length and an empty string of size 0.
TEST(TextValue, FormsAndHolders) {
  // The failing rows differ in what remains. Form 1 with count 6 has recorded its length before 2
  // bytes prove too few for 3. Form 3 with count 7 has read its count as well, but has no line for
  // it, because that line is written together with the units. Neither closes its node, so no E
  // line is expected.
  RunCases({
      {"form 3, count 0: the node alone", ByteBuilder().u32(0), Text(3), 4, 0, {"N3 \"item Type\"", "E3"}, 4},
      {"form 3, two units", ByteBuilder().unicode(u"Hi"), Text(3), 8, 0,
       {"N3 \"item Type\"", "F \"Unicode string\" @0 +8 \"Hi\"", "E3"}, 8},
      {"form 2 in a descriptor: the plain string label", ByteBuilder().unicode(u"Hi"), Text(2), 8, 0,
       {"N3 \"item Type\"", "F \"String\" @0 +8 \"Hi\"", "E3"}, 8},
      {"form 2 in a list: the Unicode string label", ByteBuilder().unicode(u"Hi"), Text(2, ValueHolder::List), 8, 0,
       {"N3 \"item Type\"", "F \"Unicode string\" @0 +8 \"Hi\"", "E3"}, 8},
      {"form 1 in a list: bytes with the Unicode string label", ByteBuilder().u32(2).str("ab"),
       Text(1, ValueHolder::List), 6, 0,
       {"N3 \"item Type\"", "F \"String length\" @0 +4 u32:2", "F \"Unicode string\" @4 +2 \"ab\"", "E3"}, 6},
      {"form 1, length 0: an empty string", ByteBuilder().u32(0), Text(1), 4, 0,
       {"N3 \"item Type\"", "F \"String length\" @0 +4 u32:0", "F \"String\" @4 +0 \"\"", "E3"}, 4},
      {"form 1, three bytes", ByteBuilder().u32(3).str("abc"), Text(1), 7, 0,
       {"N3 \"item Type\"", "F \"String length\" @0 +4 u32:3", "F \"String\" @4 +3 \"abc\"", "E3"}, 7},
      {"form 1, 300 bytes: 255 shown", ByteBuilder().u32(300).str(Chars(300, 'x')), Text(1), 304, 0,
       {"N3 \"item Type\"", "F \"String length\" @0 +4 u32:300",
        "F \"String\" @4 +300 \"" + Chars(255, 'x') + "\"", "E3"},
       304},
      {"form 1, bytes beyond the count", ByteBuilder().u32(3).str("abc"), Text(1), -1, kCode,
       {"N3 \"item Type\"", "F \"String length\" @0 +4 u32:3"}, 4, 6},
      {"form 3, units beyond the count", ByteBuilder().unicode(u"Hi"), Text(3), -1, kCode, {"N3 \"item Type\""},
       4, 7},
  });
}

// Values of fixed size are checked as a whole before reading: with 11 of 12 bytes a unit float
// leaves the position at 0 and no unit in the dump. Lists of doubles are checked as they go, and a
// negative count means an empty list, even though it is shown as 4294967295.
TEST(FixedValues, Cases) {
  // In the list cut short at 20, the unit and the count take 8 bytes and the first double 8 more.
  // The 4 bytes left are too few for the second, so the first one stays recorded and the position
  // is 16. The last row fails before its node is opened, which is why it expects no lines at all.
  RunCases({
      {"unit float", ByteBuilder().str("#Pxl").f64(2.5), At<AnalyzeUnitFloat>(3), 12, 0,
       {"N3 \"item Type\"", Key4("Unit", 0, "#Pxl"), "F \"Double\" @4 +8 f64:2.5", "E3"}, 12},
      {"unit float needs all 12 bytes before reading", ByteBuilder().str("#Pxl").f64(2.5),
       At<AnalyzeUnitFloat>(3), -1, kCode, {"N3 \"item Type\""}, 0, 11},
      {"unit float list of 0", ByteBuilder().str("#Pxl").u32(0), At<AnalyzeUnitFloatList>(3), 8, 0,
       {"N3 \"item Type\"", Key4("Unit", 0, "#Pxl"), "F \"Number of double data\" @4 +4 u32:0",
        "E3"},
       8},
      {"unit float list of 3", ByteBuilder().str("#Ang").u32(3).f64(1).f64(-2).f64(0.5),
       At<AnalyzeUnitFloatList>(3), 32, 0,
       {"N3 \"item Type\"", Key4("Unit", 0, "#Ang"), "F \"Number of double data\" @4 +4 u32:3",
        "F \"Double[1]\" @8 +8 f64:1", "F \"Double[2]\" @16 +8 f64:-2", "F \"Double[3]\" @24 +8 f64:0.5", "E3"},
       32},
      {"unit float list with a negative count", ByteBuilder().str("#Ang").i32(-1), At<AnalyzeUnitFloatList>(3), 8,
       0,
       {"N3 \"item Type\"", Key4("Unit", 0, "#Ang"),
        "F \"Number of double data\" @4 +4 u32:4294967295", "E3"},
       8},
      {"unit float list with more doubles than the count", ByteBuilder().str("#Ang").u32(2).f64(1).f64(2),
       At<AnalyzeUnitFloatList>(3), -1, kCode,
       {"N3 \"item Type\"", Key4("Unit", 0, "#Ang"), "F \"Number of double data\" @4 +4 u32:2",
        "F \"Double[1]\" @8 +8 f64:1"},
       16, 20},
      {"double", ByteBuilder().f64(-0.25), At<AnalyzeDoubleValue>(3), 8, 0,
       {"N3 \"item Type\"", "F \"Double\" @0 +8 f64:-0.25", "E3"}, 8},
      {"integer with all bits set is -1", ByteBuilder().u32(0xFFFFFFFFu), At<AnalyzeIntegerValue>(3), 4, 0,
       {"N3 \"item Type\"", "F \"Value\" @0 +4 i32:-1", "E3"}, 4},
      {"boolean", ByteBuilder().u8(1), At<AnalyzeBooleanValue>(3), 1, 0,
       {"N3 \"item Type\"", "F \"Value\" @0 +1 u8:1", "E3"}, 1},
      {"alias of length 0", ByteBuilder().u32(0), At<AnalyzeAliasValue>(3), 4, 0,
       {"N3 \"item Type\"", "F \"Length\" @0 +4 u32:0", "E3"}, 4},
      {"alias of length 6", ByteBuilder().u32(6).zeros(6), At<AnalyzeAliasValue>(3), 10, 0,
       {"N3 \"item Type\"", "F \"Length\" @0 +4 u32:6", "F \"Handle\" @4 +6", "E3"}, 10},
      {"a value at level 13", ByteBuilder().u8(0), At<AnalyzeBooleanValue>(13), 1, 0,
       {"N13 \"item Type\"", "F \"Value\" @0 +1 u8:0", "E13"}, 1},
      {"a value at level 14 is refused", ByteBuilder().u8(0), At<AnalyzeBooleanValue>(14), -1, 7, {}, 0},
  });
}

// The same kind of value grows with the form. An offset is a bare number in form 1 (4 bytes) and
// has a class name and a class ID in front in form 3 (8 + 8 + 4 = 20 bytes). An identifier has a
// four-character class ID in form 2 (8 bytes).
TEST(FormDependentValues, Cases) {
  // In form 2 IDs that belong together are checked together: the enumerated reference needs 12
  // bytes and stops at 0 with 11, the enumerated value needs 8 and stops at 0 with 7. Form 3 reads
  // part by part, so the identifier cut short keeps both class lines and stops at 16. With the
  // name "Layer" the class name takes 4 + 5 * 2 = 14 bytes, which puts the class ID at 14 and the
  // number at 22.
  RunCases({
      {"class, form 1", ByteBuilder().str("Lyr "), InForm<AnalyzeClassValue>(1), 4, 0,
       {"N3 \"item Type\"", Key4("ClassID", 0, "Lyr "), "E3"}, 4},
      {"class, form 3", ByteBuilder().unicode(u"L").u32(0).str("Lyr "), InForm<AnalyzeClassValue>(3), 14, 0,
       {"N3 \"item Type\"", "F \"ClassID as string\" @0 +6 \"L\"", "F \"ClassID\" @6 +8 \"Lyr \"", "E3"}, 14},
      {"enumerated, form 2", ByteBuilder().str("Ordn").str("Trgt"), InForm<AnalyzeEnumeratedValue>(2), 8, 0,
       {"N3 \"item Type\"", Key4("TypeID", 0, "Ordn"),
        Key4("Enum", 4, "Trgt"), "E3"},
       8},
      {"enumerated, form 2, both checked first", ByteBuilder().str("Ordn").str("Trg"),
       InForm<AnalyzeEnumeratedValue>(2), -1, kCode, {"N3 \"item Type\""}, 0},
      {"enumerated, form 3", ByteBuilder().u32(0).str("Ordn").u32(3).str("abc"), InForm<AnalyzeEnumeratedValue>(3),
       15, 0, {"N3 \"item Type\"", "F \"TypeID\" @0 +8 \"Ordn\"", "F \"Enum\" @8 +7 \"abc\"", "E3"}, 15},
      {"type, form 3", ByteBuilder().u32(0).str("Clr ").u32(0).str("RGBC"), InForm<AnalyzeTypeValue>(3), 16, 0,
       {"N3 \"item Type\"", "F \"ClassID\" @0 +8 \"Clr \"", "F \"TypeID\" @8 +8 \"RGBC\"", "E3"}, 16},
      {"enumerated reference, form 1", ByteBuilder().str("Lyr ").str("Trgt"),
       InForm<AnalyzeEnumeratedReference>(1), 8, 0,
       {"N3 \"item Type\"", Key4("KeyID", 0, "Lyr "), Key4("Enum", 4, "Trgt"),
        "E3"},
       8},
      {"enumerated reference, form 2, with 11 bytes left: refused before reading",
       ByteBuilder().str("Lyr ").str("Ordn").str("Trg"), InForm<AnalyzeEnumeratedReference>(2), -1, kCode,
       {"N3 \"item Type\""}, 0},
      {"index reference, form 2", ByteBuilder().str("Lyr ").u32(2), InForm<AnalyzeIndexReference>(2), 8, 0,
       {"N3 \"item Type\"", Key4("IndexID", 0, "Lyr "), "F \"Index value\" @4 +4 u32:2", "E3"}, 8},
      {"name reference, form 1", ByteBuilder().u32(2).str("Bg"), InForm<AnalyzeNameReference>(1), 6, 0,
       {"N3 \"item Type\"", "F \"Length of name\" @0 +4 u32:2", "F \"Name\" @4 +2 \"Bg\"", "E3"}, 6},
      {"name reference, form 2", ByteBuilder().str("Lyr ").u32(2).u16('B').u16('g'),
       InForm<AnalyzeNameReference>(2), 12, 0,
       {"N3 \"item Type\"", Key4("ClassID", 0, "Lyr "), "F \"Length of name\" @4 +4 u32:2",
        "F \"Name\" @8 +4 \"Bg\"", "E3"},
       12},
      {"name reference, form 3, empty name", ByteBuilder().u32(0).str("Lyr ").u32(0).str("Lyr ").u32(0),
       InForm<AnalyzeNameReference>(3), 20, 0,
       {"N3 \"item Type\"", "F \"ClassID as string\" @0 +8 \"Lyr \"", "F \"ClassID\" @8 +8 \"Lyr \"",
        "F \"Length of name\" @16 +4 u32:0", "E3"},
       20},
      {"property reference, form 2", ByteBuilder().str("Prpr").str("Lefx"), InForm<AnalyzePropertyReference>(2), 8,
       0,
       {"N3 \"item Type\"", Key4("ClassID", 0, "Prpr"),
        Key4("KeyID", 4, "Lefx"), "E3"},
       8},
      {"offset reference, form 1", ByteBuilder().u32(7), InForm<AnalyzeOffsetReference>(1), 4, 0,
       {"N3 \"item Type\"", "F \"Offset\" @0 +4 u32:7", "E3"}, 4},
      {"offset reference, form 3", ByteBuilder().u32(0).str("Lyr ").u32(0).str("Lyr ").u32(7),
       InForm<AnalyzeOffsetReference>(3), 20, 0,
       {"N3 \"item Type\"", "F \"ClassID as string\" @0 +8 \"Lyr \"", "F \"ClassID\" @8 +8 \"Lyr \"",
        "F \"Offset\" @16 +4 u32:7", "E3"},
       20},
      // An identifier (a layer chosen by its ID) is laid out as an offset.
      {"identifier reference, form 1", ByteBuilder().u32(12), InForm<AnalyzeIdentifierReference>(1), 4, 0,
       {"N3 \"item Type\"", "F \"Identifier\" @0 +4 u32:12", "E3"}, 4},
      {"identifier reference, form 2", ByteBuilder().str("Lyr ").u32(12), InForm<AnalyzeIdentifierReference>(2), 8,
       0, {"N3 \"item Type\"", Key4("ClassID", 0, "Lyr "), "F \"Identifier\" @4 +4 u32:12", "E3"}, 8},
      {"identifier reference, form 3", ByteBuilder().u32(5).u16('L').u16('a').u16('y').u16('e').u16('r').u32(0)
                                           .str("Lyr ").u32(12),
       InForm<AnalyzeIdentifierReference>(3), 26, 0,
       {"N3 \"item Type\"", "F \"ClassID as string\" @0 +14 \"Layer\"", "F \"ClassID\" @14 +8 \"Lyr \"",
        "F \"Identifier\" @22 +4 u32:12", "E3"},
       26},
      {"identifier reference, form 3, cut short in the identifier", ByteBuilder().u32(0).str("Lyr ").u32(0)
                                                                       .str("Lyr ").u16(12),
       InForm<AnalyzeIdentifierReference>(3), -1, kCode,
       {"N3 \"item Type\"", "F \"ClassID as string\" @0 +8 \"Lyr \"", "F \"ClassID\" @8 +8 \"Lyr \""}, 16},
  });
}

}  // namespace
}  // namespace zud
