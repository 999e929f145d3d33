// Feeds arbitrary bytes to a whole analysis run. The first byte picks the
// file's extension so that every kind of file is reached (a document, the six
// side-file extensions, and an extension the plug-in does not know, which goes
// by signature); the rest is the file. Every successful run's data must decode
// and hold together as a tree over the file; anything else aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

#include "record_reader/record_decoder.h"
#include "record_reader/record_shape.h"
#include "platform/local_memory.h"
#include "platform/user_interface.h"
#include "plugin/zud_api.h"

namespace {
const char* const kNames[] = {"f.psd", "f.atn", "f.aco", "f.act", "f.acv", "f.crv", "f.ado", "f.bin"};

std::string Directory() {
  static std::string dir = [] {
    char templ[] = "/tmp/zudfuzz-XXXXXX";
    const char* made = mkdtemp(templ);
    return std::string(made ? made : "/tmp");
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static bool quiet = [] {
    platform::SetUiHooks(platform::UiHooks{[](const char*, const char*) {}, nullptr});
    return true;
  }();
  (void)quiet;
  std::string path = Directory() + "/" + kNames[data[0] % 8];
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);
  HLOCAL block = nullptr, report = nullptr;
  uint32_t n = ZUD_GetHeadAnalyzedData(path.c_str(), &block, nullptr, 0, 0, &report);
  if (n && block) {
    const uint8_t* bytes = static_cast<const uint8_t*>(LocalLock(block));
    std::vector<zud::decode::Item> items;
    std::string problem;
    if (!zud::decode::Decode(bytes, n, items, problem)) {
      problem = "malformed record stream: " + problem;
    } else {
      problem = zud::decode::ShapeProblem(items, size - 1);
    }
    LocalUnlock(block);
    LocalFree(block);
    if (!problem.empty()) {
      std::fprintf(stderr, "%s: %s\n", kNames[data[0] % 8], problem.c_str());
      std::abort();
    }
  }
  if (report) LocalFree(report);
  char message[128];
  ZUD_GetLastErrMsg(message);
  return 0;
}
