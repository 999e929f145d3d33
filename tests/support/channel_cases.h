// Channel data and what it decodes to, one row a case: the table the image
// decoding tests run through host/images' channel decoder and that
// page_fixtures writes for the page's decoder (tests/page), so that both
// decoders are held to the same bytes, limits and messages.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace zud {
namespace testing {

struct ChannelCase {
  std::string what;
  int compression;  // 0 raw, 1 PackBits, 2 zip, 3 zip with prediction
  uint32_t width, height;
  int depth;            // bits a sample
  int rowCountBytes;    // PackBits row counts: 2, or 4 in large documents
  uint32_t planes, keep;  // stored planes, and how many of them are decoded
  std::vector<uint8_t> stored;  // after the compression word
  std::vector<uint8_t> want;    // one byte a pixel, the kept planes one after another
  std::string error;            // instead of `want`: words the message holds
};

inline std::vector<uint8_t> Zipped(const std::vector<uint8_t>& raw) {
  uLongf size = compressBound(raw.size());
  std::vector<uint8_t> out(size);
  compress2(out.data(), &size, raw.data(), raw.size(), 9);
  out.resize(size);
  return out;
}

inline std::vector<uint8_t> BigEndian16(std::initializer_list<uint16_t> values) {
  std::vector<uint8_t> out;
  for (uint16_t v : values) out.push_back(static_cast<uint8_t>(v >> 8)), out.push_back(static_cast<uint8_t>(v));
  return out;
}

inline std::vector<uint8_t> BigEndianFloats(std::initializer_list<float> values) {
  std::vector<uint8_t> out;
  for (float f : values) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
  }
  return out;
}

inline std::vector<ChannelCase> ChannelCases() {
  typedef std::vector<uint8_t> Bytes;
  const Bytes zipped64 = Zipped(Bytes(64, 7));
  const Bytes cut(zipped64.begin(), zipped64.begin() + zipped64.size() / 2);
  // One row of PackBits: a run of three 9s, the literal 1 2 3 4, a run of three 7s.
  const Bytes packed = {0xFE, 9, 3, 1, 2, 3, 4, 0xFE, 7};
  return {
      {"raw, 8 bits", 0, 3, 2, 8, 2, 1, 1, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, ""},
      {"raw, 16 bits by the high byte", 0, 2, 1, 16, 2, 1, 1, BigEndian16({0x1234, 0xFF00}), {0x12, 0xFF}, ""},
      {"raw, 32-bit floats clamped to 0..1", 0, 4, 1, 32, 2, 1, 1, BigEndianFloats({0.5f, 2.0f, -1.0f, 0.25f}),
       {128, 255, 0, 64}, ""},
      // Row 1: 1010000000, row 2: 0000000011; rows are padded to whole bytes.
      {"raw, 1 bit, a set bit black", 0, 10, 2, 1, 2, 1, 1, {0xA0, 0x40, 0x00, 0xFF},
       {0, 255, 0, 255, 255, 255, 255, 255, 255, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0}, ""},
      {"raw, the second of two planes left out", 0, 2, 1, 8, 2, 2, 1, {5, 6, 7, 8}, {5, 6}, ""},
      {"PackBits, 2-byte row counts", 1, 10, 1, 8, 2, 1, 1, [&] { Bytes b = {0, 9}; b.insert(b.end(), packed.begin(), packed.end()); return b; }(),
       {9, 9, 9, 1, 2, 3, 4, 7, 7, 7}, ""},
      {"PackBits, 4-byte row counts", 1, 10, 1, 8, 4, 1, 1, [&] { Bytes b = {0, 0, 0, 9}; b.insert(b.end(), packed.begin(), packed.end()); return b; }(),
       {9, 9, 9, 1, 2, 3, 4, 7, 7, 7}, ""},
      // The counts of all planes come first, then the rows.
      {"PackBits, two planes of two rows", 1, 2, 2, 8, 2, 2, 2, {0, 2, 0, 3, 0, 2, 0, 2, 0xFF, 1, 1, 2, 3, 0xFF, 4, 0xFF, 5},
       {1, 1, 2, 3, 4, 4, 5, 5}, ""},
      {"PackBits, a row count past the data", 1, 4, 2, 8, 2, 1, 1, {0, 3, 0, 40, 0xFD, 1, 0xFD}, {}, "row 2 runs past"},
      {"PackBits, a row that unpacks short", 1, 4, 1, 8, 2, 1, 1, {0, 2, 0xFE, 1}, {}, "does not unpack to 4 bytes"},
      {"zip, 8 bits", 2, 4, 1, 8, 2, 1, 1, Zipped({10, 5, 250, 0}), {10, 5, 250, 0}, ""},
      {"zip with prediction, 8 bits", 3, 3, 1, 8, 2, 1, 1, Zipped({10, 5, 250}), {10, 15, 9}, ""},
      // 0x1000, +0x0100 -> 0x1100, +0xF000 -> 0x0100 (wraps).
      {"zip with prediction, 16 bits", 3, 3, 1, 16, 2, 1, 1, Zipped(BigEndian16({0x1000, 0x0100, 0xF000})),
       {0x10, 0x11, 0x01}, ""},
      // 0.25 (3E800000) and 1.0 (3F800000) as byte planes 3E 3F | 80 80 | 00 00 | 00 00, then as deltas.
      {"zip with prediction, 32 bits", 3, 2, 1, 32, 2, 1, 1, Zipped({0x3E, 0x01, 0x41, 0x00, 0x80, 0x00, 0x00, 0x00}),
       {64, 255}, ""},
      {"zip, two rows, no prediction at 1 bit", 3, 8, 2, 1, 2, 1, 1, Zipped({0x0F, 0xF0}),
       {255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255}, ""},
      {"zip, a stream that ends early", 2, 8, 8, 8, 2, 1, 1, cut, {}, "ends early"},
      {"zip, bytes that are no stream", 3, 8, 8, 8, 2, 1, 1, Bytes(20, 0xEE), {}, "damaged"},
      {"raw, short of its rectangle", 0, 8, 8, 8, 2, 1, 1, Bytes(63, 1), {}, "cannot hold"},
      // The limits before anything is allocated: what a byte can unpack to at most.
      {"raw, 4000 x 4000 in 4 bytes", 0, 4000, 4000, 8, 2, 1, 1, {1, 2, 3, 4}, {}, "cannot hold"},
      {"PackBits, 4000 x 4000 in 4 bytes", 1, 4000, 4000, 8, 2, 1, 1, {1, 2, 3, 4}, {}, "cannot hold"},
      {"zip, 4000 x 4000 in 4 bytes", 3, 4000, 4000, 8, 2, 1, 1, {1, 2, 3, 4}, {}, "cannot hold"},
      {"zip, one byte for 2056 pixels is let through", 2, 2056, 1, 8, 2, 1, 1, {0x78}, {}, "ends early"},
      {"zip, one byte for 2057 pixels is not", 2, 2057, 1, 8, 2, 1, 1, {0x78}, {}, "cannot hold"},
      {"PackBits, one byte past the counts for 192 pixels is let through", 1, 192, 1, 8, 2, 1, 1, {0, 1, 0x80}, {},
       "does not unpack to 192 bytes"},
      {"PackBits, one byte past the counts for 193 pixels is not", 1, 193, 1, 8, 2, 1, 1, {0, 1, 0x80}, {}, "cannot hold"},
      {"an unknown compression", 9, 1, 1, 8, 2, 1, 1, {1}, {}, "compression 9"},
      {"a depth not decoded", 0, 1, 1, 7, 2, 1, 1, {1}, {}, "a depth of 7 bits"},
      {"an empty image", 0, 0, 1, 8, 2, 1, 1, {1}, {}, "empty"},
  };
}

}  // namespace testing
}  // namespace zud
