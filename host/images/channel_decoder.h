// Turns the stored bytes of one channel into one byte per pixel: raw, PackBits
// rows, zlib with or without prediction, at 1, 8, 16 or 32 bits a sample.
// Nothing is allocated before the bytes at hand can justify it: a damaged
// channel gives a message, never a read past its bytes or a giant buffer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zud {
namespace images {

enum Compression : int { kRaw = 0, kRle = 1, kZip = 2, kZipPredicted = 3 };

struct ChannelShape {
  uint32_t width = 0;
  uint32_t height = 0;
  int depth = 8;         // bits a sample: 1, 8, 16 or 32
  int rowCountBytes = 2;  // width of a PackBits row count: 2, or 4 in large documents
};

// The bytes of one uncompressed row of `shape`.
uint64_t RowBytes(const ChannelShape& shape);

// Whether `size` stored bytes in `compression` can hold the first `keep` of
// `planes` planes of `shape` at all; `error` says why not. Checked before
// anything is allocated.
bool Justified(const ChannelShape& shape, int compression, uint64_t size, uint32_t planes, uint32_t keep,
               std::string& error);

// Unpacks the first `keep` of `planes` consecutive planes of `shape` stored in
// `compression` (PackBits: the row counts of all planes first, then the rows)
// into their uncompressed bytes, plane after plane, rows of RowBytes. Zip
// prediction is undone here. False with `error` set on damaged data.
bool Unpack(const uint8_t* data, size_t size, int compression, const ChannelShape& shape, uint32_t planes,
            uint32_t keep, std::vector<uint8_t>& out, std::string& error);

// As Unpack, but straight to one byte a pixel (see ToEightBit), row by row:
// `keep` planes of width x height bytes.
bool DecodeEightBit(const uint8_t* data, size_t size, int compression, const ChannelShape& shape, uint32_t planes,
                    uint32_t keep, std::vector<uint8_t>& out, std::string& error);

// One plane of uncompressed samples of `shape` to one byte a pixel: 16 bits
// by their high byte, 32-bit floats clamped to 0..1, 1 bit as 0 (set) or 255.
void ToEightBit(const uint8_t* plane, const ChannelShape& shape, uint8_t* out);

}  // namespace images
}  // namespace zud
