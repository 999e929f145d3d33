// The Linux stand-in for the movable memory blocks handed to the host: small
// blocks on the heap, large ones in mappings of their own that are grown in
// place and kept for reuse once freed. Whatever the way, a block holds its
// bytes through every change of size and starts zeroed when asked to.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/local_memory.h"

namespace {

void Fill(HLOCAL h, size_t from, size_t to, uint8_t seed) {
  auto* p = static_cast<uint8_t*>(LocalLock(h));
  ASSERT_NE(p, nullptr);
  for (size_t i = from; i < to; ++i) p[i] = static_cast<uint8_t>(seed + i * 13);
  LocalUnlock(h);
}

// The first byte in [from, to) that differs from what Fill wrote, or `to`.
size_t FirstChanged(HLOCAL h, size_t from, size_t to, uint8_t seed) {
  auto* p = static_cast<uint8_t*>(LocalLock(h));
  size_t i = from;
  while (i < to && p[i] == static_cast<uint8_t>(seed + i * 13)) ++i;
  LocalUnlock(h);
  return i;
}

size_t FirstNonZero(HLOCAL h, size_t from, size_t to) {
  auto* p = static_cast<uint8_t*>(LocalLock(h));
  size_t i = from;
  while (i < to && p[i] == 0) ++i;
  LocalUnlock(h);
  return i;
}

// Grows a block through sizes on both sides of where blocks leave the heap,
// the way the hand-over does, and back down: the bytes written stay.
TEST(LocalMemory, ABlockKeepsItsBytesAsItGrowsAndShrinks) {
  const std::vector<size_t> sizes = {1000, 200 * 1024, 300 * 1024, 512 * 1024, 3 * 1024 * 1024 + 7, 100, 5 * 1024 * 1024};
  HLOCAL h = LocalAlloc(LMEM_MOVEABLE, sizes[0]);
  ASSERT_NE(h, nullptr);
  Fill(h, 0, sizes[0], 1);
  size_t valid = sizes[0];
  for (size_t i = 1; i < sizes.size(); ++i) {
    HLOCAL grown = LocalReAlloc(h, sizes[i], LMEM_MOVEABLE);
    ASSERT_NE(grown, nullptr) << sizes[i];
    h = grown;
    EXPECT_EQ(LocalSize(h), sizes[i]);
    valid = std::min(valid, sizes[i]);
    EXPECT_EQ(FirstChanged(h, 0, valid, 1), valid) << "after resizing to " << sizes[i];
    Fill(h, valid, sizes[i], 1);
    valid = sizes[i];
  }
  EXPECT_EQ(LocalFree(h), nullptr);
}

// A large block freed is kept for the next: its old bytes must not show
// through in a block asked to start zeroed, nor in the part a zeroing
// reallocation adds.
TEST(LocalMemory, ReusedLargeBlocksStartZeroedWhenAsked) {
  const size_t large = 2 * 1024 * 1024;
  HLOCAL first = LocalAlloc(LMEM_MOVEABLE, large);
  ASSERT_NE(first, nullptr);
  Fill(first, 0, large, 7);
  ASSERT_EQ(LocalFree(first), nullptr);

  HLOCAL zeroed = LocalAlloc(LHND, large / 2);
  ASSERT_NE(zeroed, nullptr);
  EXPECT_EQ(FirstNonZero(zeroed, 0, large / 2), large / 2);
  Fill(zeroed, 0, large / 2, 9);
  HLOCAL grown = LocalReAlloc(zeroed, large, LMEM_MOVEABLE | LMEM_ZEROINIT);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(FirstChanged(grown, 0, large / 2, 9), large / 2);
  EXPECT_EQ(FirstNonZero(grown, large / 2, large), large);
  ASSERT_EQ(LocalFree(grown), nullptr);

  // Two large blocks alive at once do not share the kept mapping.
  HLOCAL a = LocalAlloc(LMEM_MOVEABLE, large);
  HLOCAL b = LocalAlloc(LMEM_MOVEABLE, large);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(LocalLock(a), LocalLock(b));
  LocalUnlock(a);
  LocalUnlock(b);
  Fill(a, 0, large, 3);
  Fill(b, 0, large, 5);
  EXPECT_EQ(FirstChanged(a, 0, large, 3), large);
  LocalFree(a);
  LocalFree(b);
}

// A failed growth leaves the block as it was, large or small.
TEST(LocalMemory, AFailedGrowthLeavesTheBlock) {
  for (const size_t size : {size_t{4096}, size_t{1024 * 1024}}) {
    HLOCAL h = LocalAlloc(LMEM_MOVEABLE, size);
    ASSERT_NE(h, nullptr);
    Fill(h, 0, size, 11);
    platform::FailNextLocalAllocs(1);
    EXPECT_EQ(LocalReAlloc(h, 4 * size, LMEM_MOVEABLE), nullptr);
    EXPECT_EQ(LocalSize(h), size);
    EXPECT_EQ(FirstChanged(h, 0, size, 11), size);
    EXPECT_EQ(LocalFree(h), nullptr);
  }
}

}  // namespace
