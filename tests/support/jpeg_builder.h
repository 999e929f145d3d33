// JPEG streams for tests, built byte by byte:
//
//   ByteBuilder jpeg = JpegStart().append(JpegSegment(0xFE, ByteBuilder().str("hi"))).append(JpegEnd());
//
// TinyJpeg() is a complete baseline JPEG of one 8 x 8 gray block.
#pragma once
#include <cstdint>

#include "tests/support/byte_builder.h"

namespace zud {
namespace testing {

inline ByteBuilder JpegStart() { return ByteBuilder().u8(0xFF).u8(0xD8); }
inline ByteBuilder JpegEnd() { return ByteBuilder().u8(0xFF).u8(0xD9); }

// A marker segment: 0xFF, the marker, the length (the payload's size + 2), the payload.
inline ByteBuilder JpegSegment(uint8_t marker, const ByteBuilder& payload) {
  ByteBuilder b;
  b.u8(0xFF).u8(marker).u16(static_cast<uint32_t>(payload.size() + 2)).append(payload);
  return b;
}

// A JFIF header of length 16: version 1.01, 72 x 72 dots per inch, no thumbnail.
inline ByteBuilder JfifSegment() {
  return JpegSegment(0xE0, ByteBuilder().str("JFIF").u8(0).u16(0x0101).u8(1).u16(72).u16(72).u8(0).u8(0));
}

// One 8 x 8 block of one gray component: an 8-bit quantization table, a
// frame header, a DC and an AC Huffman table of one code each ("0" for
// category 0 and for end of block), a scan header and the scan: DC
// difference 0 and end of block, padded with one bits.
inline ByteBuilder TinyJpeg() {
  ByteBuilder huffman;
  huffman.u8(0x00).u8(1).zeros(15).u8(0x00);  // DC table 0
  huffman.u8(0x10).u8(1).zeros(15).u8(0x00);  // AC table 0
  ByteBuilder b = JpegStart();
  b.append(JfifSegment())
      .append(JpegSegment(0xDB, ByteBuilder().u8(0x00).fill(64, 1)))
      .append(JpegSegment(0xC0, ByteBuilder().u8(8).u16(8).u16(8).u8(1).u8(1).u8(0x11).u8(0)))
      .append(JpegSegment(0xC4, huffman))
      .append(JpegSegment(0xDA, ByteBuilder().u8(1).u8(1).u8(0x00).u8(0).u8(63).u8(0)))
      .u8(0x3F)  // 0 0, then six one bits
      .append(JpegEnd());
  return b;
}

// A thumbnail resource (1033 or 1036): the 28-byte header and the image data.
inline ByteBuilder ThumbnailData(uint32_t format, uint32_t width, uint32_t height, const ByteBuilder& image,
                                 uint32_t compressedSize) {
  const uint32_t widthBytes = (width * 24 + 31) / 32 * 4;
  ByteBuilder b;
  b.u32(format).u32(width).u32(height).u32(widthBytes).u32(widthBytes * height).u32(compressedSize);
  b.u16(24).u16(1).append(image);
  return b;
}

}  // namespace testing
}  // namespace zud
