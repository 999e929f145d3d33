/*
 * Holds Decode, Walker, Check and RestIsWellFormed to one another on hand-built bytes. For a
 * broken stream they must agree on the error text and the number of items; for a sound one the
 * views are compared with literal text and both checks must pass. Streams are joined from single
 * records made by R, so the byte positions expected in errors are sums of record sizes.
 * RestIsWellFormed is tried after each possible number of walked items, since its answer must not
 * depend on where the walk stopped.
 */
#include "record_reader/record_walker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record_reader/record_decoder.h"

namespace zud {
namespace {

// One record: length, kind, payload.
std::string R(int kind, const std::string& payload = "") {
  // A record is its payload plus two bytes, and the payload's length must fit in one byte. So
  // kRoot takes 7 bytes, a one-letter label 3, kOffset and kSize 6 each and kU16 4.
  return std::string(1, static_cast<char>(payload.size())) + static_cast<char>(kind) + payload;
}

const std::string kRoot = R(0x50, "a.psd");
// The explicit length 4 keeps the zero bytes; without it the string would end at the first one.
// Read low byte first this is offset 12, dumped as @12.
const std::string kOffset = R(0x0F, std::string("\x0C\0\0\0", 4));
const std::string kSize = R(0x1F, std::string("\x02\0\0\0", 4));
// The payload's length decides how a 0x2F value is read: the cases below dump one byte as u8, two
// as u16 and four as u32.
const std::string kU16 = R(0x2F, std::string("\x03\0", 2));

struct MalformedCase {
  const char* what;
  // A std::string, since streams contain zero bytes that a C string would end at. In a literal a
  // hex escape swallows the hex digits after it, which is why the payload ab stands in a piece of
  // its own.
  std::string data;
  const char* error;  // after "malformed analyzed data at "
  const char* itemsBefore;  // the Dump of what decodes before the fault
};

// Each way a stream breaks the format: where and why it is rejected, and the
// items that stand before the fault (the last may be cut short).
TEST(RecordWalker, MalformedStreamsAreRejectedWithWhereAndWhy) {
  // A position is the start of the bad record. For the second size that is 7 for the root, 3 for
  // the label and 6 for the first size: byte 16. An item whose own records hold the fault still
  // counts, with the values read up to there. The kind 0xCF shows the order of the tests: after a
  // label it is unknown, but after the root it is refused for belonging to no item, while 0x21 is
  // called unknown in both places.
  const MalformedCase cases[] = {
      {"empty", "", "byte 0: no file name record", ""},
      {"a lone byte", "\x05", "byte 0: a record is cut short in its tag", ""},
      {"a payload past the end", "\x05\x50" "ab", "byte 0: a record is cut short in its payload", ""},
      {"a value first", kU16, "byte 0: a record that belongs to no item", ""},
      {"a kind not ending in F first", R(0x21, "x"), "byte 0: an unknown kind byte", ""},
      {"a node before the file name", R(0x51, "N"), "byte 0: the file name must be the first record and the only one at level 0", ""},
      {"the file name after a level end", R(0xE1) + kRoot,
       "byte 2: the file name must be the first record and the only one at level 0", "E1\n"},
      {"a second file name", kRoot + R(0x50, "b"), "byte 7: the file name must be the first record and the only one at level 0",
       "R \"a.psd\"\n"},
      {"a label at level 15", kRoot + R(0x5F, "x"), "byte 7: a label at level 15", "R \"a.psd\"\n"},
      {"a level end with a payload", kRoot + R(0xE1, "x"), "byte 7: a level end with a payload", "R \"a.psd\"\n"},
      {"a level end at 0", kRoot + R(0xE0), "byte 7: a level end outside node levels", "R \"a.psd\"\n"},
      {"a level end at 14", kRoot + R(0xEE), "byte 7: a level end outside node levels", "R \"a.psd\"\n"},
      {"a value of the file name", kRoot + kU16, "byte 7: a record that belongs to no item", "R \"a.psd\"\n"},
      // A kind byte that is no record kind at all is named so before asking whom it belongs to.
      {"a kind not ending in F after the file name", kRoot + R(0x21, "x"), "byte 7: an unknown kind byte",
       "R \"a.psd\"\n"},
      {"an unknown kind ending in F after the file name", kRoot + R(0xCF, "x"),
       "byte 7: a record that belongs to no item", "R \"a.psd\"\n"},
      {"a value of a level end", kRoot + R(0x51, "N") + R(0xE1) + kU16, "byte 12: a record that belongs to no item",
       "R \"a.psd\"\nN1 \"N\"\nE1\n"},
      {"an unknown kind after a label", kRoot + R(0x5E, "F") + R(0xCF, "x"), "byte 10: an unknown kind byte",
       "R \"a.psd\"\nF \"F\"\n"},
      {"a kind not ending in F after a label", kRoot + R(0x5E, "F") + R(0x2E, "x"), "byte 10: an unknown kind byte",
       "R \"a.psd\"\nF \"F\"\n"},
      {"a short offset", kRoot + R(0x5E, "F") + R(0x0F, "abc"), "byte 10: an offset record of the wrong length",
       "R \"a.psd\"\nF \"F\"\n"},
      {"a 64-bit offset of four bytes", kRoot + R(0x5E, "F") + R(0xBF, "abcd"),
       "byte 10: an offset record of the wrong length", "R \"a.psd\"\nF \"F\"\n"},
      {"a second offset", kRoot + R(0x5E, "F") + kOffset + kOffset, "byte 16: an offset out of place",
       "R \"a.psd\"\nF \"F\" @12\n"},
      {"an offset after the size", kRoot + R(0x5E, "F") + kSize + kOffset, "byte 16: an offset out of place",
       "R \"a.psd\"\nF \"F\" +2\n"},
      {"an offset after the offset and size", kRoot + R(0x5E, "F") + kOffset + kSize + kOffset,
       "byte 22: an offset out of place", "R \"a.psd\"\nF \"F\" @12 +2\n"},
      {"a size after the offset and size", kRoot + R(0x5E, "F") + kOffset + kSize + kU16 + kSize,
       "byte 26: a size out of place", "R \"a.psd\"\nF \"F\" @12 +2 u16:3\n"},
      {"an offset and size of the file name", kRoot + kOffset + kSize, "byte 7: a record that belongs to no item",
       "R \"a.psd\"\n"},
      {"an offset and size of a level end", kRoot + R(0x51, "N") + R(0xE1) + kOffset + kSize,
       "byte 12: a record that belongs to no item", "R \"a.psd\"\nN1 \"N\"\nE1\n"},
      // after values of each usual width, which the check steps over at once
      {"an unknown kind after a u8", kRoot + R(0x5E, "F") + kOffset + kSize + R(0x2F, "\x05") + R(0x21, "x"),
       "byte 25: an unknown kind byte", "R \"a.psd\"\nF \"F\" @12 +2 u8:5\n"},
      {"a cut record after a u32", kRoot + R(0x5E, "F") + kOffset + kSize + R(0x2F, std::string("\x01\0\0\0", 4)) +
       "\x02\x2F\x01", "byte 28: a record is cut short in its payload", "R \"a.psd\"\nF \"F\" @12 +2 u32:1\n"},
      {"a label at level 15 after an f64", kRoot + R(0x5E, "F") + kOffset + kSize + R(0x9F, std::string(8, '\0')) +
       R(0x5F, "x"), "byte 32: a label at level 15", "R \"a.psd\"\nF \"F\" @12 +2 f64:0\n"},
      {"a long size", kRoot + R(0x5E, "F") + R(0x1F, "abcde"), "byte 10: a size record of the wrong length",
       "R \"a.psd\"\nF \"F\"\n"},
      {"a second size", kRoot + R(0x5E, "F") + kSize + kSize, "byte 16: a size out of place", "R \"a.psd\"\nF \"F\" +2\n"},
      {"a record cut in its tag", kRoot + R(0x5E, "F") + kOffset + "\x02", "byte 16: a record is cut short in its tag",
       "R \"a.psd\"\nF \"F\" @12\n"},
      {"a value cut in its payload", kRoot + R(0x5E, "F") + kOffset + kSize + kU16 + "\x02\x2F\x01",
       "byte 26: a record is cut short in its payload", "R \"a.psd\"\nF \"F\" @12 +2 u16:3\n"},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<decode::Item> items;
    std::string error;
    EXPECT_FALSE(decode::Decode(reinterpret_cast<const uint8_t*>(c.data.data()), c.data.size(), items, error));
    EXPECT_EQ(error, std::string("malformed analyzed data at ") + c.error);
    EXPECT_EQ(decode::Dump(items), c.itemsBefore);

    // The walker gives the same items, then stops.
    decode::Walker walker(c.data);
    decode::ItemView item;
    size_t count = 0;
    while (walker.Next(item)) ++count;
    // For the short offset this is 2: Next returns true for the root and for F, although F's first
    // record is bad. A true result therefore does not say that the item's records are sound, and
    // Failed has to be asked after the loop.
    EXPECT_EQ(count, items.size());
    EXPECT_TRUE(walker.Failed());
    EXPECT_FALSE(walker.Next(item)) << "a failed walk stays failed";
    EXPECT_EQ(walker.Error(), error);
    size_t checked = 0;
    std::string checkError;
    EXPECT_FALSE(decode::Check(c.data, checkError, &checked));
    EXPECT_EQ(checkError, error);
    EXPECT_EQ(checked, items.size());

    // From any item on, the rest is found malformed in the same place, and
    // the items counted are those of the whole walk.
    for (size_t walked = 0; walked <= items.size(); ++walked) {
      decode::Walker part(c.data);
      for (size_t i = 0; i < walked; ++i) part.Next(item);
      std::string restError;
      size_t total = 0;
      EXPECT_FALSE(part.RestIsWellFormed(restError, &total)) << "after " << walked << " items";
      EXPECT_EQ(restError, error) << "after " << walked << " items";
      EXPECT_EQ(total, items.size()) << "after " << walked << " items";
    }
  }
}

// A well-formed stream: every item with its parts where they stand, and a
// check that passes.
TEST(RecordWalker, ItemsAndPartsAreSeenWhereTheyStand) {
  // The three text records stand in different places to exercise before: early precedes the
  // offset, mid lies between offset and size, and text follows both, which gives 1, 2 and 0.
  // Offset and size are not parts themselves, so the seven records after the Node label make five
  // parts.
  const std::string data = kRoot + R(0x51, "Node") + R(0x7F, "early") + kOffset + R(0x6F, "mid") + kSize +
                           kU16 + R(0x6F, "text") + R(0xAF, std::string("\x01\0\0\0\x01\0\0\0", 8)) + R(0x5E, "F") +
                           R(0x9F, std::string(8, '\0')) + R(0xE1);
  decode::Walker walker(data);
  decode::ItemView item;
  std::vector<std::string> seen;
  while (walker.Next(item)) {
    std::string line = std::to_string(item.kind) + "/" + std::to_string(item.level) + " " + std::string(item.label);
    if (item.hasOffset) line += " @" + std::to_string(item.offset) + (item.offset64 ? "!" : "");
    if (item.hasSize) line += " +" + std::to_string(item.size);
    item.ForEachPart([&line](const decode::PartView& p) {
      line += " [" + std::to_string(p.kind) + ":" + std::to_string(p.format) + ":" + std::to_string(p.bytes.size()) +
              ":" + std::to_string(p.before) + "]";
    });
    line += " parts " + std::to_string(item.partCount);
    seen.push_back(line);
  }
  EXPECT_FALSE(walker.Failed()) << walker.Error();
  // kinds: 0 root, 1 node, 2 field, 3 level end; parts: kind:format:bytes:before (1 offset, 2 size).
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "0/0 a.psd parts 0",
                      "1/1 Node @12 +2 [2:0:5:1] [1:0:3:2] [0:0:2:0] [1:0:4:0] [0:5:8:0] parts 5",
                      "2/14 F [0:4:8:0] parts 1",
                      "3/1  parts 0",
                  }));
  // Filled beforehand, so that the empty string expected below proves that a passing Check clears
  // it.
  std::string error = "unchanged?";
  size_t count = 0;
  EXPECT_TRUE(decode::Check(data, error, &count));
  EXPECT_EQ(error, "");
  EXPECT_EQ(count, 4u);
  // Runs up to 4, where the level end has been handed out and nothing is left; the count must
  // still be 4, as it covers the items already walked.
  for (size_t walked = 0; walked <= 4; ++walked) {
    decode::Walker part(data);
    for (size_t i = 0; i < walked; ++i) part.Next(item);
    error = "unchanged?";
    // Reset each time, or the 4 from the round before would satisfy the comparison even if nothing
    // were written.
    count = 0;
    EXPECT_TRUE(part.RestIsWellFormed(error, &count)) << "after " << walked << " items";
    EXPECT_EQ(error, "");
    EXPECT_EQ(count, 4u);
  }
}

}  // namespace
}  // namespace zud
