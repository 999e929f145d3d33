// Writes what the page's tests (tests/page) take from the host as one JSON
// document on standard output:  page_fixtures
// {"texts": {...} (the page's texts in English), "labels": {"FileHeader": ...}
//  (the structure labels), "cases": [{"what", "compression", "width", "height",
//  "depth", "rowCount", "planes", "keep", "stored" (hex), "want" (hex), "error"}]
//  (the channel cases of channel_cases.h)}
#include <cstdio>
#include <string>

#include "host/views/host_texts.h"
#include "host/views/structure_labels.h"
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
  // The labels are plain ASCII without quotes or backslashes.
  std::string out = "{\"texts\":" + zud::host::PageTextsJson() + ",\"labels\":{";
  bool first = true;
  for (const zud::host::labels::LabelRow& row : zud::host::labels::kLabelRows) {
    out += std::string(first ? "" : ",") + "\"" + row.name + "\":\"" + row.label + "\"";
    first = false;
  }
  out += "},\"cases\":[";
  first = true;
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
