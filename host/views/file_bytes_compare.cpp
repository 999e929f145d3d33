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

// The bytes of a little-endian 8-byte word that are not zero, counted.
uint64_t NonZeroBytes(uint64_t x) {
  x |= x >> 4;
  x |= x >> 2;
  x |= x >> 1;
  return static_cast<uint64_t>(__builtin_popcountll(x & 0x0101010101010101u));
}

}  // namespace

uint64_t HashOfBytes(std::string_view bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  uint64_t h;
  if (bytes.size() >= 32) {
    uint64_t v1 = kP1 + kP2, v2 = kP2, v3 = 0, v4 = 0 - kP1;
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
  // memcmp finds the first difference at its own speed; from there on the
  // rest is counted a word at a time.
  size_t at = 0;
  while (at < common) {
    const size_t chunk = common - at < (size_t{1} << 20) ? common - at : (size_t{1} << 20);
    if (std::memcmp(a.data() + at, b.data() + at, chunk) != 0) break;
    at += chunk;
  }
  if (at == common) {
    d.first = common;
    d.differ = d.of - common;
    return d;
  }
  while (a[at] == b[at]) ++at;
  d.first = at;
  uint64_t n = 0;
  for (; common - at >= 8; at += 8) n += NonZeroBytes(Word(a.data() + at) ^ Word(b.data() + at));
  for (; at < common; ++at) n += a[at] != b[at];
  d.differ = n + (d.of - common);
  return d;
}

}  // namespace host
}  // namespace zud
