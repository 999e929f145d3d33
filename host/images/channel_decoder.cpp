/*
 * Decodes stored image planes row by row, either to their uncompressed samples or straight to one
 * byte a pixel. Unpack and DecodeEightBit first let Justified weigh the stored size against the
 * wanted size, then size their output and hand ForEachRow a sink. ForEachRow picks the
 * decompressor, undoes zip prediction and passes each finished row to the sink. One row buffer is
 * reused, so a sink must use the row before it returns.
 */
#include "host/images/channel_decoder.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace zud {
namespace images {
namespace {

// The most a zlib stream can grow: deflate's best ratio is a little over
// 1000 to 1.
constexpr uint64_t kZlibRatio = 1032;
// PackBits: two bytes give at most 128.
constexpr uint64_t kPackBitsRatio = 64;
// The widest and tallest a large document can be.
constexpr uint32_t kLargestSide = 300000;

// Reads `n` bytes, at most 4, most significant first: 01 02 gives 258.
uint32_t ReadBE(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | p[i];
  return v;
}

// One PackBits row of `count` bytes into exactly `rowBytes` bytes.
bool UnpackRow(const uint8_t* in, size_t count, uint8_t* out, uint64_t rowBytes) {
  const uint8_t* const end = in + count;
  uint64_t at = 0;
  // Stops once the row is full, so bytes left over in the row's input are ignored.
  while (in < end && at < rowBytes) {
    // The control byte is signed: 0 to 127 copies the next n + 1 bytes, -1 to -127 repeats the
    // next byte 1 - n times, and -128 does nothing. So 02 01 02 03 FE 07 unpacks to 1 2 3 7 7 7,
    // as FE is -2 and gives a run of 3.
    const int8_t n = static_cast<int8_t>(*in++);
    if (n >= 0) {
      const size_t run = static_cast<size_t>(n) + 1;
      // Both the input left and the room left are checked before copying, as the count comes from
      // the file.
      if (static_cast<size_t>(end - in) < run || rowBytes - at < run) return false;
      std::memcpy(out + at, in, run);
      in += run;
      at += run;
    } else if (n != -128) {
      const size_t run = static_cast<size_t>(1 - n);
      if (in >= end || rowBytes - at < run) return false;
      std::memset(out + at, *in++, run);
      at += run;
    }
  }
  return at == rowBytes;
}

// A zlib stream given out row by row.
class Inflater {
 public:
  // Keeps a pointer to `data`, which must outlive this object. The zeroed z_stream makes zlib use
  // its default allocator.
  Inflater(const uint8_t* data, size_t size) : inLeft_(size) {
    std::memset(&z_, 0, sizeof z_);
    ok_ = inflateInit(&z_) == Z_OK;
    z_.next_in = const_cast<Bytef*>(data);
  }
  ~Inflater() {
    if (ok_) inflateEnd(&z_);
  }
  // The next `n` bytes into `out`.
  bool Read(uint8_t* out, uint64_t n, std::string& error) {
    if (!ok_) {
      error = "zlib cannot start";
      return false;
    }
    // Set once for the whole call: inflate moves next_in and next_out forward itself, and the loop
    // renews only the two counts.
    z_.next_out = out;
    while (n > 0) {
      // zlib counts in 32 bits; it is fed in pieces.
      const uInt inPiece = static_cast<uInt>(std::min<uint64_t>(inLeft_, 1u << 30));
      const uInt outPiece = static_cast<uInt>(std::min<uint64_t>(n, 1u << 30));
      z_.avail_in = inPiece;
      z_.avail_out = outPiece;
      const int rc = inflate(&z_, Z_NO_FLUSH);
      inLeft_ -= inPiece - z_.avail_in;
      n -= outPiece - z_.avail_out;
      // Comes before the checks of rc, so a stream that ends exactly with the requested bytes is a
      // success.
      if (n == 0) break;
      if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT || rc == Z_MEM_ERROR) {
        error = "the zip data is damaged";
        return false;
      }
      // More output is wanted here, but the stream has ended, the input is used up or zlib made no
      // progress. Without the last case the loop could run forever.
      if (rc == Z_STREAM_END || inLeft_ == 0 || (rc == Z_BUF_ERROR && z_.avail_in == inPiece)) {
        error = "the zip data ends early";
        return false;
      }
    }
    return true;
  }

 private:
  z_stream z_;
  bool ok_ = false;
  uint64_t inLeft_;
};

// Zip prediction stores each sample as its difference to the one before it
// in the row; 32-bit rows also hold their floats' bytes one byte plane after
// another.
void UndoPrediction(uint8_t* r, const ChannelShape& shape, std::vector<uint8_t>& tmp) {
  const uint64_t rowBytes = RowBytes(shape);
  if (shape.depth == 16) {
    uint16_t prev = 0;
    for (uint32_t x = 0; x < shape.width; ++x) {
      // The sum runs over whole 16-bit samples, modulo 65536, so that carries reach the high byte:
      // stored 00FF, 0002 becomes 00FF, 0101. It starts from 0 in each row.
      prev = static_cast<uint16_t>(prev + (r[2 * x] << 8 | r[2 * x + 1]));
      r[2 * x] = static_cast<uint8_t>(prev >> 8);
      r[2 * x + 1] = static_cast<uint8_t>(prev);
    }
    return;
  }
  // For 32-bit rows the byte differences run through the whole row, across the borders of the byte
  // planes, so they must be summed before the planes are interleaved.
  for (uint64_t i = 1; i < rowBytes; ++i) r[i] = static_cast<uint8_t>(r[i] + r[i - 1]);
  if (shape.depth == 32) {
    const uint32_t w = shape.width;
    tmp.resize(rowBytes);
    // With w = 2, byte 2 of pixel 1 comes from r[2 * 2 + 1] = r[5] and goes to tmp[6]. The result
    // is big-endian floats.
    for (uint32_t x = 0; x < w; ++x)
      for (int b = 0; b < 4; ++b) tmp[4 * x + b] = r[b * w + x];
    std::memcpy(r, tmp.data(), rowBytes);
  }
}

void RowToEightBit(const uint8_t* r, const ChannelShape& shape, uint8_t* o) {
  const uint32_t w = shape.width;
  switch (shape.depth) {
    case 1:
      // The leftmost pixel is the top bit: x = 10 reads byte 1, shifted right by 5.
      for (uint32_t x = 0; x < w; ++x) o[x] = (r[x >> 3] >> (7 - (x & 7)) & 1) ? 0 : 255;
      break;
    case 8: std::memcpy(o, r, w); break;
    case 16:
      for (uint32_t x = 0; x < w; ++x) o[x] = r[2 * x];
      break;
    default:
      for (uint32_t x = 0; x < w; ++x) {
        // Assembles the big-endian bits as an integer first, so the float is right on a host of
        // either byte order. A value of 0.5 ends as 128.
        const uint32_t bits = ReadBE(r + 4 * x, 4);
        float f;
        std::memcpy(&f, &bits, 4);
        // NaN falls to 0 as well.
        const float c = f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
        o[x] = static_cast<uint8_t>(c * 255.0f + 0.5f);
      }
  }
}

// Calls `sink(row, bytes)` for each uncompressed row of the first `keep`
// planes, rows of all planes counted together; `bytes` holds RowBytes.
template <typename Sink>
bool ForEachRow(const uint8_t* data, size_t size, int compression, const ChannelShape& shape, uint32_t planes,
                uint32_t keep, Sink sink, std::string& error) {
  // Guards the row buffer and, for raw data, proves that each row read below lies inside `data`.
  if (!Justified(shape, compression, size, planes, keep, error)) return false;
  const uint64_t rowBytes = RowBytes(shape);
  const uint64_t rows = uint64_t{shape.height} * keep;
  std::vector<uint8_t> row(rowBytes), tmp;
  switch (compression) {
    case kRaw:
      for (uint64_t y = 0; y < rows; ++y) sink(y, data + y * rowBytes);
      return true;
    case kRle: {
      const int w = shape.rowCountBytes;
      // The table has counts for all `planes`, even if fewer are kept: height 10, 4 planes and
      // 2-byte counts put the first row at byte 80.
      const uint8_t* rowData = data + uint64_t{shape.height} * planes * w;
      const uint8_t* const end = data + size;
      for (uint64_t y = 0; y < rows; ++y) {
        const uint32_t count = ReadBE(data + y * w, w);
        if (count > static_cast<uint64_t>(end - rowData)) {
          error = "row " + std::to_string(y + 1) + " runs past the channel's data";
          return false;
        }
        if (!UnpackRow(rowData, count, row.data(), rowBytes)) {
          error = "row " + std::to_string(y + 1) + " does not unpack to " + std::to_string(rowBytes) + " bytes";
          return false;
        }
        rowData += count;
        sink(y, row.data());
      }
      return true;
    }
    // Justified has refused unknown values, so this is zip with or without prediction. Changing
    // the row in place is fine, as inflate keeps its own history window.
    default: {
      Inflater z(data, size);
      const bool predicted = compression == kZipPredicted && shape.depth != 1;
      for (uint64_t y = 0; y < rows; ++y) {
        if (!z.Read(row.data(), rowBytes, error)) return false;
        if (predicted) UndoPrediction(row.data(), shape, tmp);
        sink(y, row.data());
      }
      return true;
    }
  }
}

}  // namespace

// One-bit rows are padded to whole bytes: width 10 takes 2 bytes.
uint64_t RowBytes(const ChannelShape& shape) {
  return shape.depth == 1 ? (uint64_t{shape.width} + 7) / 8 : uint64_t{shape.width} * (shape.depth / 8);
}

bool Justified(const ChannelShape& shape, int compression, uint64_t size, uint32_t planes, uint32_t keep,
               std::string& error) {
  if (shape.depth != 1 && shape.depth != 8 && shape.depth != 16 && shape.depth != 32) {
    error = "a depth of " + std::to_string(shape.depth) + " bits is not decoded";
    return false;
  }
  if (shape.width == 0 || shape.height == 0 || keep == 0 || keep > planes) {
    error = "the image is empty";
    return false;
  }
  // This limit also keeps the products below small enough for 64 bits with ordinary plane counts.
  if (shape.width > kLargestSide || shape.height > kLargestSide) {
    error = std::to_string(shape.width) + " x " + std::to_string(shape.height) + " is larger than a document can be";
    return false;
  }
  const uint64_t rows = uint64_t{shape.height} * planes;
  const uint64_t need = RowBytes(shape) * shape.height * keep;
  bool fits;
  switch (compression) {
    case kRaw: fits = size >= need; break;
    case kRle: {
      const uint64_t table = rows * shape.rowCountBytes;
      // The table is checked first so that the subtraction cannot wrap. The 128 bytes a row are
      // slack. For 10 rows of 1000 bytes in one plane with 2-byte counts, 160 bytes pass (140 * 64
      // + 1280 = 10240), but 100 do not (6400).
      fits = size >= table && (size - table) * kPackBitsRatio + uint64_t{shape.height} * keep * 128 >= need;
      break;
    }
    case kZip:
    // An upper bound, not proof of good data: 100 bytes could give at most 104224, so an 8-bit
    // plane of 300 x 300 passes and one of 1000 x 1000 is refused.
    case kZipPredicted: fits = size * kZlibRatio + 1024 >= need; break;
    default:
      error = "compression " + std::to_string(compression) + " is not known";
      return false;
  }
  if (!fits)
    error = std::to_string(size) + " bytes cannot hold " + std::to_string(shape.width) + " x " +
            std::to_string(shape.height) + " pixels" + (planes > 1 ? " x " + std::to_string(planes) + " channels" : "");
  return fits;
}

bool Unpack(const uint8_t* data, size_t size, int compression, const ChannelShape& shape, uint32_t planes,
            uint32_t keep, std::vector<uint8_t>& out, std::string& error) {
  if (!Justified(shape, compression, size, planes, keep, error)) return false;
  const uint64_t rowBytes = RowBytes(shape);
  // If a later row fails, `out` keeps the rows unpacked so far and zeros after them.
  out.assign(rowBytes * shape.height * keep, 0);
  return ForEachRow(
      data, size, compression, shape, planes, keep,
      [&](uint64_t y, const uint8_t* row) { std::memcpy(out.data() + y * rowBytes, row, rowBytes); }, error);
}

bool DecodeEightBit(const uint8_t* data, size_t size, int compression, const ChannelShape& shape, uint32_t planes,
                    uint32_t keep, std::vector<uint8_t>& out, std::string& error) {
  if (!Justified(shape, compression, size, planes, keep, error)) return false;
  // Sized by pixels, not by stored depth, so wide samples never need a full-size uncompressed
  // copy: 100 x 50 at 16 bits with 3 planes takes 15000 bytes, not 30000.
  out.resize(uint64_t{shape.width} * shape.height * keep);
  return ForEachRow(
      data, size, compression, shape, planes, keep,
      [&](uint64_t y, const uint8_t* row) { RowToEightBit(row, shape, out.data() + y * shape.width); }, error);
}

// Checks nothing: `plane` must hold height rows of RowBytes, `out` width x height bytes, and the
// depth must be one that Justified accepts.
void ToEightBit(const uint8_t* plane, const ChannelShape& shape, uint8_t* out) {
  const uint64_t rowBytes = RowBytes(shape);
  for (uint32_t y = 0; y < shape.height; ++y) RowToEightBit(plane + y * rowBytes, shape, out + uint64_t{y} * shape.width);
}

}  // namespace images
}  // namespace zud
