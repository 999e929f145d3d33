// Small files that announce huge counts, sizes or depths: each run stops at
// the file's end, quickly, and its analyzed data stays in proportion to the
// file. (Real files hand over at most about 16 bytes of data per file byte.)
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/harness.h"
#include "tests/support/sample_document.h"

namespace zud {
namespace {

using testing::ByteBuilder;

// Joins the sections behind the header: an empty color mode block, then resources and layers, each
// behind a length that is its true size. What is out of proportion therefore sits in the header's
// dimensions or inside a section, not in these outer lengths. The image data has no length of its
// own and runs to the file's end.
ByteBuilder Document(const ByteBuilder& resources, const ByteBuilder& layers, const ByteBuilder& image,
                     uint16_t channels = 3, uint32_t rows = 4, uint32_t columns = 8) {
  ByteBuilder b = testing::PsdHeader(channels, rows, columns, 8, 3);
  b.u32(0).u32(static_cast<uint32_t>(resources.size())).append(resources);
  b.u32(static_cast<uint32_t>(layers.size())).append(layers).append(image);
  return b;
}

// The info length is true, 2 + 40 = 42, and with its own 4 bytes gives the 46 of the first case.
// Only the count is excessive: 32767 is the largest an int16_t holds.
ByteBuilder LayerCount(int16_t count) {
  ByteBuilder info;
  info.i16(count).fill(40, 0);
  ByteBuilder layers;
  layers.u32(static_cast<uint32_t>(info.size())).append(info);
  return layers;
}

struct Case {
  const char* what;
  const char* name;
  ByteBuilder file;
};

TEST(Amplification, HugeCountsInSmallFilesStopAtTheirEnd) {
  std::vector<Case> cases;
  cases.push_back({"32,767 layers announced in 46 bytes", "layers.psd",
                   Document(ByteBuilder(), LayerCount(32767), ByteBuilder().u16(0))});
  cases.push_back({"RLE rows of a 30,000 x 30,000 image with 56 channels", "rle.psd",
                   Document(ByteBuilder(), ByteBuilder(), ByteBuilder().u16(1).fill(2000, 0), 56, 30000, 30000)});
  cases.push_back({"raw data of a 300,000 x 300,000 image", "raw.psd",
                   Document(ByteBuilder(), ByteBuilder(), ByteBuilder().u16(0).fill(100, 7), 56, 300000, 300000)});
  cases.push_back({"a thumbnail of 200 KB of fill bytes", "fill.psd",
                   Document(testing::ResourceBlock(
                                1036, testing::ThumbnailData(1, 8, 8, ByteBuilder().u8(0xFF).u8(0xD8).fill(200000, 0xFF),
                                                             200002)),
                            ByteBuilder(), ByteBuilder().u16(0))});
  // The block claims 0xFFFFFFF0 bytes, while the section around it is 4 + 2 + 2 + 4 = 12 bytes
  // long.
  cases.push_back({"a resource block of 4 GB", "resources.psd",
                   Document(ByteBuilder().str("8BIM").u16(1005).u16(0).u32(0xFFFFFFF0), ByteBuilder(),
                            ByteBuilder().u16(0))});
  cases.push_back({"65,535 swatches in 8 bytes", "many.aco", ByteBuilder().u16(1).u16(65535).u16(0).u16(0)});
  cases.push_back({"65,535 curves in 6 bytes", "many.acv", ByteBuilder().u16(1).u16(65535).u16(19)});
  cases.push_back({"many duotone inks", "many.ado", ByteBuilder().u16(1).u16(0xFFFF).u32(0xFFFFFFFF)});
  cases.push_back({"4 billion action sets", "many.atn", ByteBuilder().u32(16).u32(0xFFFFFFFF).u32(0xFFFFFFFF)});
  {
    // A layer whose "lfx2" block holds a descriptor announcing 4 billion items.
    testing::LayerRecordBytes layer;
    // One channel of 2 bytes, supplied by the u16(0) that follows the record in the info, so the
    // layer itself is consistent and only the descriptor is not.
    layer.channels = {{0, 2}};
    ByteBuilder effects;
    // Only 8 bytes follow the item count of 0xFFFFFFFF.
    effects.u32(0).u32(16).unicode(u"").u32(4).str("null").u32(0xFFFFFFFF).str("Scl ").str("UntF");
    layer.tail.append(testing::TaggedBlock("lfx2", effects));
    ByteBuilder info;
    info.i16(1).append(layer.build()).u16(0);
    ByteBuilder layers;
    layers.u32(static_cast<uint32_t>(info.size())).append(info).u32(0);
    cases.push_back({"a descriptor of 4 billion items", "items.psd",
                     Document(ByteBuilder(), layers, ByteBuilder().u16(0))});
  }
  testing::WarningCounter warnings;
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const testing::RunResult r = testing::Analyze(c.name, c.file);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Looping over an announced count instead of the bytes present would show here as time, even
    // if it produced no data.
    EXPECT_LT(seconds, 5.0) << c.what;
    // The constant leaves room for output that does not depend on the size: the 8-byte swatches
    // file may give up to 64 * 8 + 4096 = 4608 bytes.
    EXPECT_LE(r.data.size(), 64 * c.file.size() + 4096) << c.what;
    // Stopping with a failure is accepted, as long as a failure in the Psd domain carries a code.
    if (r.size == 0) {
      EXPECT_FALSE(r.domain == ErrorDomain::Psd && r.code == 0) << c.what << ": failed without a code";
    }
    std::printf("%s: %zu bytes of data, code %u, %.3f s\n", c.what, r.data.size(), r.code, seconds);
    EXPECT_EQ(r.decodeError, "") << c.what;
  }
}

}  // namespace
}  // namespace zud
