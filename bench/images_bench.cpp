// Times decoding a document's images in process, as zudhost --images does
// short of writing PNG files: the analysis, the images found in its tree, and
// the composite, every layer and every user mask decoded to RGBA. One JSON
// line per file: {"file", "ok", "images", "failed", "seconds"} (the median of
// at least five runs, more while they take under 0.3 s in all).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "host/images/image_decoder.h"
#include "host/images/image_finder.h"
#include "platform/local_memory.h"
#include "platform/user_interface.h"
#include "plugin/zud_api.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(const std::function<void()>& run) {
  std::vector<double> times;
  double total = 0;
  while (times.size() < 5 || (total < 0.3 && times.size() < 41)) {
    const auto start = Clock::now();
    run();
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    total += times.back();
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

struct Outcome {
  bool ok = false;
  int images = 0, failed = 0;
};

Outcome DecodeAll(const std::string& path) {
  Outcome o;
  std::ifstream in(path, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  HLOCAL block = nullptr;
  const uint32_t n = ZUD_GetHeadAnalyzedData(path.c_str(), &block, nullptr, 0, 0, nullptr);
  if (!n || !block) return o;
  const std::string analyzed(static_cast<const char*>(LocalLock(block)), n);
  LocalUnlock(block);
  LocalFree(block);
  zud::images::DocumentImages doc;
  std::string error;
  if (!zud::images::FindImages(analyzed, file, doc, error)) return o;
  o.ok = true;
  zud::images::Rgba image;
  // An empty rectangle is no image; a refused one counts as failed.
  auto count = [&](bool decoded) {
    if (decoded) ++o.images;
    else if (error != "the image is empty") ++o.failed;
  };
  if (doc.hasComposite) count(zud::images::DecodeComposite(doc, file, image, error));
  for (const zud::images::LayerRef& layer : doc.layers) {
    if (layer.rect.Width() > 0 && layer.rect.Height() > 0) count(zud::images::DecodeLayer(doc, layer, file, image, error));
    for (const zud::images::ChannelRef& c : layer.channels)
      if (c.id == -2) count(zud::images::DecodeMask(doc, layer, file, image, error));
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetUiHooks(platform::UiHooks{[](const char*, const char*) {}, nullptr});
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    const Outcome o = DecodeAll(path);
    std::printf("{\"file\":\"%s\",\"ok\":%s,\"images\":%d,\"failed\":%d", path.c_str(), o.ok ? "true" : "false",
                o.images, o.failed);
    if (o.ok) std::printf(",\"seconds\":%.9f", Median([&] { DecodeAll(path); }));
    std::printf("}\n");
    std::fflush(stdout);
  }
  return 0;
}
