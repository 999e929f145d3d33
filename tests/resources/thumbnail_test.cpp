// The thumbnail resource (1033 and 1036): its header, the kind and sizes it
// records for the report, raw pixel data, and JPEG data walked by its markers
// with the file set to the resource's end afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "psd/resources/resource_analyzers.h"
#include "psd/resources/resource_dispatch.h"
#include "tests/support/harness.h"
#include "tests/support/jpeg_builder.h"
#include "tests/support/layer_fixtures.h"

namespace zud {
namespace {

using testing::AnalyzePart;
using testing::ByteBuilder;
using testing::Grep;
using testing::JpegEnd;
using testing::JpegStart;
using testing::Lines;
using testing::Nodes;
using testing::PartResult;
using testing::ThumbnailData;
using testing::TinyJpeg;

struct Recorded {
  int32_t kind = -1;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t compressedSize = 0;
};

// Dispatches the bytes as resource `id` at `level`, the whole input being its
// padded data unless `size` is given.
PartResult Resource(uint16_t id, const ByteBuilder& b, int level = 3, Recorded* recorded = nullptr,
                    uint32_t size = 0) {
  const uint32_t padded = size ? size : static_cast<uint32_t>(b.size());
  return AnalyzePart(b, [&](PsdAnalyzer& a) {
    const bool ok = DispatchImageResource(a, level, id, padded);
    if (recorded) *recorded = {a.thumbnailKind, a.thumbnailWidth, a.thumbnailHeight, a.thumbnailCompressedSize};
    return ok ? 1 : 0;
  });
}

const std::vector<std::string> kRawHeader = {
    "N3 \"Thumbnail resource header\" @0 +28",
    "F \"format\" @0 +4 u32:0 !\"kRawRGB\"",
    "F \"Width(Width of thumbnail image in pixels)\" @4 +4 u32:8",
    "F \"Height(Height of thumbnail image in pixels)\" @8 +4 u32:8",
    "F \"Widthbytes(Padded row bytes)\" @12 +4 u32:24",
    "F \"Size(Widthbytes * Height * Planes)\" @16 +4 u32:192",
    "F \"Compressed size\" @20 +4 u32:0",
    "F \"Bitspixel\" @24 +2 u16:24",
    "F \"Planes\" @26 +2 u16:1",
};

TEST(Thumbnail, KindsRecordedForTheReport) {
  const struct {
    uint16_t id;
    uint32_t format;
    int32_t kind;
    const char* note;
  } cases[] = {
      {1036, 0, 0, " !\"kRawRGB\""}, {1036, 1, 1, " !\"kJpegRGB\""}, {1036, 7, 4, ""},
      {1033, 0, 2, " !\"kRawRGB\""}, {1033, 1, 3, " !\"kJpegRGB\""}, {1033, 7, 6, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " format " + std::to_string(c.format));
    const ByteBuilder image = c.format == 1 ? TinyJpeg() : ByteBuilder().zeros(12);
    ByteBuilder data = ThumbnailData(c.format, 16, 12, image, 155);
    if (data.size() % 2) data.u8(0);
    Recorded r;
    PartResult p = Resource(c.id, data, 3, &r);
    EXPECT_EQ(p.result, 1) << p.code;
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.width, 16u);
    EXPECT_EQ(r.height, 12u);
    EXPECT_EQ(r.compressedSize, 155u);
    EXPECT_EQ(Grep(p.dump, "\"format\""),
              Lines({"F \"format\" @0 +4 u32:" + std::to_string(c.format) + c.note}));
    EXPECT_EQ(p.position, static_cast<int64_t>(data.size()));
    EXPECT_EQ(Grep(p.dump, "SOI(Start of Image)").empty(), c.format != 1);
  }
}

TEST(Thumbnail, RawDataAndSmallResources) {
  Recorded r;
  PartResult small = Resource(1036, ByteBuilder().zeros(20), 3, &r);
  EXPECT_EQ(small.result, 1);
  EXPECT_EQ(small.dump, Lines({"F \"Data\" @0 +20"}));
  EXPECT_EQ(r.kind, -1);

  PartResult empty = Resource(1036, ThumbnailData(0, 8, 8, ByteBuilder(), 0), 3, &r);
  std::vector<std::string> lines = kRawHeader;
  lines.push_back("F \"Thumbnail image data\" @28 +0");
  EXPECT_EQ(empty.dump, Lines(lines));
  EXPECT_EQ(empty.position, 28);

  PartResult raw = Resource(1036, ThumbnailData(0, 8, 8, ByteBuilder().fill(192, 0x80), 0));
  EXPECT_EQ(Grep(raw.dump, "Thumbnail image data"), Lines({"F \"Thumbnail image data\" @28 +192"}));
  EXPECT_EQ(raw.position, 220);
}

// The markers end before the resource does: the bytes after the end of image
// are not shown and the file stands at the resource's end.
TEST(Thumbnail, JpegDataUnderItsNode) {
  const ByteBuilder data = ThumbnailData(1, 8, 8, ByteBuilder().append(TinyJpeg()).zeros(5), 155);
  ASSERT_EQ(data.size(), 188u);
  PartResult r = Resource(1036, data, 3);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.domain, ErrorDomain::Jpeg);
  EXPECT_EQ(r.code, 0u);
  EXPECT_EQ(Nodes(r.dump), Lines({"N3 \"Thumbnail resource header\" @0 +188",
                                  "N4 \"Thumbnail image data(Jpeg image)\" @28 +160",
                                  "N5 \"SOI(Start of Image)\" @@28 +2 u16:65496",
                                  "N5 \"APP0(Application type 0 segment)\" @@30 +2 u16:65504",
                                  "N5 \"DQT(Define quantization table segment)\" @@48 +2 u16:65499",
                                  "N5 \"SOF0(Start of frame type 0 segment)\" @@117 +2 u16:65472",
                                  "N5 \"DHT(Define Huffman table segmet)\" @@130 +2 u16:65476",
                                  "N5 \"SOS(Start of scan segment)\" @@170 +2 u16:65498",
                                  "N5 \"EOI(End of image)\" @@181 +2 u16:65497"}));
  EXPECT_EQ(r.position, 188);
}

// Without its end marker the walk reads on past the resource, to the next
// end marker in the file; the file is still set back to the resource's end.
TEST(Thumbnail, JpegDataWithoutItsEndMarker) {
  ByteBuilder b = ThumbnailData(1, 8, 8, JpegStart().fill(10, 0x01), 12);
  const uint32_t size = static_cast<uint32_t>(b.size());
  b.str("8BIM").u16(1000).append(JpegEnd()).zeros(4);
  PartResult r = Resource(1036, b, 3, nullptr, size);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(Grep(r.dump, "EOI"), Lines({"N5 \"EOI(End of image)\" @@46 +2 u16:65497"}));
  EXPECT_EQ(r.position, static_cast<int64_t>(size));
}

TEST(Thumbnail, Failures) {
  const ByteBuilder jpeg = ThumbnailData(1, 8, 8, TinyJpeg(), 155);
  // Level 11 holds the header and the image data node, not the markers below them.
  PartResult deep = Resource(1036, jpeg, 11);
  EXPECT_EQ(deep.result, 0);
  EXPECT_EQ(deep.domain, ErrorDomain::Jpeg);
  EXPECT_EQ(deep.code, 1u);
  EXPECT_EQ(Grep(deep.dump, "Jpeg image"), Lines({"N12 \"Thumbnail image data(Jpeg image)\" @28 +155"}));
  EXPECT_EQ(Grep(deep.dump, "SOI"), "");

  PartResult tooDeep = Resource(1036, jpeg, 12);
  EXPECT_EQ(tooDeep.result, 0);
  EXPECT_EQ(tooDeep.domain, ErrorDomain::Psd);
  EXPECT_EQ(tooDeep.code, 7u);
  EXPECT_EQ(tooDeep.dump, "");

  PartResult notJpeg = Resource(1036, ThumbnailData(1, 8, 8, ByteBuilder().zeros(10), 10));
  EXPECT_EQ(notJpeg.result, 0);
  EXPECT_EQ(notJpeg.domain, ErrorDomain::Jpeg);
  EXPECT_EQ(notJpeg.code, 17u);

  // The header ends with the file.
  PartResult cut = Resource(1033, ByteBuilder().u32(0).u32(8).u32(8).u32(24), 3, nullptr, 40);
  EXPECT_EQ(cut.result, 0);
  EXPECT_EQ(cut.domain, ErrorDomain::Psd);
  EXPECT_EQ(cut.code, 17u);
}

}  // namespace
}  // namespace zud
