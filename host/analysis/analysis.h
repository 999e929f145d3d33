// The outcome of one analysis as the stand-in host keeps it, whether it came
// from the loaded plug-in or from the analysis core built into zudhost.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zud {
namespace host {

struct Analysis {
  bool ok = false;
  std::string error;  // UTF-8, when not ok
  std::string data;   // the analyzed data; when not ok, what was kept of it (--partial)
  bool hasReport = false;
  std::string report;  // without its terminating zero
  // A failed run seen through the core: `data` holds the records written up
  // to the failure and `stopOffset` the file position reached (-1: unknown).
  bool kept = false;
  int64_t stopOffset = -1;
  // What the plug-in warned of meanwhile (its warning box), UTF-8.
  std::vector<std::string> warnings;
};

}  // namespace host
}  // namespace zud
