#include "host/views/file_bytes_compare.h"

#include <cstring>

namespace zud {
namespace host {
namespace {

constexpr uint64_t kP1 = 0x9E3779B185EBCA87u, kP2 = 0xC2B2AE3D27D4EB4Fu, kP3 = 0x165667B19E3779F9u,
                   kP4 = 0x85EBCA77C2B2AE63u, kP5 = 0x27D4EB2F165667C5u;

uint64_t Rotate(uint64_t v, int n) { return (v << n) | (v >> (64 - n)); }
uint64_t Word(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}
uint64_t Round(uint64_t lane, uint64_t w) { return Rotate(lane + w * kP2, 31) * kP1; }
uint64_t Merge(uint64_t h, uint64_t lane) { return (h ^ Round(0, lane)) * kP1 + kP4; }

// The bytes of an 8-byte word that are not zero, counted: each byte's bits
// folded into its lowest, the lowest bits summed by one multiplication.
uint64_t NonZeroBytes(uint64_t x) {
  x |= x >> 4;
  x |= x >> 2;
  x |= x >> 1;
  return ((x & 0x0101010101010101u) * 0x0101010101010101u) >> 56;
}

// The bytes that differ in [0, n) of two ranges, counted a word at a time.
uint64_t CountDiffering(const char* a, const char* b, size_t n) {
  uint64_t count = 0;
  size_t at = 0;
  for (; n - at >= 8; at += 8) count += NonZeroBytes(Word(a + at) ^ Word(b + at));
  for (; at < n; ++at) count += a[at] != b[at];
  return count;
}

// Adds the comparison of two blocks that stand `at` bytes into their ranges.
// Blocks that are the same are passed at memcmp's speed; only the parts that
// differ are counted byte by byte.
void CompareInto(const char* a, const char* b, size_t n, uint64_t at, bool& found, ByteDifference& d) {
  constexpr size_t kPart = 4096;
  for (size_t k = 0; k < n; k += kPart) {
    const size_t m = n - k < kPart ? n - k : kPart;
    if (std::memcmp(a + k, b + k, m) == 0) continue;
    if (!found) {
      size_t j = 0;
      while (a[k + j] == b[k + j]) ++j;
      d.first = at + k + j;
      found = true;
    }
    d.differ += CountDiffering(a + k, b + k, m);
  }
}

}  // namespace

uint64_t HashOfBytes(std::string_view bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  uint64_t h;
  if (bytes.size() >= 32) {
    uint64_t v1 = 0x60EA27EEADC0B5D6u, v2 = kP2, v3 = 0, v4 = 0x61C8864E7A143579u;
    for (; end - p >= 32; p += 32) {
      v1 = Round(v1, Word(p));
      v2 = Round(v2, Word(p + 8));
      v3 = Round(v3, Word(p + 16));
      v4 = Round(v4, Word(p + 24));
    }
    h = Rotate(v1, 1) + Rotate(v2, 7) + Rotate(v3, 12) + Rotate(v4, 18);
    h = Merge(Merge(Merge(Merge(h, v1), v2), v3), v4);
  } else {
    h = kP5;
  }
  h += bytes.size();
  for (; end - p >= 8; p += 8) h = Rotate(h ^ Round(0, Word(p)), 27) * kP1 + kP4;
  for (; p < end; ++p) h = Rotate(h ^ (static_cast<uint8_t>(*p) * kP5), 11) * kP1;
  h ^= h >> 33;
  h *= kP2;
  h ^= h >> 29;
  h *= kP3;
  return h ^ (h >> 32);
}

ByteDifference CompareBytes(std::string_view a, std::string_view b) {
  ByteDifference d;
  const size_t common = a.size() < b.size() ? a.size() : b.size();
  d.of = a.size() < b.size() ? b.size() : a.size();
  bool found = false;
  CompareInto(a.data(), b.data(), common, 0, found, d);
  if (!found) d.first = common;
  d.differ += d.of - common;
  return d;
}

}  // namespace host
}  // namespace zud
