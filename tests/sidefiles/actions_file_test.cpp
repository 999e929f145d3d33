/*
 * Builds Photoshop action files byte by byte and compares the dump, end position and code that
 * AnalyzeActionFile gives for them. CurrentFile, Action and Command append the layout of versions
 * 12 to 17, OldCommand the commands of versions 7 and 9; the counts they write come from the
 * caller, so a test must append as many parts as it announces. The layouts differ in recovery: an
 * unreadable descriptor ends the reading of a current file, while an old command's size lets the
 * next one be read. Only the last test goes through Analyze and its choice by extension.
 */
#include "sidefiles/actions_file.h"

#include <gtest/gtest.h>

#include "tests/descriptors/descriptor_builder.h"
#include "tests/support/layer_fixtures.h"

namespace zud {
namespace {

using testing::ByteBuilder;
using testing::FullDescriptor;
using testing::GuardLine;
using testing::IdKey;
using testing::Key4;
using testing::Lines;
using L = std::vector<std::string>;

// The expected dump line of an unsigned number; the type follows from the size, so 4 bytes give
// "u32" and 1 byte gives "u8".
std::string U(const char* label, uint32_t offset, uint32_t size, uint64_t v) {
  return "F \"" + std::string(label) + "\" @" + std::to_string(offset) + " +" + std::to_string(size) + " u" +
         std::to_string(size * 8) + ":" + std::to_string(v);
}
// The size is the length of the text itself, so this fits only single-byte text shown in full.
// Unicode names, at 2 bytes a character, and shortened text are spelled out in the tests.
std::string Str(const char* label, uint32_t offset, const std::string& s) {
  return "F \"" + std::string(label) + "\" @" + std::to_string(offset) + " +" + std::to_string(s.size()) + " \"" +
         s + "\"";
}

// Calls the analyzer directly at level 1, which puts actions at N1, their commands at N2 and
// descriptors at N3. No file name takes part.
testing::PartResult RunActions(const ByteBuilder& b) {
  return testing::AnalyzePart(b, [](PsdAnalyzer& a) { return AnalyzeActionFile(a, 1); });
}

// A command of the current layout: flags, the "TEXT" event, the dictionary
// name and, when given, the descriptor.
ByteBuilder& Command(ByteBuilder& b, const std::string& event, const std::string& name,
                     const ByteBuilder* descriptor) {
  // Of the four flag bytes only the second, "Enabled", is set. "TEXT" announces an event given as
  // a length and its characters; the other form, "long", is followed by a bare 4-character code.
  b.u8(0).u8(1).u8(0).u8(0).str("TEXT").u32(static_cast<uint32_t>(event.size())).str(event);
  // -1 says that a descriptor follows, 0 that none does. No size is written, so nothing tells a
  // reader where a descriptor it cannot parse ends.
  b.u32(static_cast<uint32_t>(name.size())).str(name).i32(descriptor ? -1 : 0);
  if (descriptor) b.append(*descriptor);
  return b;
}
// An action of the current layout: index 0, no keys, color 2, expanded.
ByteBuilder& Action(ByteBuilder& b, const std::u16string& name, uint32_t commands) {
  return b.u16(0).u8(0).u8(0).u16(2).unicode(name).u8(1).u32(commands);
}
// Takes 13 bytes plus 2 for each character of the name: 4 for the version, 4 for the name's
// length, 1 for the expanded flag and 4 for the count of actions.
ByteBuilder CurrentFile(uint32_t version, const std::u16string& setName, uint32_t actions) {
  ByteBuilder b;
  b.u32(version).unicode(setName).u8(1).u32(actions);
  return b;
}
// A descriptor whose only item has a type code no container accepts.
ByteBuilder BadDescriptor() {
  // The count of 1 is true, so the reader does reach the item and fails on its type, not on
  // missing bytes.
  ByteBuilder b = FullDescriptor("null", 1);
  IdKey(b, "Idnt").str("Idnt").u32(0);
  return b;
}

TEST(ActionFile, CurrentLayout) {
  const ByteBuilder descriptor = FullDescriptor("null", 0);
  ByteBuilder b = CurrentFile(16, u"S", 1);                      // 0..19
  Action(b, u"", 2);                                             // 19..34
  Command(b, "fill", "Fill", &descriptor);                       // 34..82
  // Written by hand because Command only makes "TEXT" events. Its dictionary name is empty and its
  // descriptor flag 0, so the dump shows no descriptor node below it.
  b.u8(0).u8(1).u8(1).u8(0).str("long").str("Avnt").u32(0).i32(0);  // 82..102
  // Bytes left after the last announced command are shown as one field of unknown data, here 3
  // bytes at 94, and the reading still succeeds.
  b.zeros(3);
  testing::PartResult r = RunActions(b);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.code, 0u);
  EXPECT_EQ(r.position, static_cast<int64_t>(b.size()));
  EXPECT_EQ(r.dump,
            Lines({U("Version", 0, 4, 16) + " =\"For Photoshop 6.0\"", U("Length of unicode string", 4, 4, 1),
                   "F \"Actions set name(unicode string)\" @8 +2 \"S\"", U("Expanded", 10, 1, 1),
                   U("Set children(number of action set)", 11, 4, 1), "N1 \"Action set[1]\"",
                   U("Index of action set", 15, 2, 0), U("Shift key", 17, 1, 0), U("Command key", 18, 1, 0),
                   U("Color index", 19, 2, 2), U("Length of unicode string", 21, 4, 0), U("Expanded", 25, 1, 1),
                   U("Children(number of items)", 26, 4, 2), "N2 \"Item[1]\"", U("Expanded", 30, 1, 0),
                   U("Enabled", 31, 1, 1), U("With dialog", 32, 1, 0), U("Dialog options", 33, 1, 0),
                   Key4("Identifier", 34, "TEXT"), U("Length of string", 38, 4, 4), Str("Event", 42, "fill"),
                   U("Length of string", 46, 4, 4), Str("Dictionary name", 50, "Fill"),
                   "F \"Has descriptor\" @54 +4 i32:-1", "N3 \"Descriptor\"", "F \"ClassID2\" @62 +8 \"null\"",
                   U("Number of items", 70, 4, 0), "E3", "N2 \"Item[2]\"", U("Expanded", 74, 1, 0),
                   U("Enabled", 75, 1, 1), U("With dialog", 76, 1, 1), U("Dialog options", 77, 1, 0),
                   Key4("Identifier", 78, "long"), Key4("itemID", 82, "Avnt"), U("Length of string", 86, 4, 0),
                   Str("Dictionary name", 90, ""), "F \"Has descriptor\" @90 +4 i32:0", "F \"Unkown data\" @94 +3"}));
}

// The first command is good, the second has an unreadable descriptor, and a whole action follows.
// From the descriptor's first byte to the end of the file everything becomes one field, so the
// second action is not shown although its bytes are sound. The result is still 1, with the
// position at the file's end.
TEST(ActionFile, CurrentLayoutRollsBackToTheEndOfTheFile) {
  // One version for each descriptor form: 12 reads the compact one, 16 the one with a class ID.
  for (uint32_t version : {12u, 16u}) {
    // One item with a type code no descriptor accepts, in the form of the version.
    const ByteBuilder bad = version >= 16 ? BadDescriptor() : ByteBuilder().u32(1).str("Idnt").str("Idnt").u32(0);
    ByteBuilder b = CurrentFile(version, u"", 2);
    Action(b, u"A", 2);
    Command(b, "a", "b", nullptr);
    const uint32_t secondCommand = static_cast<uint32_t>(b.size());
    Command(b, "c", "d", &bad);
    Action(b, u"B", 1);
    Command(b, "e", "f", nullptr);
    testing::PartResult r = RunActions(b);
    // Flags 4, "TEXT" 4, event length and "c" 5, name length and "d" 5, descriptor flag 4: the
    // descriptor starts 22 bytes into its command.
    const uint32_t descriptorAt = secondCommand + 4 + 4 + 5 + 5 + 4;
    EXPECT_EQ(r.result, 1) << version;
    EXPECT_EQ(r.code, kErrActionFile) << version << ": the descriptor's code stays recorded";
    EXPECT_EQ(r.position, static_cast<int64_t>(b.size())) << version;
    EXPECT_EQ(r.dump.find("Action set[2]"), std::string::npos) << version;
    // The dump must end with the -1 flag and then the guard's line. That leaves no trace of a
    // half-read descriptor between them, nor anything after.
    const std::string tail = "F \"Has descriptor\" @" + std::to_string(descriptorAt - 4) + " +4 i32:-1\n" +
                             GuardLine("Unanalyzed data", descriptorAt,
                                       static_cast<uint32_t>(b.size()) - descriptorAt) +
                             "\n";
    ASSERT_GE(r.dump.size(), tail.size());
    EXPECT_EQ(r.dump.substr(r.dump.size() - tail.size()), tail) << version;
  }
}

TEST(ActionFile, CompactDescriptorsFromVersion12To15) {
  ByteBuilder compact;  // no class ID at the outermost level
  compact.u32(1).str("Nm  ").str("long").u32(5);
  // The two ends of the range that uses the compact form; the test above covers 16 with the full
  // form.
  for (uint32_t version : {12u, 15u}) {
    ByteBuilder b = CurrentFile(version, u"", 1);
    Action(b, u"", 2);
    Command(b, "a", "b", &compact);
    // A command after the descriptor shows that its 16 bytes were consumed exactly; a byte more or
    // less would misplace this command's fields.
    Command(b, "c", "d", nullptr);
    testing::PartResult r = RunActions(b);
    EXPECT_EQ(r.result, 1) << version;
    EXPECT_EQ(r.code, 0u) << version;
    // Version 12 has an explanatory text in the dump, while 15 is read the same way but shows the
    // bare number.
    EXPECT_EQ(testing::Grep(r.dump, "Version"),
              U("Version", 0, 4, version) + (version == 12 ? " =\"For Photoshop 5.0\"" : "") + "\n");
    EXPECT_EQ(testing::Nodes(r.dump),
              Lines({"N1 \"Action set[1]\"", "N2 \"Item[1]\"", "N3 \"Descriptor\"", "N4 \"item Type[1]\"",
                     "N2 \"Item[2]\""}))
        << version << ": the second command has no descriptor";
  }
}

// A command's descriptor of the compact form holding raw data and a path,
// each a length and its bytes: the file analyses to its end.
TEST(ActionFile, RawDataAndPathsInACommand) {
  ByteBuilder compact;                                // at 50
  compact.u32(2).str("EngD").str("tdta").u32(2).str("ab");  // 50..54, 54..58, 58..62, 62..66, 66..68
  compact.str("Usng").str("Pth ").u32(1).u8(9);            // 68..72, 72..76, 76..80, 80
  ByteBuilder b = CurrentFile(12, u"", 1);          // 0..13
  Action(b, u"", 2);                                // 13..28
  Command(b, "a", "b", &compact);                   // 28..50, then the descriptor
  // Starts at 81, directly after the path's single byte, so it is only read properly if both
  // lengths were honoured.
  Command(b, "c", "d", nullptr);
  testing::PartResult r = RunActions(b);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.code, 0u);
  EXPECT_EQ(r.position, static_cast<int64_t>(b.size()));
  EXPECT_EQ(testing::Nodes(r.dump), Lines({"N1 \"Action set[1]\"", "N2 \"Item[1]\"", "N3 \"Descriptor\"",
                                           "N4 \"item Type[1]\"", "N4 \"item Type[2]\"", "N2 \"Item[2]\""}));
  // The fields cover the bytes alone, not the 4-byte lengths before them at 62 and 76.
  EXPECT_EQ(testing::Grep(r.dump, "Handle"), Lines({"F \"Handle\" @66 +2", "F \"Handle\" @80 +1"}));
}

// An old-layout command: flags, the event, the name, the size and what follows it.
ByteBuilder& OldCommand(ByteBuilder& b, const std::string& name, uint32_t size, const ByteBuilder& rest) {
  // Takes 20 bytes plus the name and the rest. The size is passed separately from the rest so that
  // the failure cases can make the two disagree.
  b.u8(0).u8(1).u8(0).u8(0).str("long").str("Fl  ").u32(static_cast<uint32_t>(name.size())).str(name);
  return b.u32(size).append(rest);
}

// Four commands cover the ways a size is used: 0 means nothing follows, 4 holds the descriptor
// version alone, and 12 and 24 hold a version and a descriptor. The third cannot be read, and its
// remaining 12 - 4 = 8 bytes become the guard's field at 99, so the fourth starts in place at 107.
TEST(ActionFile, OldLayout) {
  ByteBuilder good;  // descriptor version, one item of flag 0
  good.u32(1).str("Usng").u32(0).str("enum").str("FlCn").str("FrgC");
  ByteBuilder bad;  // descriptor version, one item with an unknown flag
  bad.u32(1).str("Usng").u32(7);
  ByteBuilder b;
  b.u32(7).u32(1);                                         // 0..8
  // The set takes 4 + 4 + 3 + 1 + 4 = 16 bytes, so the commands start at 24, 44, 72 and 107 and
  // the last one ends at 155.
  b.u32(0).u32(3).str("Set").u8(0).u32(4);                 // 8..27
  OldCommand(b, "", 0, ByteBuilder());                     // 27..43
  OldCommand(b, "Four", 4, ByteBuilder().u32(1));          // 43..67
  OldCommand(b, "Bad", 12, bad);                           // 67..98
  OldCommand(b, "Fill", 24, good);                         // 98..142
  // Version 7 closes with these 8 bytes after its last set; the dump shows them as one field at
  // 155.
  b.u32(1).u32(0);                                         // 142..150
  testing::PartResult r = RunActions(b);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.code, 0u) << "an unknown flag sets no code";
  EXPECT_EQ(r.position, static_cast<int64_t>(b.size()));
  EXPECT_EQ(r.dump,
            Lines({U("Version", 0, 4, 7) + " =\"For Photoshop 4.0\"", U("Number of action sets)", 4, 4, 1),
                   "N1 \"Action set[1]\"", U("Unkown data", 8, 4, 0), U("Length of string", 12, 4, 3),
                   Str("Actions set name", 16, "Set"), U("Expanded", 19, 1, 0),
                   U("Children(number of items)", 20, 4, 4),
                   // size 0: no descriptor version, no descriptor
                   "N2 \"Item[1]\"", U("Expanded", 24, 1, 0), U("Enabled", 25, 1, 1), U("With dialog", 26, 1, 0),
                   U("Dialog options", 27, 1, 0), Key4("Identifier", 28, "long"), Key4("Event", 32, "Fl  "),
                   U("Length of string", 36, 4, 0), Str("Action item name", 40, ""),
                   U("Size(this action item size to follow)", 40, 4, 0),
                   // size 4: the descriptor version alone
                   "N2 \"Item[2]\"", U("Expanded", 44, 1, 0), U("Enabled", 45, 1, 1), U("With dialog", 46, 1, 0),
                   U("Dialog options", 47, 1, 0), Key4("Identifier", 48, "long"), Key4("Event", 52, "Fl  "),
                   U("Length of string", 56, 4, 4), Str("Action item name", 60, "Four"),
                   U("Size(this action item size to follow)", 64, 4, 4),
                   U("Unkown(maybe descriptor version)", 68, 4, 1),
                   // a descriptor that cannot be read costs only its command
                   "N2 \"Item[3]\"", U("Expanded", 72, 1, 0), U("Enabled", 73, 1, 1), U("With dialog", 74, 1, 0),
                   U("Dialog options", 75, 1, 0), Key4("Identifier", 76, "long"), Key4("Event", 80, "Fl  "),
                   U("Length of string", 84, 4, 3), Str("Action item name", 88, "Bad"),
                   U("Size(this action item size to follow)", 91, 4, 12),
                   U("Unkown(maybe descriptor version)", 95, 4, 1),
                   GuardLine("Unanalyzed data", 99, 8),
                   // the next command is read
                   "N2 \"Item[4]\"", U("Expanded", 107, 1, 0), U("Enabled", 108, 1, 1), U("With dialog", 109, 1, 0),
                   U("Dialog options", 110, 1, 0), Key4("Identifier", 111, "long"), Key4("Event", 115, "Fl  "),
                   U("Length of string", 119, 4, 4), Str("Action item name", 123, "Fill"),
                   U("Size(this action item size to follow)", 127, 4, 24),
                   U("Unkown(maybe descriptor version)", 131, 4, 1),
                   "N3 \"Descriptor\"", Key4("KeyID", 135, "Usng"), U("Flag", 139, 4, 0), Key4("TypeID", 143, "enum"),
                   "N4 \"item Type\"", Key4("TypeID", 147, "FlCn"), Key4("Enum", 151, "FrgC"), "E4", "E3",
                   // what follows the last set
                   "E2", "F \"Unkown data(Allways 0x0000000100000000)\" @155 +8"}));
}

// A bad descriptor costs an old file one command, but a wrong size, identifier or name length
// fails the whole file, since the place of the next field is then unknown. A size of 3 cannot even
// hold the 4-byte descriptor version, and a size of 9 has only 8 bytes behind it.
TEST(ActionFile, OldLayoutVersion9AndItsFailures) {
  struct {
    const char* what;
    // OldCommand returns a reference to the temporary it was given, so the bytes must be copied
    // here, within the same full expression.
    ByteBuilder bytes;
    int result;
    uint32_t code;
  } cases[] = {
      {"version 9: no text, no trailing bytes",
       ByteBuilder().u32(9).u32(1).u32(0).u32(0).u8(0).u32(0), 1, 0},
      {"a command size of 3", OldCommand(ByteBuilder().u32(9).u32(1).u32(0).u32(0).u8(0).u32(1), "", 3,
                                         ByteBuilder().zeros(3)),
       0, kErrActionFile},
      {"a command size beyond the file", OldCommand(ByteBuilder().u32(9).u32(1).u32(0).u32(0).u8(0).u32(1), "", 9,
                                                    ByteBuilder().zeros(8)),
       0, kErrActionFile},
      {"an identifier that is neither TEXT nor long",
       ByteBuilder().u32(9).u32(1).u32(0).u32(0).u8(0).u32(1).u32(0).str("enum").str("Fl  "), 0, kErrActionFile},
      {"a set name beyond the file", ByteBuilder().u32(9).u32(1).u32(0).u32(5).str("Set"), 0, kErrActionFile},
      {"fewer than 4 bytes", ByteBuilder().u16(16), 0, kErrActionFile},
  };
  for (const auto& c : cases) {
    testing::PartResult r = RunActions(c.bytes);
    EXPECT_EQ(r.result, c.result) << c.what;
    EXPECT_EQ(r.code, c.code) << c.what;
  }
  // Relies on the version 9 file staying first in the table.
  testing::PartResult v9 = RunActions(cases[0].bytes);
  EXPECT_EQ(testing::Grep(v9.dump, "Version"), U("Version", 0, 4, 9) + "\n");
  // The open parenthesis matters: the set's own "Unkown data" field is present in version 9 too,
  // and only the trailing field's label goes on with one.
  EXPECT_EQ(testing::Grep(v9.dump, "Unkown data("), "");
}

// Names and events at their extremes, in version 17. The event starts at 13 + 15 + 4 + 4 + 4 = 40,
// after the file header, the action, the flags, the identifier and the length.
TEST(ActionFile, LongEventsAndEmptyNames) {
  ByteBuilder b = CurrentFile(17, u"", 1);
  Action(b, u"", 1);
  Command(b, std::string(300, 'e'), "", nullptr);
  testing::PartResult r = RunActions(b);
  EXPECT_EQ(r.result, 1);
  // The field keeps its full size of 300 bytes while the text shown stops at 255 characters, so
  // the reader still moves past the whole event.
  EXPECT_EQ(testing::Grep(r.dump, "\"Event\""), "F \"Event\" @40 +300 \"" + std::string(255, 'e') + "\"\n");
  // The closing parenthesis keeps the "Length of unicode string" fields, which are present, out of
  // the match.
  EXPECT_EQ(testing::Grep(r.dump, "unicode string)"), "") << "names of length 0 show no name field";
  EXPECT_EQ(testing::Grep(r.dump, "Version"), U("Version", 0, 4, 17) + " =\"For Photoshop 7.0\"\n");
  EXPECT_EQ(r.position, static_cast<int64_t>(b.size()));
}

// The first file opens with the signature of a Photoshop document but is named as an action file,
// in capitals. The action file's error code shows which analyzer took it.
TEST(ActionFile, ChosenByItsExtensionBeforeTheSignature) {
  // "8BPS" read as a version of the current layout; the set name then asks for 131,072 bytes.
  testing::RunResult r = testing::Analyze("a.ATN", ByteBuilder().str("8BPS").u16(1).zeros(6));
  EXPECT_EQ(r.size, 0u);
  EXPECT_EQ(r.code, kErrActionFile);

  // A set without actions is a complete file of 13 bytes. Through Analyze the dump also gains a
  // root line with the file's name, which RunActions does not give.
  ByteBuilder b = CurrentFile(16, u"", 0);
  testing::RunResult ok = testing::Analyze("a.atn", b);
  EXPECT_EQ(ok.dump, Lines({"R \"a.atn\"", U("Version", 0, 4, 16) + " =\"For Photoshop 6.0\"",
                            U("Length of unicode string", 4, 4, 0), U("Expanded", 8, 1, 1),
                            U("Set children(number of action set)", 9, 4, 0)}));
  EXPECT_NE(ok.report.find("Adobe Photoshop action file format"), std::string::npos);
}

}  // namespace
}  // namespace zud
