// The pixels --images finds through the plug-in's tree: a small document per
// color mode and depth, checked against values worked out by hand, and
// damaged channel data that must give a message, not a crash or a giant
// allocation.
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "host/images/channel_decoder.h"
#include "host/images/image_decoder.h"
#include "host/images/image_finder.h"
#include "tests/support/channel_cases.h"
#include "tests/support/harness.h"
#include "tests/support/layer_fixtures.h"

namespace zud {
namespace testing {
namespace {

using images::DocumentImages;
using images::Rgba;

typedef std::vector<uint8_t> Bytes;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct Doc {
  int version = 1;
  uint16_t channels = 3, depth = 8, mode = 3;
  uint32_t width = 2, height = 1;
  Bytes colorData;
  Bytes resources;  // the image resources, without their length
  ByteBuilder layers = ByteBuilder().u32(0);  // the layer and mask section, length included
  uint16_t compression = 0;
  Bytes image;  // after the compression word

  Bytes Build() const {
    ByteBuilder b;
    b.str("8BPS").u16(version).zeros(6).u16(channels).u32(height).u32(width).u16(depth).u16(mode);
    b.u32(static_cast<uint32_t>(colorData.size())).raw(colorData);
    b.u32(static_cast<uint32_t>(resources.size())).raw(resources);
    b.append(layers);
    b.u16(compression).raw(image);
    return b.bytes();
  }
};

// Analyses `bytes` and finds their images; fails the test when either fails.
DocumentImages Find(const Bytes& bytes, std::string* file = nullptr) {
  const RunResult run = Analyze("doc.psd", bytes, false);
  EXPECT_GT(run.size, 0u) << run.dump;
  DocumentImages doc;
  std::string error;
  const std::string_view data(reinterpret_cast<const char*>(run.data.data()), run.data.size());
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_TRUE(images::FindImages(data, text, doc, error)) << error;
  if (file) *file = text;
  return doc;
}

Bytes Composite(const Doc& d, std::string* error = nullptr) {
  std::string file;
  const DocumentImages doc = Find(d.Build(), &file);
  Rgba out;
  std::string why;
  const bool ok = images::DecodeComposite(doc, file, out, why);
  if (error) {
    *error = why;
  } else {
    EXPECT_TRUE(ok) << why;
  }
  if (ok) {
    EXPECT_EQ(out.width * out.height * 4, out.pixels.size());
  }
  return out.pixels;
}

// The pixels of the document's one layer; fails the test when it has
// another number of layers or the layer does not decode.
Bytes LayerPixels(const Doc& d) {
  std::string file;
  const DocumentImages doc = Find(d.Build(), &file);
  EXPECT_EQ(doc.layers.size(), 1u);
  if (doc.layers.size() != 1) return {};
  Rgba layer;
  std::string error;
  EXPECT_TRUE(images::DecodeLayer(doc, doc.layers[0], file, layer, error)) << error;
  return layer.pixels;
}

TEST(ImageDecoding, EveryColorModeAndDepthOfTheCompositeToRgba) {
  Bytes palette(768, 0);
  palette[5] = 50, palette[256 + 5] = 60, palette[512 + 5] = 70;
  struct Case {
    const char* what;
    Doc doc;
    Bytes want;  // RGBA of the two pixels
  };
  auto doc = [](uint16_t mode, uint16_t depth, uint16_t channels, Bytes image, Bytes colorData = {}) {
    Doc d;
    d.mode = mode, d.depth = depth, d.channels = channels, d.image = std::move(image), d.colorData = std::move(colorData);
    return d;
  };
  // An extra channel with a name (resource 1006) is an alpha channel.
  auto named = [](Doc d) {
    d.resources = {'8', 'B', 'I', 'M', 0x03, 0xEE, 0, 0, 0, 0, 0, 6, 5, 'A', 'l', 'p', 'h', 'a'};
    return d;
  };
  const Case cases[] = {
      {"RGB, planes one after another", doc(3, 8, 3, {10, 200, 20, 100, 30, 0}),
       {10, 20, 30, 255, 200, 100, 0, 255}},
      {"RGB with a named alpha channel left out of the color", named(doc(3, 8, 4, {1, 2, 3, 4, 5, 6, 9, 9})),
       {1, 3, 5, 255, 2, 4, 6, 255}},
      {"grayscale, 16 bits by the high byte", doc(1, 16, 1, BigEndian16({0x1234, 0xFF00})), {0x12, 0x12, 0x12, 255, 255, 255, 255, 255}},
      {"grayscale, 32-bit floats clamped", doc(1, 32, 1, BigEndianFloats({0.5f, 2.0f})), {128, 128, 128, 255, 255, 255, 255, 255}},
      {"grayscale, negative floats to black", doc(1, 32, 1, BigEndianFloats({-1.0f, 0.0f})), {0, 0, 0, 255, 0, 0, 0, 255}},
      // Stored as 255 minus the ink: all 255 is paper white; K 0 is black;
      // full cyan takes the red away.
      {"CMYK, no ink and full black", doc(4, 8, 4, {255, 255, 255, 255, 255, 255, 255, 0}),
       {255, 255, 255, 255, 0, 0, 0, 255}},
      {"CMYK, full cyan and half black", doc(4, 8, 4, {0, 255, 255, 255, 255, 255, 255, 102}),
       {0, 255, 255, 255, 102, 102, 102, 255}},
      {"Lab, white and black", doc(9, 8, 3, {255, 0, 128, 128, 128, 128}), {255, 255, 255, 255, 0, 0, 0, 255}},
      {"indexed, through the palette", doc(2, 8, 1, {5, 0}, palette), {50, 60, 70, 255, 0, 0, 0, 255}},
      {"duotone as gray", doc(8, 8, 1, {7, 250}, Bytes(40, 1)), {7, 7, 7, 255, 250, 250, 250, 255}},
      {"multichannel, the first channel as gray", doc(7, 8, 2, {90, 91, 1, 2}), {90, 90, 90, 255, 91, 91, 91, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Composite(c.doc), c.want);
  }
}

TEST(ImageDecoding, BitmapRowsArePaddedToWholeBytesAndASetBitIsBlack) {
  Doc d;
  d.mode = 0, d.depth = 1, d.channels = 1, d.width = 10, d.height = 2;
  d.image = {0xA0, 0x40, 0x00, 0xFF};  // row 1: 1010000000, row 2: 0000000011
  const Bytes px = Composite(d);
  ASSERT_EQ(px.size(), 80u);
  const int want[20] = {0, 255, 0, 255, 255, 255, 255, 255, 255, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(px[4 * i], want[i]) << "pixel " << i;
}

TEST(ImageDecoding, PackBitsCompositeWithTwoAndFourByteRowCounts) {
  // Four RGB pixels a row, one row: red a run, green literal, blue a run.
  const Bytes rows = {0xFD, 9, 3, 1, 2, 3, 4, 0xFD, 7};
  for (int version : {1, 2}) {
    SCOPED_TRACE(version == 1 ? "2-byte counts" : "4-byte counts (large document)");
    Doc d;
    d.version = version;
    d.width = 4;
    d.compression = 1;
    if (version == 2) d.layers = ByteBuilder().u64(0);
    const Bytes counts = version == 1 ? Bytes{0, 2, 0, 5, 0, 2} : Bytes{0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 2};
    d.image = Concat({counts, rows});
    EXPECT_EQ(Composite(d), (Bytes{9, 1, 7, 255, 9, 2, 7, 255, 9, 3, 7, 255, 9, 4, 7, 255}));
  }
}

TEST(ImageDecoding, ZipWithPredictionAt8And16And32Bits) {
  using images::ChannelShape;
  struct Case {
    const char* what;
    int depth;
    Bytes stored;  // before compression: deltas (32 bits: byte planes)
    Bytes want;    // the 8-bit pixels
  };
  // 16 bits: 0x1000, +0x0100 -> 0x1100, +0xF000 -> 0x0100 (wraps).
  // 32 bits: 0.25 (3E800000) and 1.0 (3F800000) as byte planes 3E 3F | 80 80 |
  // 00 00 | 00 00, then as deltas along the row.
  const Case cases[] = {
      {"8 bits", 8, {10, 5, 250}, {10, 15, 9}},
      {"16 bits", 16, BigEndian16({0x1000, 0x0100, 0xF000}), {0x10, 0x11, 0x01}},
      {"32 bits", 32, {0x3E, 0x01, 0x41, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00}, {64, 255, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChannelShape shape;
    shape.width = c.depth == 32 ? 2 : 3;
    shape.height = 1;
    shape.depth = c.depth;
    Bytes stored = c.stored;
    if (c.depth == 32) stored.resize(8);
    Bytes want = c.want;
    if (c.depth == 32) want.resize(2);
    const Bytes zipped = Zipped(stored);
    Bytes unpacked;
    std::string error;
    ASSERT_TRUE(images::Unpack(zipped.data(), zipped.size(), images::kZipPredicted, shape, 1, 1, unpacked, error))
        << error;
    Bytes pixels(shape.width);
    images::ToEightBit(unpacked.data(), shape, pixels.data());
    EXPECT_EQ(pixels, want);
  }
}

// A layer section with one RGB layer of the given channels at `rect` (top,
// left, bottom, right) and their stored bytes (compression word included),
// and a user mask rectangle when `mask` is set.
ByteBuilder LayerSection(std::array<int32_t, 4> rect, const std::vector<std::pair<int16_t, Bytes>>& channels,
                         const std::array<int32_t, 4>* mask = nullptr, int16_t count = 1) {
  LayerRecordBytes layer;
  layer.top = rect[0], layer.left = rect[1], layer.bottom = rect[2], layer.right = rect[3];
  layer.channels.clear();
  for (const auto& c : channels) layer.channels.push_back({c.first, static_cast<uint32_t>(c.second.size())});
  if (mask) {
    layer.mask = ByteBuilder().u32(20).i32((*mask)[0]).i32((*mask)[1]).i32((*mask)[2]).i32((*mask)[3]).u8(0).u8(0).u16(0);
  }
  layer.name = "L";
  ByteBuilder b;
  const size_t section = b.mark32();
  const size_t info = b.mark32();
  b.i16(count).append(layer.build());
  for (const auto& c : channels) b.raw(c.second);
  if (b.size() % 2) b.u8(0);
  b.patch32(info);
  b.u32(0);
  return b.patch32(section);
}

Bytes Stored(uint16_t compression, const Bytes& data) { return Concat({{static_cast<uint8_t>(compression >> 8), static_cast<uint8_t>(compression)}, data}); }

TEST(ImageDecoding, LayerChannelsInTheirCompressionsWithTransparencyAndUserMask) {
  const std::array<int32_t, 4> mask = {1, 1, 2, 3};  // 2 x 1 at (1, 1)
  Doc d;
  d.width = 4, d.height = 3;
  d.image = Bytes(36, 0);
  d.layers = LayerSection({1, 2, 2, 4},  // 2 x 1 at (2, 1)
                          {{-1, Stored(1, {0, 2, 0xFF, 128})},  // PackBits: one run of 2
                           {0, Stored(0, {10, 11})},
                           {1, Stored(2, Zipped({20, 21}))},
                           {2, Stored(3, Zipped({30, 1}))},  // prediction: 30, 31
                           {-2, Stored(0, {0, 200})}},
                          &mask);
  std::string file;
  const DocumentImages doc = Find(d.Build(), &file);
  ASSERT_EQ(doc.layers.size(), 1u);
  Rgba layer, userMask;
  std::string error;
  ASSERT_TRUE(images::DecodeLayer(doc, doc.layers[0], file, layer, error)) << error;
  EXPECT_EQ(layer.width, 2u);
  EXPECT_EQ(layer.height, 1u);
  EXPECT_EQ(layer.pixels, (Bytes{10, 20, 30, 128, 11, 21, 31, 128}));
  ASSERT_TRUE(images::DecodeMask(doc, doc.layers[0], file, userMask, error)) << error;
  EXPECT_EQ(userMask.width, 2u);
  EXPECT_EQ(userMask.pixels, (Bytes{0, 0, 0, 255, 200, 200, 200, 255}));
}

TEST(ImageDecoding, ChannelsPastTheColorModesAreNotPartOfALayersPicture) {
  // Channel 3 and 64 of an RGB layer (a mask's or a stray ID) neither
  // replace its transparency nor land outside the planes.
  Doc d;
  d.image = Bytes(6, 0);
  d.layers = LayerSection({0, 0, 1, 2}, {{0, Stored(0, {10, 11})}, {1, Stored(0, {20, 21})}, {2, Stored(0, {30, 31})},
                                         {3, Stored(0, {1, 2})}, {64, Stored(0, {3, 4})}, {-1, Stored(0, {128, 0})}});
  EXPECT_EQ(LayerPixels(d), (Bytes{10, 20, 30, 128, 11, 21, 31, 0}));
  // In CMYK channel 4 is past the four inks, not the transparency.
  Doc cmyk;
  cmyk.mode = 4, cmyk.channels = 4;
  cmyk.image = Bytes(8, 255);
  cmyk.layers = LayerSection({0, 0, 1, 2}, {{0, Stored(0, {255, 255})}, {1, Stored(0, {255, 255})},
                                            {2, Stored(0, {255, 255})}, {3, Stored(0, {255, 0})},
                                            {4, Stored(0, {7, 7})}});
  EXPECT_EQ(LayerPixels(cmyk), (Bytes{255, 255, 255, 255, 0, 0, 0, 255}));
}

// An image resource block: 8BIM, the ID, an empty name and the data (padded).
Bytes Resource(uint16_t id, const Bytes& data) {
  ByteBuilder b;
  b.str("8BIM").u16(id).u16(0).u32(static_cast<uint32_t>(data.size())).raw(data);
  if (data.size() % 2) b.u8(0);
  return b.bytes();
}

TEST(ImageDecoding, TheCompositeCarriesTheMergedTransparencyAndTheTransparentIndex) {
  // Three pixels: clear, half and whole. Stored colors are composed over
  // white: 255 where clear, x + a - 255 taken back to (x + a - 255) * 255 / a.
  const Bytes rgbWithAlpha = {255, 200, 90, 255, 150, 60, 255, 227, 30, 0, 100, 255};  // R, G, B, then alpha
  struct Case {
    const char* what;
    uint16_t mode, channels;
    int16_t layerCount;  // 0: no layer section
    Bytes resources, colorData, image;
    Bytes want;
  };
  Bytes palette(768, 0);
  palette[1] = 50, palette[256 + 1] = 60, palette[512 + 1] = 70;  // index 1; index 0 black
  const Case cases[] = {
      {"a negative layer count: the fourth channel is the transparency", 3, 4, -1, {}, {}, rgbWithAlpha,
       {255, 255, 255, 0, 114, 0, 183, 100, 90, 60, 30, 255}},
      {"an extra channel no resource names is the transparency", 3, 4, 0, {}, {}, rgbWithAlpha,
       {255, 255, 255, 0, 114, 0, 183, 100, 90, 60, 30, 255}},
      {"an extra channel with a name is an alpha channel: opaque", 3, 4, 0, Resource(1006, {5, 'M', 'a', 's', 'k', 0}),
       {}, rgbWithAlpha, {255, 255, 255, 255, 200, 150, 227, 255, 90, 60, 30, 255}},
      {"the transparent index of an indexed document is clear", 2, 1, 0, Resource(1047, {0, 1}), palette, {1, 0, 1},
       {50, 60, 70, 0, 0, 0, 0, 255, 50, 60, 70, 0}},
      {"without the resource every index is opaque", 2, 1, 0, {}, palette, {1, 0, 1},
       {50, 60, 70, 255, 0, 0, 0, 255, 50, 60, 70, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Doc d;
    d.mode = c.mode, d.channels = c.channels, d.width = 3, d.height = 1;
    d.resources = c.resources;
    d.colorData = c.colorData;
    if (c.layerCount) d.layers = LayerSection({0, 0, 1, 1}, {{0, Stored(0, {1})}}, nullptr, c.layerCount);
    d.image = c.image;
    EXPECT_EQ(Composite(d), c.want);
  }
}

TEST(ImageDecoding, ChannelsBeyondTheColorsAndTransparencyAreLeftOut) {
  // An RGB layer with a spot channel (3) and a channel of a high number (33) beside its colors.
  Doc d;
  d.width = 4, d.height = 3;
  d.image = Bytes(36, 0);
  d.layers = LayerSection({1, 2, 2, 4},
                          {{0, Stored(0, {10, 11})}, {1, Stored(0, {20, 21})}, {2, Stored(0, {30, 31})},
                           {3, Stored(0, {90, 91})}, {33, Stored(0, {99, 99})}});
  EXPECT_EQ(LayerPixels(d), (Bytes{10, 20, 30, 255, 11, 21, 31, 255}));
}

TEST(ImageDecoding, DamagedChannelDataGivesAMessageForThatImage) {
  const Bytes zipped = Zipped(Bytes(64, 7));
  const Bytes cut(zipped.begin(), zipped.begin() + zipped.size() / 2);
  struct Case {
    const char* what;
    std::array<int32_t, 4> rect;
    Bytes stored;
    const char* message;
  };
  const Case cases[] = {
      {"a row count past the data", {0, 0, 2, 4}, Stored(1, {0, 3, 0, 40, 0xFD, 1, 0xFD}), "row 2 runs past"},
      {"a row that unpacks short", {0, 0, 1, 4}, Stored(1, {0, 2, 0xFE, 1}), "does not unpack to 4 bytes"},
      {"a zip stream that ends early", {0, 0, 8, 8}, Stored(2, cut), "ends early"},
      {"zip bytes that are no stream", {0, 0, 8, 8}, Stored(3, Bytes(20, 0xEE)), "damaged"},
      {"raw data short of its rectangle", {0, 0, 8, 8}, Stored(0, Bytes(63, 1)), "cannot hold"},
      {"30,000 x 30,000 raw with 4 bytes", {0, 0, 30000, 30000}, Stored(0, {1, 2, 3, 4}), "cannot hold"},
      {"30,000 x 30,000 PackBits with 4 bytes", {0, 0, 30000, 30000}, Stored(1, {1, 2, 3, 4}), "cannot hold"},
      {"30,000 x 30,000 zip with 4 bytes", {0, 0, 30000, 30000}, Stored(3, {1, 2, 3, 4}), "cannot hold"},
      {"an unknown compression", {0, 0, 1, 1}, Stored(9, {1}), "compression 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Doc d;
    d.image = Bytes(6, 0);
    d.layers = LayerSection(c.rect, {{0, c.stored}});
    std::string file;
    const DocumentImages doc = Find(d.Build(), &file);
    ASSERT_EQ(doc.layers.size(), 1u);
    Rgba out;
    std::string error;
    EXPECT_FALSE(images::DecodeLayer(doc, doc.layers[0], file, out, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_TRUE(out.pixels.empty());
  }
}

// The cases the page's decoder is held to as well (tests/page/pixels.test.mjs).
TEST(ImageDecoding, TheChannelCasesThePageSharesDecodeOrGiveTheirMessage) {
  for (const ChannelCase& c : ChannelCases()) {
    SCOPED_TRACE(c.what);
    images::ChannelShape shape;
    shape.width = c.width, shape.height = c.height, shape.depth = c.depth, shape.rowCountBytes = c.rowCountBytes;
    std::vector<uint8_t> out;
    std::string error;
    const bool ok = images::DecodeEightBit(c.stored.data(), c.stored.size(), c.compression, shape, c.planes, c.keep, out, error);
    if (c.error.empty()) {
      EXPECT_TRUE(ok) << error;
      EXPECT_EQ(out, c.want);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

TEST(ImageDecoding, PlanesLargerThanTheirBytesAreRefusedBeforeAllocating) {
  // The composite's planes share one row count table; its 90,000 counts
  // alone need more than the 4 bytes.
  images::ChannelShape shape;
  shape.width = shape.height = 30000;
  const uint8_t four[4] = {1, 2, 3, 4};
  for (int compression : {0, 1, 2, 3}) {
    SCOPED_TRACE(compression);
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(images::Unpack(four, 4, compression, shape, 3, 3, out, error));
    EXPECT_NE(error.find("cannot hold"), std::string::npos) << error;
    EXPECT_EQ(out.capacity(), 0u);
  }
}

}  // namespace
}  // namespace testing
}  // namespace zud
