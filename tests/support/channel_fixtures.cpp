// Writes the channel cases of channel_cases.h and zudhost's page texts in
// English as one JSON document on standard output, for the page's tests:
//   channel_fixtures
// {"texts": {...}, "cases": [{"what", "compression", "width", "height",
//  "depth", "rowCount", "planes", "keep", "stored" (hex), "want" (hex), "error"}]}
#include <cstdio>
#include <string>

#include "host/views/host_texts.h"
#include "tests/support/channel_cases.h"

namespace {

std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (uint8_t b : bytes) out += kDigits[b >> 4], out += kDigits[b & 15];
  return out;
}

}  // namespace

int main() {
  zud::host::SetHostLanguage(1);
  std::string out = "{\"texts\":" + zud::host::PageTextsJson() + ",\"cases\":[";
  bool first = true;
  for (const zud::testing::ChannelCase& c : zud::testing::ChannelCases()) {
    char numbers[256];
    std::snprintf(numbers, sizeof numbers,
                  "\"compression\":%d,\"width\":%u,\"height\":%u,\"depth\":%d,\"rowCount\":%d,\"planes\":%u,\"keep\":%u",
                  c.compression, c.width, c.height, c.depth, c.rowCountBytes, c.planes, c.keep);
    out += first ? "" : ",";
    first = false;
    // The descriptions and messages are plain ASCII without quotes.
    out += "{\"what\":\"" + c.what + "\"," + numbers + ",\"stored\":\"" + Hex(c.stored) + "\",\"want\":\"" + Hex(c.want) +
           "\",\"error\":\"" + c.error + "\"}";
  }
  out += "]}\n";
  std::fputs(out.c_str(), stdout);
  return 0;
}
