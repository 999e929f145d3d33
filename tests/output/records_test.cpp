/*
 * Checks the byte layout that the Emit functions append to an SFStream. A record is a length byte,
 * a tag byte and then that many payload bytes, with numbers stored low byte first. An item is a
 * run of such records: label, offset, size and, if there is one, value. Each Emit call returns the
 * bytes it wrote, headers included, or -1 when the stream refuses the write. The tests emit first
 * and read back last, since a stream turned to reading takes no more writes.
 */
#include "output/records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zud {
namespace {

// Ends the writing phase of the stream, so call it only after the last Emit.
std::vector<uint8_t> Bytes(SFStream& s) {
  s.SetDirection(0);
  std::vector<uint8_t> out(s.BytesWritten());
  if (!out.empty()) s.Read(static_cast<int>(out.size()), out.data());
  return out;
}

TEST(Records, TheChannelsFieldIsTwentySixBytes) {
  SFStream s;
  // The label takes 2 + 8 bytes, offset and size 2 + 4 each, and the 16-bit value 2 + 2: 10 + 6 +
  // 6 + 4 = 26.
  EXPECT_EQ(EmitItemU16(&s, "Channels", kFieldLevel, 12, 3), 26);
  EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{0x08, 0x5E, 'C', 'h', 'a', 'n', 'n', 'e', 'l', 's',  //
                                            0x04, 0x0F, 0x0C, 0x00, 0x00, 0x00,                   //
                                            0x04, 0x1F, 0x02, 0x00, 0x00, 0x00,                   //
                                            0x02, 0x2F, 0x03, 0x00}));
}

TEST(Records, SmallRecords) {
  struct Case {
    const char* what;
    int (*emit)(SFStream*);
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"file name", [](SFStream* s) { return EmitFileName(s, "sample.psd"); },
       {0x0A, 0x50, 's', 'a', 'm', 'p', 'l', 'e', '.', 'p', 's', 'd'}},
      {"level end 3", [](SFStream* s) { return EmitLevelEnd(s, 3); }, {0x00, 0xE3}},
      {"empty label", [](SFStream* s) { return EmitLabel(s, "", 5); }, {0x00, 0x55}},
      {"empty string value", [](SFStream* s) { return EmitValue(s, 0, "", kChars); }, {0x00, 0x3F}},
      {"format 9 is format 0", [](SFStream* s) { return EmitValue(s, 1, "\x07", 9); }, {0x01, 0x2F, 0x07}},
      {"text", [](SFStream* s) { return EmitText(s, "RGB"); }, {0x03, 0x6F, 'R', 'G', 'B'}},
      {"note", [](SFStream* s) { return EmitNote(s, "x"); }, {0x01, 0x7F, 'x'}},
      {"64-bit offset", [](SFStream* s) { return EmitOffset64(s, 0x11223344, 0x5); },
       {0x08, 0xBF, 0x44, 0x33, 0x22, 0x11, 0x05, 0x00, 0x00, 0x00}},
      {"signed 16", [](SFStream* s) { return EmitItemI16(s, "", 14, 0, -2); },
       {0x00, 0x5E, 4, 0x0F, 0, 0, 0, 0, 4, 0x1F, 2, 0, 0, 0, 0x02, 0x8F, 0xFE, 0xFF}},
      {"word 64", [](SFStream* s) { return EmitItemWord64(s, "", 14, 1, 0x0102030405060708ull); },
       {0x00, 0x5E, 4, 0x0F, 1, 0, 0, 0, 4, 0x1F, 8, 0, 0, 0, 0x08, 0xAF, 8, 7, 6, 5, 4, 3, 2, 1}},
      {"64-bit offset item", [](SFStream* s) { return EmitItem64U8(s, "", 14, 0x100000002ull, 9); },
       {0x00, 0x5E, 8, 0xBF, 2, 0, 0, 0, 1, 0, 0, 0, 4, 0x1F, 1, 0, 0, 0, 0x01, 0x2F, 9}},
  };
  for (const Case& c : cases) {
    SFStream s;
    int n = c.emit(&s);
    // The count is checked apart from the bytes, so a wrong return value shows even when the
    // output is right.
    EXPECT_EQ(n, static_cast<int>(c.bytes.size())) << c.what;
    EXPECT_EQ(Bytes(s), c.bytes) << c.what;
  }
}

TEST(Records, LongTextsAndValuesAreCutTo255Bytes) {
  SFStream s;
  std::string text(300, 'a');
  EXPECT_EQ(EmitText(&s, text.c_str()), 257);
  std::vector<uint8_t> value(300, 0x42);
  EXPECT_GT(EmitItem(&s, "v", kFieldLevel, 0, 300, value.data(), kChars), 0);
  std::vector<uint8_t> b = Bytes(s);
  // Text record, then label (2 + 1), offset, size and the cut value (2 + 255): 529 bytes in all.
  ASSERT_EQ(b.size(), 257u + 3 + 6 + 6 + 257);
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[1], 0x6F);
  size_t size = 257 + 3 + 6;  // the size record states the whole size
  EXPECT_EQ(b[size], 0x04);
  EXPECT_EQ(b[size + 1], 0x1F);
  // 300 is stored as 0x2C, 0x01, although only 255 value bytes follow.
  EXPECT_EQ(b[size + 2] | (b[size + 3] << 8), 300);
  EXPECT_EQ(b[size + 6], 0xFF);
  EXPECT_EQ(b[size + 7], 0x3F);
}

TEST(Records, NoValueBytesMeansNoValueRecord) {
  SFStream s;
  // A null value writes nothing and returns 0, unlike an empty string, which still gets its two
  // header bytes.
  EXPECT_EQ(EmitValue(&s, 4, nullptr, kUnsigned), 0);
  EXPECT_EQ(EmitItem(&s, "n", 3, 5, 6, nullptr, kUnsigned), 3 + 6 + 6);
  EXPECT_EQ(Bytes(s).size(), 15u);
}

TEST(Records, AFailedWriteIsReported) {
  SFStream s;
  s.SetDirection(0);  // a stream being read refuses writes
  EXPECT_EQ(EmitLabel(&s, "x", 1), -1);
  // An item made of several records also reports plain -1, not a partial count.
  EXPECT_EQ(EmitItemU32(&s, "x", 14, 0, 1), -1);
  EXPECT_EQ(EmitLevelEnd(&s, 1), -1);
}

}  // namespace
}  // namespace zud
