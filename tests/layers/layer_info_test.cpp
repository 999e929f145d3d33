/*
 * Checks how a layer info is read and dumped: its length, a signed layer count, the layer records
 * and the channel image data behind them. Input is built byte by byte and run through TakenBy,
 * which gets the container's level, a counter of its remaining bytes and the error code for a part
 * that does not fit. The tests compare bytes consumed, error code, what the counter has left, and
 * the text dump. The end of the container and the end of the input are separate limits, and
 * several cases exist to tell them apart.
 */
#include <gtest/gtest.h>

#include <functional>

#include "psd/layers/channels.h"
#include "psd/layers/layer_info.h"
#include "tests/support/layer_fixtures.h"
#include "tests/support/harness.h"

namespace zud {
namespace {

using testing::AnalyzePart;
using testing::ByteBuilder;
using testing::Grep;
using testing::LayerRecordBytes;
using testing::Lines;
using testing::Nodes;
using testing::PartResult;
using testing::TakenBy;

// The first channel of a layer record.
bool FirstChannel(Fields& record) { return AnalyzeChannelLengthInfo(record, 1); }

// Runs the layer info at offset 0 inside a container of `room` bytes (all of
// the input when 0); `left` receives what remains of the container.
PartResult LayerInfo(const ByteBuilder& b, uint32_t room = 0, uint32_t* left = nullptr) {
  // A room below the input size makes the container end first, one above it makes the input end
  // first; the two failures can carry different codes.
  uint32_t remaining = room ? room : static_cast<uint32_t>(b.size());
  PartResult r = AnalyzePart(b, [&remaining](PsdAnalyzer& a) {
    return TakenBy(a, 1, &remaining, 110, AnalyzeLayerInfo);
  });
  if (left) *left = remaining;
  return r;
}

// A layer info of `count` stored as given, the records and `after` bytes.
ByteBuilder LayerInfoBytes(int16_t count, const std::vector<LayerRecordBytes>& records,
                           const ByteBuilder& after) {
  ByteBuilder b;
  // The length is patched in last and leaves out its own 4 bytes: a count with nothing behind it
  // gives a length of 2 in a block of 6 bytes.
  const size_t length = b.mark32();
  b.i16(count);
  for (const LayerRecordBytes& r : records) b.append(r.build());
  return b.append(after).patch32(length);
}

// Each record takes 52 bytes: 34 fixed, 6 for its one channel and 12 of extra data. The records
// start at 6 and 58 and the image data at 6 + 2 * 52 = 110, so a count of -2 has to be walked as
// two records.
TEST(LayerInfo, NegativeCountStandsForItsAbsoluteValue) {
  LayerRecordBytes first, second;
  first.name = "A";
  second.name = "B";
  ByteBuilder b = LayerInfoBytes(-2, {first, second}, ByteBuilder().u16(1).zeros(4));
  uint32_t left = 99;
  PartResult r = LayerInfo(b, 0, &left);
  EXPECT_EQ(r.result, static_cast<int>(b.size()));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(r.position, static_cast<int64_t>(b.size()));
  // The blending ranges of both records have length 0 and so add no node to this list.
  EXPECT_EQ(Nodes(r.dump), Lines({
      "N2 \"Layer info section\" @0 +" + std::to_string(b.size()),
      "N3 \"Layer structure\"",
      "N4 \"Layer records[1]\" @6 +52",
      "N5 \"Channel length Info[1]\" @24 +6",
      "N5 \"Layer mask data\" @46 +4",
      "N4 \"Layer records[2]\" @58 +52",
      "N5 \"Channel length Info[1]\" @76 +6",
      "N5 \"Layer mask data\" @98 +4",
      "N3 \"Channel image data\" @110 +6",
  }));
  EXPECT_EQ(Grep(r.dump, "\"Count\""), "F \"Count\" @4 +2 i16:-2\n");
  EXPECT_EQ(Grep(r.dump, "\"Layer name\""), Lines({
      "F \"Layer name\" @54 +4 \"A\"",
      "F \"Layer name\" @106 +4 \"B\"",
  }));
}

TEST(LayerInfo, CountOfZeroLeavesTheRestToTheChannelImageData) {
  struct Case {
    const char* what;
    ByteBuilder after;
    int result;
    uint32_t code;
    std::string tail;
  };
  // With no records, what the length still covers is image data. No bytes give no node, one byte
  // is too short for the 2-byte compression code, and a compression code without data is accepted.
  // An unknown code such as 9 is shown, not rejected.
  const Case cases[] = {
      {"nothing after the count", ByteBuilder(), 10, 0, ""},
      {"one byte", ByteBuilder().u8(0), -1, 124, ""},
      {"compression only", ByteBuilder().u16(1), 12, 0,
       "N3 \"Channel image data\" @10 +2\nF \"Compression\" @10 +2 u16:1 =\"RLE compressed(PackBits)\"\n"},
      {"compression and data", ByteBuilder().u16(9).zeros(5), 17, 0,
       "N3 \"Channel image data\" @10 +7\nF \"Compression\" @10 +2 u16:9 =\"Unkown type\"\n"
       "F \"Image data\" @12 +5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteBuilder b = ByteBuilder().u32(0).append(LayerInfoBytes(0, {}, c.after));  // starts at 4
    PartResult r = AnalyzePart(b, [&b](PsdAnalyzer& a) {
      uint32_t remaining = static_cast<uint32_t>(b.size() - 4);
      return TakenBy(a, 1, &remaining, 110, AnalyzeLayerInfo);
    }, 4);
    // The result counts consumed bytes while the case holds the end offset: with compression and
    // data the block ends at 17, so the result is 13 and the stored length 17 - 8 = 9.
    EXPECT_EQ(r.result, c.result < 0 ? -1 : c.result - 4);
    EXPECT_EQ(r.code, c.code);
    if (c.result < 0) continue;
    EXPECT_EQ(r.position, c.result);
    EXPECT_EQ(r.dump, Lines({
                          "N2 \"Layer info section\" @4 +" + std::to_string(c.result - 4),
                          "F \"Length(Length of layers section)\" @4 +4 u32:" + std::to_string(c.result - 8),
                          "N3 \"Layer structure\"",
                          "F \"Count\" @8 +2 i16:0",
                      }) + c.tail);
  }
}

TEST(LayerInfo, EmptyLayerInfoAndLengthsThatDoNotFit) {
  PartResult empty = LayerInfo(ByteBuilder().u32(0));
  EXPECT_EQ(empty.result, 4);
  EXPECT_EQ(empty.dump, Lines({
      "N2 \"Layer info section\" @0 +4",
      "F \"Length(Length of layers section)\" @0 +4 u32:0",
  }));

  struct Case {
    const char* what;
    ByteBuilder bytes;
    uint32_t room;
    uint32_t code;
  };
  // Room and input size vary separately. A length of 8 needs 12 bytes, so a room of 11 fails with
  // 110 although the input holds all 12. A 2-byte input with a room of 4 passes the container's
  // check and fails with 124 on reading the length.
  const Case cases[] = {
      {"container too small for the length", ByteBuilder().u32(0), 3, 110},
      {"length cut short by the file", ByteBuilder().u16(0), 4, 124},
      {"length past the container", ByteBuilder().u32(8).zeros(8), 11, 110},
      {"count cut short by the file", ByteBuilder().u32(2).u8(0), 6, 123},
      {"length too small for the count", ByteBuilder().u32(1).zeros(2), 0, 124},
      {"compression code cut short by the file", ByteBuilder().u32(4).u16(0).u8(0), 8, 171},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PartResult r = LayerInfo(c.bytes, c.room);
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.code, c.code);
  }
}

// A layer record whose size (6 per channel, 34, the extra data) does not fit
// in what is left of the layer info fails before anything of it is shown,
// even when only its extra data runs past the end: no part of it may read
// beyond the layer info or drive its count below zero.
TEST(LayerInfo, RecordThatRunsPastTheLayerInfoFails) {
  LayerRecordBytes record;
  record.channels = {{0, 4}, {1, 4}};
  record.name = "layer";  // extra data: 4 + 4 + 8 = 16, record 62 bytes
  struct Case {
    const char* what;
    uint32_t length;  // of the layer info; 64 holds the count and the record exactly
    int result;
  };
  // The count takes 2 bytes of the length and the record needs 62, of which 46 are fixed fields
  // and channel length infos. A length of 48 leaves just those 46, 41 leaves 39, and 19 leaves 17,
  // one short of the end of the channel count.
  const Case cases[] = {
      {"fits exactly", 64, 68},
      {"extra data one byte past the end", 63, -1},
      {"extra data wholly past the end", 48, -1},
      {"channel length infos past the end", 41, -1},
      {"not even the channel count", 19, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteBuilder b;
    b.u32(c.length).i16(1).append(record.build());
    b.u32(13).u16(0).zeros(8).u16(100).u8(0);  // what follows the layer info
    uint32_t left = 0;
    PartResult r = LayerInfo(b, static_cast<uint32_t>(b.size()), &left);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.code, c.result < 0 ? 123u : 0u);
    // The container is charged the full stored length plus its 4-byte field even when the contents
    // fail: of 85 bytes a length of 63 leaves 18.
    EXPECT_EQ(left, b.size() - 4 - c.length);
    if (c.result >= 0) continue;
    EXPECT_EQ(r.dump.find("Layer records"), std::string::npos);
    EXPECT_LE(r.position, 4 + c.length);

    // The layer info's own count is left as the count field left it.
    uint32_t own = c.length;
    // Run alone from offset 4, the structure gets 124 as its container's code, yet 123 is
    // expected: the record is checked against the remaining bytes under a code of its own.
    PartResult s = AnalyzePart(b, [&own](PsdAnalyzer& a) {
      return TakenBy(a, 2, &own, 124, AnalyzeLayerStructure);
    }, 4);
    EXPECT_EQ(s.code, 123u);
    EXPECT_EQ(own, c.length - 2);
  }
}

// The count says two layers or more, the length covers one: the second record
// finds nothing left. A count of -32768 stands for 32768 as well.
TEST(LayerInfo, RecordsAreCheckedAgainstWhatTheEarlierOnesLeft) {
  LayerRecordBytes record;  // 52 bytes
  // The negation of -32768 does not fit in 16 bits. A count that stayed negative would walk no
  // record, and the check for the first record below would fail.
  for (int16_t count : {int16_t{2}, int16_t{-2}, int16_t{-32768}}) {
    SCOPED_TRACE(count);
    uint32_t left = 0;
    ByteBuilder b = ByteBuilder().u32(54).i16(count).append(record.build()).append(record.build());
    PartResult r = LayerInfo(b, static_cast<uint32_t>(b.size()), &left);
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.code, 123u);
    EXPECT_EQ(Grep(r.dump, "\"Count\""), "F \"Count\" @4 +2 i16:" + std::to_string(count) + "\n");
    EXPECT_NE(r.dump.find("Layer records[1]"), std::string::npos);
    EXPECT_EQ(r.dump.find("Layer records[2]"), std::string::npos);
  }
}

TEST(ChannelLengthInfo, ChannelIdsWithAndWithoutNames) {
  const std::pair<int16_t, const char*> cases[] = {
      {-2, " =\"user supplied layer mask\""}, {-1, " =\"transparency mask\""}, {0, " =\"red\""},
      {1, " =\"green\""}, {2, " =\"blue\""}, {3, ""}, {-3, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    uint32_t remaining = 6;
    // The 1234 bytes that the length announces are not in the input: the length is shown without
    // being followed. The 3 given to the analyzer becomes the number in the node's label.
    PartResult r = AnalyzePart(ByteBuilder().i16(c.first).u32(1234), [&remaining](PsdAnalyzer& a) {
      return TakenBy(a, 4, &remaining, 122,
                                [](Fields& f) { return AnalyzeChannelLengthInfo(f, 3); });
    });
    EXPECT_EQ(r.result, 6);
    EXPECT_EQ(remaining, 0u);
    EXPECT_EQ(r.dump, Lines({
                          "N5 \"Channel length Info[3]\" @0 +6",
                          "F \"Channel ID\" @0 +2 i16:" + std::to_string(c.first) + c.second,
                          "F \"Length(Length of following channel data))\" @2 +4 u32:1234",
                      }));
  }
}

TEST(ChannelLengthInfo, CutShortOrPastTheRecord) {
  uint32_t remaining = 5;
  // The input holds 6 bytes but the container has 5 left, so the container's code comes back and
  // its counter stays untouched.
  PartResult tooSmall = AnalyzePart(ByteBuilder().zeros(6), [&remaining](PsdAnalyzer& a) {
    return TakenBy(a, 4, &remaining, 122, FirstChannel);
  });
  EXPECT_EQ(tooSmall.code, 122u);
  EXPECT_EQ(remaining, 5u);
  // Now the container has room and the input ends inside the length field, which gives 120
  // instead.
  remaining = 6;
  PartResult cut = AnalyzePart(ByteBuilder().zeros(4), [&remaining](PsdAnalyzer& a) {
    return TakenBy(a, 4, &remaining, 122, FirstChannel);
  });
  EXPECT_EQ(cut.result, -1);
  EXPECT_EQ(cut.code, 120u);
}

TEST(LayerInfo, LevelLimits) {
  struct Case {
    const char* what;
    bool (*run)(Fields&);
    uint32_t code;  // the container's
    int deepest;
  };
  const Case cases[] = {
      {"layer info", AnalyzeLayerInfo, 110, 12},
      {"layer structure", AnalyzeLayerStructure, 124, 12},
      {"channel length info", FirstChannel, 122, 13},
      {"channel image data", AnalyzeChannelImageData, 124, 13},
  };
  // Six zero bytes are valid for all four parts: a length of 0, a count of 0 with image data
  // behind it, one channel length info, or a compression code with 4 bytes of data.
  const ByteBuilder b = ByteBuilder().zeros(6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int level : {c.deepest, c.deepest + 1}) {
      uint32_t remaining = 6;
      PartResult r = AnalyzePart(
          b, [&](PsdAnalyzer& a) { return TakenBy(a, level - 1, &remaining, c.code, c.run); });
      EXPECT_EQ(r.result >= 0, level == c.deepest) << level;
      EXPECT_EQ(r.code, level == c.deepest ? 0u : 7u);
    }
  }
}

}  // namespace
}  // namespace zud
