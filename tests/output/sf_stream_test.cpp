#include "output/sf_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "errors/last_error.h"

namespace zud {
namespace {

std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 1);
  return v;
}

std::vector<uint8_t> ReadAll(SFStream& s) {
  EXPECT_EQ(s.SetDirection(0), 1);
  std::vector<uint8_t> out(s.BytesWritten() + 10);
  int n = s.Read(static_cast<int>(out.size()), out.data());
  out.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return out;
}

uint32_t StreamCode() {
  EXPECT_EQ(CurrentError().domain, ErrorDomain::Stream);
  return CurrentError().code;
}

TEST(SFStream, GrowsByWholeChunksOnlyWhenAByteGoesBeyondOne) {
  struct Case {
    size_t bytes;
    int chunks;
  } cases[] = {{0, 1}, {1999, 1}, {2000, 1}, {2001, 2}, {4000, 2}, {4001, 3}, {25000, 13}};
  for (const Case& c : cases) {
    SFStream s;
    std::vector<uint8_t> data = Pattern(c.bytes);
    if (c.bytes) {
      EXPECT_EQ(s.Write(static_cast<int>(c.bytes), data.data()), static_cast<int>(c.bytes));
    }
    EXPECT_EQ(s.NodeCount(), c.chunks) << c.bytes;
    EXPECT_EQ(s.BytesWritten(), c.bytes);
    EXPECT_EQ(ReadAll(s), data) << c.bytes;
  }
}

TEST(SFStream, WritesNumbersLowByteFirst) {
  SFStream s;
  EXPECT_EQ(s.Write16(0xABCD1234), 2);
  EXPECT_EQ(s.Write32(0x01020304), 4);
  EXPECT_EQ(ReadAll(s), (std::vector<uint8_t>{0x34, 0x12, 0x04, 0x03, 0x02, 0x01}));
}

TEST(SFStream, ReadStopsAtTheWrittenLengthAndThenReturnsZero) {
  SFStream s;
  std::vector<uint8_t> data = Pattern(2500);
  s.Write(2500, data.data());
  s.SetDirection(0);
  std::vector<uint8_t> out(3000);
  EXPECT_EQ(s.Read(3000, out.data()), 2500);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin()));
  EXPECT_EQ(s.Read(10, out.data()), 0);
}

TEST(SFStream, ReadsInPiecesAcrossChunkEnds) {
  SFStream s;
  std::vector<uint8_t> data = Pattern(6001);
  s.Write(6001, data.data());
  s.SetDirection(0);
  std::vector<uint8_t> out;
  uint8_t piece[777];
  int n;
  while ((n = s.Read(sizeof piece, piece)) > 0) out.insert(out.end(), piece, piece + n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(out, data);
}

TEST(SFStream, DrainReadsLikeReadAndLeavesNothingToReadAgain) {
  for (size_t bytes : {size_t{1}, size_t{2000}, size_t{6001}}) {
    SFStream s;
    std::vector<uint8_t> data = Pattern(bytes);
    s.Write(static_cast<int>(bytes), data.data());
    s.SetDirection(0);
    std::vector<uint8_t> out;
    uint8_t piece[777];
    int n;
    while ((n = s.Drain(sizeof piece, piece)) > 0) out.insert(out.end(), piece, piece + n);
    EXPECT_EQ(out, data) << bytes;
    // The chunks went back as they were read: turned around again, the stream has no data.
    s.SetDirection(0);
    EXPECT_EQ(s.Read(1, piece), -1) << bytes;
    EXPECT_EQ(StreamCode(), 4u) << bytes;
  }
}

TEST(SFStream, CountsBelowOneAreReturnedUnchanged) {
  SFStream s;
  uint8_t b = 1;
  EXPECT_EQ(s.Write(0, &b), 0);
  EXPECT_EQ(s.Write(-5, &b), -5);
  EXPECT_EQ(s.BytesWritten(), 0u);
  s.SetDirection(0);
  EXPECT_EQ(s.Read(0, &b), 0);
  EXPECT_EQ(s.Read(-3, &b), -3);
}

TEST(SFStream, DirectionErrors) {
  uint8_t b[4] = {};
  StreamMark mark;
  {
    SFStream s;  // never turned to reading: the direction is tested before the current node
    EXPECT_EQ(s.Read(1, b), -1);
    EXPECT_EQ(StreamCode(), 2u);
  }
  {
    SFStream s;
    s.SetDirection(0);
    EXPECT_EQ(s.Write(1, b), -1);
    EXPECT_EQ(StreamCode(), 2u);
    EXPECT_EQ(s.GetMark(&mark), 0);
    EXPECT_EQ(StreamCode(), 2u);
    SetPsdError(0);
    EXPECT_EQ(s.Rollback(&mark), 0);
    EXPECT_EQ(StreamCode(), 2u);
  }
  {
    SFStream s;
    EXPECT_EQ(s.GetMark(nullptr), 0);
    EXPECT_EQ(StreamCode(), 6u);
    EXPECT_EQ(s.Rollback(nullptr), 0);
    EXPECT_EQ(StreamCode(), 6u);
  }
}

TEST(SFStream, CreatingAndTurningSetCodeZero) {
  SetPsdError(99);
  SFStream s;
  EXPECT_EQ(StreamCode(), 0u);
  SetPsdError(99);
  EXPECT_EQ(s.SetDirection(0), 1);
  EXPECT_EQ(StreamCode(), 0u);
}

TEST(SFStream, RollbackInTheCurrentChunkRestoresPositionAndLength) {
  SFStream s;
  std::vector<uint8_t> data = Pattern(300);
  s.Write(100, data.data());
  StreamMark mark;
  ASSERT_EQ(s.GetMark(&mark), 1);
  s.Write(200, data.data() + 100);
  ASSERT_EQ(s.Rollback(&mark), 1);
  EXPECT_EQ(s.BytesWritten(), 100u);
  EXPECT_EQ(s.NodeCount(), 1);
  EXPECT_EQ(s.FreeNodes(), 0);
  uint8_t tail[3] = {0xEE, 0xEE, 0xEE};
  s.Write(3, tail);
  std::vector<uint8_t> expected(data.begin(), data.begin() + 100);
  expected.insert(expected.end(), tail, tail + 3);
  EXPECT_EQ(ReadAll(s), expected);
}

TEST(SFStream, RollbackToAMarkAtAChunkEndFreesLaterChunksAndReusesTheirNodes) {
  SFStream s;
  std::vector<uint8_t> data = Pattern(7000);
  s.Write(2000, data.data());
  StreamMark mark;
  ASSERT_EQ(s.GetMark(&mark), 1);
  EXPECT_EQ(mark.position, 2000u);
  s.Write(5000, data.data() + 2000);  // three more chunks
  EXPECT_EQ(s.NodeCount(), 4);
  EXPECT_EQ(s.PoolNodesHandedOut(), 4);
  ASSERT_EQ(s.Rollback(&mark), 1);
  EXPECT_EQ(s.NodeCount(), 1);
  EXPECT_EQ(s.FreeNodes(), 3);
  EXPECT_EQ(s.BytesWritten(), 2000u);
  // The next byte needs a fresh chunk: its node comes from the free stack, not the pool.
  uint8_t b = 0x55;
  s.Write(1, &b);
  EXPECT_EQ(s.NodeCount(), 2);
  EXPECT_EQ(s.FreeNodes(), 2);
  EXPECT_EQ(s.PoolNodesHandedOut(), 4);
  std::vector<uint8_t> expected(data.begin(), data.begin() + 2000);
  expected.push_back(0x55);
  EXPECT_EQ(ReadAll(s), expected);
}

TEST(SFStream, RepeatedCutAndRewriteAllocatesNoNewNodes) {
  SFStream s;
  std::vector<uint8_t> data = Pattern(30000);
  StreamMark mark;
  s.Write(10, data.data());
  s.GetMark(&mark);
  for (int round = 0; round < 5; ++round) {
    s.Write(30000, data.data());  // 15 more chunks, more than a pool block holds
    ASSERT_EQ(s.Rollback(&mark), 1);
  }
  EXPECT_EQ(s.PoolNodesHandedOut(), 16);
  EXPECT_EQ(s.FreeNodes(), 15);
  EXPECT_EQ(s.BytesWritten(), 10u);
}

// Chunks come from slabs of several and go back as rollbacks and the drain
// release them. Writes, cuts back to a round's start and rewrites over a few hundred chunks,
// drained in odd pieces, must give back exactly the bytes a plain model of
// the stream holds (and, under the sanitizers, touch no chunk given back).
TEST(SFStream, CutsAndRewritesOverManyChunksDrainToTheWrittenBytes) {
  SFStream s;
  std::vector<uint8_t> model;
  const std::vector<uint8_t> data = Pattern(70001);
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % below;
  };
  for (int round = 0; round < 40; ++round) {
    const size_t keep = model.size();
    StreamMark mark;
    ASSERT_EQ(s.GetMark(&mark), 1);
    const size_t grow = 1 + next(70000);
    ASSERT_EQ(s.Write(static_cast<int>(grow), data.data()), static_cast<int>(grow));
    if (next(3) == 0) {  // cut back what this round wrote, then write a little
      ASSERT_EQ(s.Rollback(&mark), 1);
      const size_t small = 1 + next(3000);
      ASSERT_EQ(s.Write(static_cast<int>(small), data.data() + 7), static_cast<int>(small));
      model.insert(model.end(), data.begin() + 7, data.begin() + 7 + static_cast<long>(small));
    } else {
      model.insert(model.end(), data.begin(), data.begin() + static_cast<long>(grow));
    }
    ASSERT_EQ(s.BytesWritten(), model.size()) << "round " << round << " from " << keep;
  }
  ASSERT_EQ(s.SetDirection(0), 1);
  std::vector<uint8_t> out;
  uint8_t piece[4099];
  int n;
  while ((n = s.Drain(1 + static_cast<int>(next(sizeof piece)), piece)) > 0) out.insert(out.end(), piece, piece + n);
  EXPECT_EQ(out.size(), model.size());
  EXPECT_TRUE(out == model);
}

TEST(SFStream, SetDirectionOneEmptiesTheStreamToOneChunk) {
  SFStream s;
  std::vector<uint8_t> data = Pattern(9000);
  s.Write(9000, data.data());
  ASSERT_EQ(s.SetDirection(1), 1);
  EXPECT_EQ(s.NodeCount(), 1);
  EXPECT_EQ(s.BytesWritten(), 0u);
  EXPECT_EQ(s.FreeNodes(), 4);
  s.Write(5, data.data());
  EXPECT_EQ(ReadAll(s), std::vector<uint8_t>(data.begin(), data.begin() + 5));
}

TEST(SFStream, ReleasedNodesAreReusedMostRecentFirst) {
  SFStream s;
  std::vector<uint8_t> data = Pattern(2001);
  s.Write(2000, data.data());
  StreamMark mark;
  ASSERT_EQ(s.GetMark(&mark), 1);
  // Twelve more chunks: more than one block of the free stack once released.
  std::vector<const ChunkNode*> first;
  for (int i = 0; i < 12; ++i) {
    s.Write(2000, data.data());
    first.push_back(s.TailNode());
  }
  ASSERT_EQ(s.Rollback(&mark), 1);  // releases them from the tail back to the mark
  EXPECT_EQ(s.FreeNodes(), 12);
  // Written again, the chunks get the nodes in the order they had: the node
  // nearest the mark was released last and is taken first.
  std::vector<const ChunkNode*> again;
  for (int i = 0; i < 12; ++i) {
    s.Write(2000, data.data());
    again.push_back(s.TailNode());
  }
  EXPECT_EQ(again, first);
  EXPECT_EQ(s.FreeNodes(), 0);
  EXPECT_EQ(s.PoolNodesHandedOut(), 13);
  s.Write(1, data.data());  // the stack is empty: a fresh node from the pool
  EXPECT_EQ(s.PoolNodesHandedOut(), 14);

  // Turning the stream back to writing releases the same way.
  ASSERT_EQ(s.SetDirection(1), 1);
  EXPECT_EQ(s.FreeNodes(), 13);
  s.Write(2001, data.data());
  EXPECT_EQ(s.TailNode(), first[0]);
  EXPECT_EQ(s.PoolNodesHandedOut(), 14);
}

TEST(SFStream, RollbackToAMarkOfAnotherStreamReleasesEverything) {
  SFStream other;
  StreamMark foreign;
  ASSERT_EQ(other.GetMark(&foreign), 1);
  SFStream s;
  std::vector<uint8_t> data = Pattern(3000);
  s.Write(3000, data.data());
  EXPECT_EQ(s.Rollback(&foreign), 0);
  EXPECT_EQ(s.NodeCount(), 0);
  EXPECT_EQ(s.FreeNodes(), 2);

  uint8_t b = 1;
  EXPECT_EQ(s.Write(1, &b), -1);  // no current chunk any more
  EXPECT_EQ(StreamCode(), 1u);
  SetPsdError(99);
  EXPECT_EQ(s.Rollback(&foreign), 0);  // an empty list: refused without a code
  EXPECT_EQ(CurrentError().domain, ErrorDomain::Psd);
  EXPECT_EQ(CurrentError().code, 99u);
  EXPECT_EQ(s.SetDirection(1), 0);
  EXPECT_EQ(StreamCode(), 10u);
  EXPECT_EQ(s.SetDirection(0), 0);
  EXPECT_EQ(StreamCode(), 10u);
  EXPECT_EQ(s.Read(1, &b), -1);  // turned to reading, but without a node to read
  EXPECT_EQ(StreamCode(), 3u);
}

TEST(SFStream, TheLengthCannotGoBeyondA32BitCount) {
  SFStream s;
  StreamMark mark;
  ASSERT_EQ(s.GetMark(&mark), 1);
  mark.written = UINT32_MAX - 1;  // a length two bytes short of the limit
  ASSERT_EQ(s.Rollback(&mark), 1);
  uint8_t b[4] = {1, 2, 3, 4};
  SetPsdError(0);
  EXPECT_EQ(s.Write(3, b), -1);
  EXPECT_EQ(StreamCode(), 1u);
  EXPECT_EQ(s.BytesWritten(), UINT32_MAX - 1);
  SetPsdError(0);
  EXPECT_EQ(s.Write16(0), -1);
  EXPECT_EQ(StreamCode(), 1u);
  EXPECT_EQ(s.Write(1, b), 1);
  EXPECT_EQ(s.BytesWritten(), UINT32_MAX);
  EXPECT_EQ(s.Write(1, b), -1);
  EXPECT_EQ(s.BytesWritten(), UINT32_MAX);
}

}  // namespace
}  // namespace zud
