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

BytesHash& BytesHash::Add(std::string_view part) {
  const char* p = part.data();
  const char* const end = p + part.size();
  for (; end - p >= 32; p += 32) {
    lanes_[0] = Round(lanes_[0], Word(p));
    lanes_[1] = Round(lanes_[1], Word(p + 8));
    lanes_[2] = Round(lanes_[2], Word(p + 16));
    lanes_[3] = Round(lanes_[3], Word(p + 24));
  }
  length_ += part.size();
  tail_.assign(p, end);
  return *this;
}

uint64_t BytesHash::Value() const {
  uint64_t h = length_ >= 32 ? Rotate(lanes_[0], 1) + Rotate(lanes_[1], 7) + Rotate(lanes_[2], 12) + Rotate(lanes_[3], 18)
                             : kP5;
  if (length_ >= 32) h = Merge(Merge(Merge(Merge(h, lanes_[0]), lanes_[1]), lanes_[2]), lanes_[3]);
  h += length_;
  const char* p = tail_.data();
  const char* const end = p + tail_.size();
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
