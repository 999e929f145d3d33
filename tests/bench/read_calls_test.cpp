// What a whole analysis costs in system reads, on the benchmark's documents
// made smaller: never more than one read call per 4 KiB of the bytes its
// fields cover (and one call for a file it barely reads).
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "bench/bench_documents.h"
#include "record_reader/record_decoder.h"
#include "platform/raw_file.h"
#include "tests/support/harness.h"

namespace zud {
namespace {

// The bytes of the file that fields cover, overlaps counted once.
uint64_t DissectedBytes(const std::vector<uint8_t>& data) {
  std::vector<decode::Item> items;
  std::string error;
  EXPECT_TRUE(decode::Decode(data.data(), data.size(), items, error)) << error;
  std::vector<std::pair<uint64_t, uint64_t>> ranges;
  for (const auto& item : items)
    if (item.kind == decode::Item::Field && item.hasOffset && item.hasSize)
      ranges.emplace_back(item.offset, item.offset + item.size);
  std::sort(ranges.begin(), ranges.end());
  uint64_t total = 0, end = 0;
  for (const auto& r : ranges) {
    const uint64_t from = std::max(r.first, end);
    if (r.second > from) total += r.second - from;
    end = std::max(end, r.second);
  }
  return total;
}

TEST(ReadCalls, AtMostOnePerFourKiBOfDissectedBytes) {
  const struct {
    const char* name;
    testing::ByteBuilder doc;
  } cases[] = {
      {"200 layers with effects and descriptors", bench::LayeredDocument(200)},
      {"a 3 MB raw image data section", bench::ImageDocument(1000, 1000, testing::kSampleRaw)},
      {"a 500 x 500 RLE image data section", bench::ImageDocument(500, 500, testing::kSampleRle)},
      {"a 200 KB JPEG thumbnail", bench::ThumbnailDocument(200 * 1000)},
      {"500 image resource blocks", bench::ResourcesDocument(500)},
  };
  for (const auto& c : cases) {
    const uint64_t before = platform::ReadRawCalls();
    const testing::RunResult r = testing::Analyze("reads.psd", c.doc, false);
    const uint64_t reads = platform::ReadRawCalls() - before;
    ASSERT_GT(r.size, 0u) << c.name;
    const uint64_t dissected = DissectedBytes(r.data);
    EXPECT_GT(dissected, c.doc.size() * 9 / 10) << c.name << ": the fields cover the file";
    EXPECT_LE(reads, std::max<uint64_t>(1, dissected / 4096)) << c.name << ": " << dissected << " bytes dissected";
  }
}

}  // namespace
}  // namespace zud
