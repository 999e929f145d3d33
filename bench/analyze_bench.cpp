// How fast whole analyses run on large generated documents, and how fast the
// output stream takes bytes. Run with bench/run.sh.
#include <benchmark/benchmark.h>

#include <string>

#include "output/records.h"
#include "output/sf_stream.h"
#include "platform/local_memory.h"
#include "platform/user_interface.h"
#include "plugin/zud_api.h"
#include "tests/support/harness.h"
#include "tests/support/layer_fixtures.h"
#include "tests/support/sample_document.h"

namespace {

using namespace zud::testing;

// A document of `layers` layers, each with its name, ID and four channels.
ByteBuilder ManyLayers(int layers) {
  // mark32 reserves a length field that patch32 fills once the bytes after it are written. The
  // fields nest, so info is patched before the four zero bytes that still belong to section.
  ByteBuilder b = PsdHeader(3, 16, 16, 8, 3);
  b.u32(0);
  const size_t resources = b.mark32();
  b.append(SampleResources()).patch32(resources);
  const size_t section = b.mark32();
  const size_t info = b.mark32();
  // The count is a signed 16-bit value, so layers must stay at or below 32,767.
  b.i16(layers);
  LayerRecordBytes layer;
  // Each channel length is a two-byte compression code plus 64 data bytes. It must match what the
  // channel loop below writes: 100 layers give 400 channels of 66 bytes, 26,400 in all.
  layer.channels = {{-1, 2 + 64}, {0, 2 + 64}, {1, 2 + 64}, {2, 2 + 64}};
  layer.name = "A layer";
  layer.tail.append(TaggedBlock("luni", ByteBuilder().unicode(u"A layer").u16(0)))
      .append(TaggedBlock("lyid", ByteBuilder().u32(7)))
      .append(TaggedBlock("lsct", ByteBuilder().u32(0)));
  for (int i = 0; i < layers; ++i) b.append(layer.build());
  for (int i = 0; i < layers * 4; ++i) b.u16(0).zeros(64);
  b.patch32(info);
  b.u32(0);
  b.patch32(section);
  b.append(SampleImageData(SampleOptions{16, 16, kSampleRaw}));
  return b;
}

// A document of `blocks` small image resources.
ByteBuilder ManyResources(int blocks) {
  ByteBuilder b = PsdHeader(3, 1, 1, 8, 3);
  b.u32(0);
  const size_t resources = b.mark32();
  for (int i = 0; i < blocks; ++i) b.append(ResourceBlock(1037, ByteBuilder().u32(30), "n"));
  b.patch32(resources);
  b.u32(0);
  b.append(SampleImageData(SampleOptions{1, 1, kSampleRaw}));
  return b;
}

// The file is written once, before timing starts, so the loop covers the analysis and the release
// of its result.
void RunAnalysis(benchmark::State& state, const ByteBuilder& doc) {
  platform::SetUiHooks(platform::UiHooks{[](const char*, const char*) {}, nullptr});
  const std::string path = WriteTemp("bench.psd", doc.bytes());
  uint64_t out = 0;
  for (auto _ : state) {
    HLOCAL data = nullptr;
    const uint32_t n = ZUD_GetHeadAnalyzedData(path.c_str(), &data, nullptr, 0, 0, nullptr);
    // SkipWithError does not leave the loop body; the rest of this pass still runs and the loop
    // then ends.
    if (n == 0) state.SkipWithError("the analysis failed");
    out = n;
    LocalFree(data);
  }
  // Throughput counts input bytes, while output_bytes holds the result size of the last pass
  // alone.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
  state.counters["output_bytes"] = static_cast<double>(out);
}

void BM_ManyLayers(benchmark::State& state) { RunAnalysis(state, ManyLayers(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_ManyLayers)->Arg(100)->Arg(2000);

void BM_ManyResources(benchmark::State& state) {
  RunAnalysis(state, ManyResources(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ManyResources)->Arg(20000);

void BM_RleImageData(benchmark::State& state) {
  const uint32_t side = static_cast<uint32_t>(state.range(0));
  RunAnalysis(state, SampleDocument(SampleOptions{side, side, kSampleRle}));
}
BENCHMARK(BM_RleImageData)->Arg(2000);

// A new stream in each pass keeps earlier output from adding up. The 100,000 here must equal the
// factor given to SetItemsProcessed.
void BM_StreamFields(benchmark::State& state) {
  for (auto _ : state) {
    zud::SFStream s;
    for (int i = 0; i < 100000; ++i) zud::EmitItemU32(&s, "Length", zud::kFieldLevel, i, i);
    benchmark::DoNotOptimize(s.BytesWritten());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 100000);
}
BENCHMARK(BM_StreamFields);

}  // namespace

BENCHMARK_MAIN();
