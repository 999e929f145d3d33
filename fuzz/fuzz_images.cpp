// Feeds arbitrary bytes to the image decoder of zudhost --images. The first
// byte chooses the way in: even, the rest is a document that is analysed
// and whose composite, layers and masks are then decoded through the tree,
// as --images does; odd, the next bytes pick a channel's shape, compression
// and plane count and the rest is its stored data. Either way a damaged
// image must give a message; a crash, a leak, a read out of bounds or an
// allocation past the fuzzer's limit is a finding.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>
#include <unistd.h>

#include "host/images/channel_decoder.h"
#include "host/images/image_decoder.h"
#include "host/images/image_finder.h"
#include "platform/local_memory.h"
#include "platform/user_interface.h"
#include "plugin/zud_api.h"

namespace {

std::string Path() {
  static std::string path = [] {
    char templ[] = "/tmp/zudfuzzimg-XXXXXX";
    const char* made = mkdtemp(templ);
    return std::string(made ? made : "/tmp") + "/f.psd";
  }();
  return path;
}

void Document(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(Path().c_str(), "wb");
  if (!f) return;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  HLOCAL block = nullptr;
  const uint32_t n = ZUD_GetHeadAnalyzedData(Path().c_str(), &block, nullptr, 0, 0, nullptr);
  if (!n || !block) return;
  const std::string analyzed(static_cast<const char*>(LocalLock(block)), n);
  LocalUnlock(block);
  LocalFree(block);
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  zud::images::DocumentImages doc;
  std::string error;
  if (!zud::images::FindImages(analyzed, file, doc, error)) return;
  zud::images::Rgba out;
  zud::images::DecodeComposite(doc, file, out, error);
  for (const zud::images::LayerRef& layer : doc.layers) {
    zud::images::DecodeLayer(doc, layer, file, out, error);
    zud::images::DecodeMask(doc, layer, file, out, error);
  }
}

void Channel(const uint8_t* data, size_t size) {
  if (size < 8) return;
  zud::images::ChannelShape shape;
  shape.width = (data[0] << 8 | data[1]) % 2048;
  shape.height = (data[2] << 8 | data[3]) % 2048;
  static const int kDepths[] = {1, 8, 16, 32};
  shape.depth = kDepths[data[4] & 3];
  shape.rowCountBytes = data[4] & 4 ? 4 : 2;
  const int compression = (data[4] >> 3) & 3;
  const uint32_t planes = 1 + data[5] % 4;
  const uint32_t keep = 1 + data[6] % planes;
  std::vector<uint8_t> out;
  std::string error;
  if (!zud::images::Unpack(data + 7, size - 7, compression, shape, planes, keep, out, error)) return;
  std::vector<uint8_t> pixels(uint64_t{shape.width} * shape.height);
  zud::images::ToEightBit(out.data(), shape, pixels.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static bool quiet = [] {
    platform::SetUiHooks(platform::UiHooks{[](const char*, const char*) {}, nullptr});
    return true;
  }();
  (void)quiet;
  if (data[0] & 1) Channel(data + 1, size - 1);
  else Document(data + 1, size - 1);
  return 0;
}
