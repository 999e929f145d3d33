// The large documents the benchmark times, written with the project's own
// byte builder and fixture builders:
//
//   layers-2000.psd     2,000 layers, each with its name, Unicode name, ID,
//                       effects (common state, drop shadow), an object based
//                       effects descriptor and four small RLE channels
//   image-30mb.psd      a 30 MB raw image data section (3 x 3,344 x 3,000)
//   rle-2000.psd        a 2,000 x 2,000 RLE image data section
//   thumbnail-200kb.psd a 200 KB JPEG thumbnail (one long scan with byte
//                       stuffing and restart markers)
//   resources-5000.psd  5,000 image resource blocks of eight kinds
//
// and, for the comparison of two documents, pairs of layered documents of
// 1,000 and 2,000 layers: layers-N.psd and layers-N-changed.psd, the same
// layers with the one in the middle renamed (a longer name, so that every
// later item moves) and at another opacity; and image-30mb.psd with
// image-30mb-pixel.psd, one pixel changed.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/byte_builder.h"
#include "tests/support/jpeg_builder.h"
#include "tests/support/layer_fixtures.h"
#include "tests/support/sample_document.h"

namespace zud {
namespace bench {

using testing::ByteBuilder;

// An ID string: a four-character ID (length 0) or characters.
inline ByteBuilder& Id(ByteBuilder& b, const std::string& s) {
  if (s.size() == 4) return b.u32(0).str(s);
  return b.u32(static_cast<uint32_t>(s.size())).str(s);
}
// A descriptor header: empty name, class ID, item count.
inline ByteBuilder& DescriptorHead(ByteBuilder& b, const std::string& classId, int32_t items) {
  b.u32(0);
  return Id(b, classId).i32(items);
}
inline ByteBuilder& UnitFloat(ByteBuilder& b, const std::string& key, const char* unit, double v) {
  return Id(b, key).str("UntF").str(unit).f64(v);
}
inline ByteBuilder& Bool(ByteBuilder& b, const std::string& key, bool v) { return Id(b, key).str("bool").u8(v); }
inline ByteBuilder& Enum(ByteBuilder& b, const std::string& key, const std::string& type, const std::string& v) {
  Id(b, key).str("enum");
  Id(b, type);
  return Id(b, v);
}
inline ByteBuilder& Color(ByteBuilder& b, const std::string& key, double r, double g, double bl) {
  Id(b, key).str("Objc");
  DescriptorHead(b, "RGBC", 3);
  Id(b, "Rd  ").str("doub").f64(r);
  Id(b, "Grn ").str("doub").f64(g);
  return Id(b, "Bl  ").str("doub").f64(bl);
}

// The data of an "lfx2" block: versions, then a descriptor with a scale, the
// master switch and a drop shadow object of ten items.
inline ByteBuilder ObjectEffects(int i) {
  ByteBuilder b;
  b.u32(0).u32(16);
  DescriptorHead(b, "null", 3);
  UnitFloat(b, "Scl ", "#Prc", 100);
  Bool(b, "masterFXSwitch", true);
  Id(b, "DrSh").str("Objc");
  DescriptorHead(b, "DrSh", 10);
  Bool(b, "enab", true);
  Enum(b, "Md  ", "BlnM", "Mltp");
  Color(b, "Clr ", 0, 0, i % 256);
  UnitFloat(b, "Opct", "#Prc", 75);
  Bool(b, "uglg", true);
  UnitFloat(b, "lagl", "#Ang", 120);
  UnitFloat(b, "Dstn", "#Pxl", 5);
  UnitFloat(b, "Ckmt", "#Pxl", 0);
  UnitFloat(b, "blur", "#Pxl", 5 + i % 7);
  Id(b, "layerConceals").str("long").i32(1);
  return b;
}

// The data of an "lrFX" block: common state and drop shadow (version 2,
// with its native color).
inline ByteBuilder Effects() {
  ByteBuilder color;
  color.u16(0).u16(10).u16(20).u16(30).u16(0);
  ByteBuilder common;
  common.u32(0).u8(1).u16(0);
  ByteBuilder shadow;
  shadow.u32(2).u32(5).u32(75).u32(120).u32(6).append(color).str("8BIMmul ").u8(1).u8(0).u8(191).append(color);
  ByteBuilder b;
  b.u16(0).u16(2);
  b.str("8BIMcmnS").u32(static_cast<uint32_t>(common.size())).append(common);
  b.str("8BIMdsdw").u32(static_cast<uint32_t>(shadow.size())).append(shadow);
  return b;
}

// `changed`: the index of a layer written with another name and opacity, or -1.
inline ByteBuilder LayeredDocument(int layers, int changed = -1) {
  const uint32_t side = 32;
  ByteBuilder b = testing::PsdHeader(3, side, side, 8, 3);
  b.u32(0);
  const size_t resources = b.mark32();
  b.append(testing::SampleResources()).patch32(resources);
  const size_t section = b.mark32();
  const size_t info = b.mark32();
  b.i16(layers);
  // A channel: RLE, 32 row byte counts of 2, each row one repeat of 32 bytes.
  ByteBuilder channel;
  channel.u16(1);
  for (uint32_t y = 0; y < side; ++y) channel.u16(2);
  for (uint32_t y = 0; y < side; ++y) channel.u8(256 - 31).u8(y);
  const uint32_t channelSize = static_cast<uint32_t>(channel.size());
  for (int i = 0; i < layers; ++i) {
    testing::LayerRecordBytes layer;
    layer.bottom = side;
    layer.right = side;
    layer.channels = {{-1, channelSize}, {0, channelSize}, {1, channelSize}, {2, channelSize}};
    layer.name = "Layer " + std::to_string(i + 1) + (i == changed ? " (changed)" : "");
    if (i == changed) layer.opacity = 128;
    std::u16string unicode(layer.name.begin(), layer.name.end());
    layer.tail.append(testing::TaggedBlock("luni", ByteBuilder().unicode(unicode).u16(0)))
        .append(testing::TaggedBlock("lyid", ByteBuilder().u32(static_cast<uint32_t>(i + 2))))
        .append(testing::TaggedBlock("lrFX", Effects()))
        .append(testing::TaggedBlock("lfx2", ObjectEffects(i)));
    b.append(layer.build());
  }
  for (int i = 0; i < layers * 4; ++i) b.append(channel);
  if (b.size() % 2) b.u8(0);
  b.patch32(info);
  b.u32(0);
  b.patch32(section);
  b.append(testing::SampleImageData(testing::SampleOptions{side, side, testing::kSampleRle}));
  return b;
}

inline ByteBuilder ImageDocument(uint32_t columns, uint32_t rows, uint16_t compression) {
  ByteBuilder b = testing::PsdHeader(3, rows, columns, 8, 3);
  b.u32(0);
  const size_t resources = b.mark32();
  b.append(testing::SampleResources()).patch32(resources);
  b.u32(0);
  b.append(testing::SampleImageData(testing::SampleOptions{columns, rows, compression}));
  return b;
}

// A baseline JPEG whose scan holds about `scanBytes` bytes of entropy-coded
// data: every 0xFF stuffed with a zero and a restart marker every 4 KB.
inline ByteBuilder LargeJpeg(size_t scanBytes) {
  ByteBuilder huffman;
  huffman.u8(0x00).u8(1).zeros(15).u8(0x00);
  huffman.u8(0x10).u8(1).zeros(15).u8(0x00);
  ByteBuilder b = testing::JpegStart();
  b.append(testing::JfifSegment())
      .append(testing::JpegSegment(0xFE, ByteBuilder().str("benchmark thumbnail")))
      .append(testing::JpegSegment(0xDB, ByteBuilder().u8(0x00).fill(64, 1)))
      .append(testing::JpegSegment(0xC0, ByteBuilder().u8(8).u16(160).u16(160).u8(1).u8(1).u8(0x11).u8(0)))
      .append(testing::JpegSegment(0xC4, huffman))
      .append(testing::JpegSegment(0xDD, ByteBuilder().u16(64)))
      .append(testing::JpegSegment(0xDA, ByteBuilder().u8(1).u8(1).u8(0x00).u8(0).u8(63).u8(0)));
  uint32_t state = 12345;
  int restart = 0;
  for (size_t i = 0; i < scanBytes; ++i) {
    state = state * 1103515245u + 12345u;
    const uint8_t v = static_cast<uint8_t>(state >> 16);
    b.u8(v);
    if (v == 0xFF) b.u8(0);
    if (i % 4096 == 4095) b.u8(0xFF).u8(0xD0 + (restart++ % 8));
  }
  return b.append(testing::JpegEnd());
}

inline ByteBuilder ThumbnailDocument(size_t scanBytes) {
  const ByteBuilder jpeg = LargeJpeg(scanBytes);
  ByteBuilder b = testing::PsdHeader(3, 4, 8, 8, 3);
  b.u32(0);
  const size_t resources = b.mark32();
  b.append(testing::ResourceBlock(1036, testing::ThumbnailData(1, 160, 160, jpeg, static_cast<uint32_t>(jpeg.size()))));
  b.patch32(resources);
  b.u32(0);
  b.append(testing::SampleImageData(testing::SampleOptions{8, 4, testing::kSampleRaw}));
  return b;
}

inline ByteBuilder ResourcesDocument(int blocks) {
  ByteBuilder resolution;
  resolution.u32(72u << 16).u16(1).u16(1).u32(72u << 16).u16(1).u16(1);
  ByteBuilder guides;
  guides.u32(1).u32(576).u32(576).u32(2).u32(64).u8(0).u32(192).u8(1);
  ByteBuilder version;
  version.u32(1).u8(1).unicode(u"Bench Writer").unicode(u"Bench Reader").u32(1);
  ByteBuilder caption;
  caption.pascal("A caption of the benchmark");
  ByteBuilder unicodeNames;
  unicodeNames.unicode(u"Alpha 1").unicode(u"Alpha 2");
  const std::vector<std::pair<uint16_t, ByteBuilder>> kinds = {
      {1005, resolution}, {1032, guides}, {1057, version}, {1037, ByteBuilder().u32(30)},
      {1008, caption},    {1045, unicodeNames}, {1044, ByteBuilder().u32(1).u32(2).u32(3)},
      {1024, ByteBuilder().u16(3)}};
  ByteBuilder b = testing::PsdHeader(3, 4, 8, 8, 3);
  b.u32(0);
  const size_t resources = b.mark32();
  for (int i = 0; i < blocks; ++i) {
    const auto& kind = kinds[static_cast<size_t>(i) % kinds.size()];
    b.append(testing::ResourceBlock(kind.first, kind.second, i % 3 ? "" : "Block " + std::to_string(i)));
  }
  b.patch32(resources);
  b.u32(0);
  b.append(testing::SampleImageData(testing::SampleOptions{8, 4, testing::kSampleRaw}));
  return b;
}

struct BenchDocument {
  std::string name;
  ByteBuilder bytes;
};

// The pairs --diff compares: the layered documents, and two 30 MB documents
// that differ in one pixel in the middle of their image data.
inline std::vector<BenchDocument> ChangedDocuments() {
  std::vector<BenchDocument> docs;
  for (int layers : {1000, 2000}) {
    const std::string name = "layers-" + std::to_string(layers);
    docs.push_back({name + ".psd", LayeredDocument(layers)});
    docs.push_back({name + "-changed.psd", LayeredDocument(layers, layers / 2)});
  }
  const ByteBuilder image = ImageDocument(3344, 3000, testing::kSampleRaw);
  std::vector<uint8_t> pixel = image.bytes();
  pixel[pixel.size() - 3344 * 3000 * 3 / 2] ^= 0x01;
  docs.push_back({"image-30mb.psd", image});
  docs.push_back({"image-30mb-pixel.psd", ByteBuilder().raw(pixel)});
  return docs;
}

inline std::vector<BenchDocument> BenchDocuments() {
  std::vector<BenchDocument> docs;
  docs.push_back({"layers-2000.psd", LayeredDocument(2000)});
  docs.push_back({"image-30mb.psd", ImageDocument(3344, 3000, testing::kSampleRaw)});
  docs.push_back({"rle-2000.psd", ImageDocument(2000, 2000, testing::kSampleRle)});
  docs.push_back({"thumbnail-200kb.psd", ThumbnailDocument(200 * 1000)});
  docs.push_back({"resources-5000.psd", ResourcesDocument(5000)});
  return docs;
}

}  // namespace bench
}  // namespace zud
