#include "psd/document/image_data.h"

#include <algorithm>

#include "errors/last_error.h"
#include "input/fields.h"
#include "input/shared_fields.h"
#include "platform/warning_box.h"

namespace zud {

namespace {

constexpr uint32_t kErrImageData = 170;

enum Compression : uint16_t { kRaw = 0, kRle = 1, kZip = 2, kZipPredicted = 3 };

// a * b, or the largest 64-bit number when the product does not fit. Every
// size compared with it is below 2^32, so a clamped product still compares
// as the true one.
uint64_t ClampedProduct(uint64_t a, uint64_t b) {
  if (a != 0 && b > UINT64_MAX / a) return UINT64_MAX;
  return a * b;
}

// depth x channels x rows x columns / 8: the size of the merged image when it
// is stored raw. A bitmap row padded to whole bytes is not part of it.
uint64_t ExpectedRawSize(const PsdAnalyzer& a) {
  const uint64_t bitsPerPixel = static_cast<uint64_t>(a.depth) * a.channels;  // below 2^32
  const uint64_t pixels = static_cast<uint64_t>(a.rows) * a.columns;           // below 2^64
  return ClampedProduct(bitsPerPixel, pixels) / 8;
}

// Shows `size` bytes of image data, warning once when the file holds fewer.
bool ShowImageData(Fields& f, const char* label, uint64_t size) {
  if (!f) return false;
  if (f.remaining() < size) {
    platform::ShowSizeWarning(Language());
    size = f.remaining();
  }
  return f.unknown(label, static_cast<uint32_t>(size));
}

// The RLE byte counts: one count per scan line of every channel, 16 bits
// wide (32 in a large document), shown as one field. The result is their sum.
uint64_t ScanlineCounts(PsdAnalyzer& a, Fields& f) {
  const uint64_t lines = static_cast<uint64_t>(a.channels) * a.rows;
  const uint64_t width = a.Large() ? 4 : 2;
  const uint64_t tableSize = lines * width;  // below 2^50
  if (!f.check(a.Item("Bytes of each scanline", f.position(), static_cast<uint32_t>(tableSize))))
    return 0;
  if (f.remaining() < tableSize) {
    f.fail(kErrImageData);
    return 0;
  }
  // The table is read a block at a time as a run of bytes; a block holds whole counts.
  uint8_t block[8192];
  uint64_t sum = 0;
  for (uint64_t left = tableSize; left > 0 && f;) {
    const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(left, sizeof block));
    if (!f.readBytes(block, n)) break;
    if (width == 4) {
      for (uint32_t i = 0; i < n; i += 4)
        sum += uint32_t{block[i]} << 24 | uint32_t{block[i + 1]} << 16 | uint32_t{block[i + 2]} << 8 | block[i + 3];
    } else {
      for (uint32_t i = 0; i < n; i += 2) sum += uint32_t{block[i]} << 8 | block[i + 1];
    }
    left -= n;
  }
  return sum;
}

}  // namespace

bool AnalyzeImageData(PsdAnalyzer& a, int level) {
  const int64_t start = a.file->Tell();
  // A section that would start beyond the end of the file (a layer and mask
  // section claiming more than there is) cannot even hold its compression.
  if (start > static_cast<int64_t>(a.fileSize)) {
    SetPsdError(kErrImageData);
    return false;
  }
  uint32_t remaining = a.fileSize - static_cast<uint32_t>(start);
  if (remaining < 2) return true;  // no image data section
  if (!LevelFits(level, 13)) return false;
  if (!a.Label("Image Data Section", level)) return false;

  Fields f(a, &remaining, kErrImageData, kErrImageData);
  a.compression = f.u16("Compression");
  if (!f || !EmitCompressionName(a, a.compression)) return false;

  switch (a.compression) {
    case kRaw:
      ShowImageData(f, "Image data(Raw data)", ExpectedRawSize(a));
      break;
    case kRle: {
      const uint64_t compressed = ScanlineCounts(a, f);
      ShowImageData(f, "Image data(RLE compressed (PackBits) data)", compressed);
      break;
    }
    case kZip:
      return f.unknown("Image data(Zip without prediction)", remaining);
    case kZipPredicted:
      return f.unknown("Image data(Zip with prediction)", remaining);
    default:
      return f.unknown("Image data", remaining);
  }
  if (!f) return false;
  if (remaining == 0) return true;
  return f.unknown(remaining == 1 ? "Unkown data(Maybe padding)" : "Unkown data", remaining);
}

}  // namespace zud
