// A small, well-formed RGB document to run the whole analysis on: file header,
// empty color mode data, a few image resources (resolution, print flags with a
// block name, grid and guides, print flags information, version info, a JPEG
// thumbnail), an empty layer and mask section and the merged image data.
//
//   ByteBuilder doc = SampleDocument();                  // raw, 8 x 4 pixels
//   ByteBuilder rle = SampleDocument({16, 2, kSampleRle});
//
// The pieces it is made of are usable on their own.
#pragma once
#include <cstdint>
#include <string>

#include "tests/support/byte_builder.h"
#include "tests/support/jpeg_builder.h"
#include "tests/support/layer_fixtures.h"

namespace zud {
namespace testing {

// The 26-byte file header, signature included.
inline ByteBuilder PsdHeader(uint16_t channels, uint32_t rows, uint32_t columns, uint16_t depth,
                             uint16_t mode) {
  ByteBuilder b;
  b.str("8BPS").u16(1).zeros(6).u16(channels).u32(rows).u32(columns).u16(depth).u16(mode);
  return b;
}

// One image resource block: signature, ID, name padded to an even size, data
// size and data followed by a pad byte when the size is odd.
inline ByteBuilder ResourceBlock(uint16_t id, const ByteBuilder& data, const std::string& name = "") {
  ByteBuilder b;
  b.str("8BIM").u16(id).pascal(name, 2).u32(static_cast<uint32_t>(data.size())).append(data);
  if (data.size() % 2) b.u8(0);
  return b;
}

// The resources of the sample, one block after the other (no section length).
inline ByteBuilder SampleResources() {
  ByteBuilder resolution;  // 72 pixels per inch both ways, sizes in inches
  resolution.u32(72u << 16).u16(1).u16(1).u32(72u << 16).u16(1).u16(1);

  ByteBuilder printFlags;  // nine flags: an odd size, so the block carries a pad byte
  printFlags.u8(0).u8(1).u8(0).u8(1).u8(0).u8(0).u8(1).u8(0).u8(1);

  ByteBuilder grid;  // three guides: 31 bytes, padded to 32
  grid.u32(1).u32(576).u32(576).u32(3);
  grid.u32(32 * 2).u8(0).u32(32 * 6).u8(1).u32(32 * 3).u8(1);

  ByteBuilder printInfo;
  printInfo.u16(1).u8(0).u8(0).u32(0).u16(1);

  ByteBuilder version;  // 17 + 2 x 26 characters = 69 bytes, padded to 70
  version.u32(1).u8(1).unicode(u"Sample Writer").unicode(u"Sample Reader").u32(1);

  // An 8 x 8 JPEG: 28 + 155 = 183 bytes, padded to 184.
  const ByteBuilder jpeg = TinyJpeg();
  const ByteBuilder thumbnail = ThumbnailData(1, 8, 8, jpeg, static_cast<uint32_t>(jpeg.size()));

  ByteBuilder b;
  b.append(ResourceBlock(1005, resolution))
      .append(ResourceBlock(1011, printFlags, "Sample"))
      .append(ResourceBlock(1032, grid))
      .append(ResourceBlock(10000, printInfo))
      .append(ResourceBlock(1057, version))
      .append(ResourceBlock(1036, thumbnail));
  return b;
}

enum SampleCompression : uint16_t { kSampleRaw = 0, kSampleRle = 1 };

struct SampleOptions {
  uint32_t columns = 8;
  uint32_t rows = 4;
  uint16_t compression = kSampleRaw;
};

// The image data section: the compression and the pixels of three 8-bit
// channels. RLE rows are runs of one value, at most 128 pixels a run.
inline ByteBuilder SampleImageData(const SampleOptions& o) {
  ByteBuilder b;
  b.u16(o.compression);
  const uint32_t channels = 3;
  if (o.compression == kSampleRle) {
    const uint32_t runs = (o.columns + 127) / 128;
    for (uint32_t line = 0; line < channels * o.rows; ++line) b.u16(2 * runs);
    for (uint32_t line = 0; line < channels * o.rows; ++line)
      for (uint32_t left = o.columns; left > 0;) {
        const uint32_t run = left < 128 ? left : 128;
        b.u8(1 - run).u8(line * 16);  // a repeat of `run` bytes
        left -= run;
      }
    return b;
  }
  for (uint32_t c = 0; c < channels; ++c)
    for (uint32_t y = 0; y < o.rows; ++y)
      for (uint32_t x = 0; x < o.columns; ++x) b.u8(c * 80 + y * 8 + x);
  return b;
}

// Where the image data section of SampleDocument starts.
inline size_t SampleImageDataOffset() { return 26 + 4 + 4 + SampleResources().size() + 4; }

inline ByteBuilder SampleDocument(const SampleOptions& o = SampleOptions()) {
  ByteBuilder b = PsdHeader(3, o.rows, o.columns, 8, 3);
  b.u32(0);  // no color mode data
  const size_t resources = b.mark32();
  b.append(SampleResources()).patch32(resources);
  b.u32(0);  // an empty layer and mask section
  b.append(SampleImageData(o));
  return b;
}

// A layer and mask section with one layer ("Layer 1": transparency and three
// color channels of raw pixels, its Unicode name and its ID as tagged blocks)
// and an empty global layer mask info, length field included.
inline ByteBuilder SampleLayerSection(const SampleOptions& o = SampleOptions()) {
  const uint32_t pixels = o.columns * o.rows;
  LayerRecordBytes layer;
  layer.bottom = static_cast<int32_t>(o.rows);
  layer.right = static_cast<int32_t>(o.columns);
  layer.channels = {{-1, 2 + pixels}, {0, 2 + pixels}, {1, 2 + pixels}, {2, 2 + pixels}};
  layer.name = "Layer 1";
  layer.tail.append(TaggedBlock("luni", ByteBuilder().unicode(u"Layer 1").u16(0)))
      .append(TaggedBlock("lyid", ByteBuilder().u32(2)));

  ByteBuilder b;
  const size_t section = b.mark32();
  const size_t info = b.mark32();
  b.i16(1).append(layer.build());
  for (size_t c = 0; c < layer.channels.size(); ++c) b.u16(kSampleRaw).fill(pixels, static_cast<uint8_t>(0x40 * c));
  if (b.size() % 2) b.u8(0);  // the layer info is padded to an even size
  b.patch32(info);
  b.u32(0);  // no global layer mask info
  return b.patch32(section);
}

// The sample document with one layer.
inline ByteBuilder SampleLayeredDocument(const SampleOptions& o = SampleOptions()) {
  ByteBuilder b = PsdHeader(3, o.rows, o.columns, 8, 3);
  b.u32(0);
  const size_t resources = b.mark32();
  b.append(SampleResources()).patch32(resources);
  b.append(SampleLayerSection(o));
  b.append(SampleImageData(o));
  return b;
}

}  // namespace testing
}  // namespace zud
