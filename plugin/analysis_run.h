// One analysis run: open the file, name it, pick its analyzer, and hand the
// analyzed data (and the report) to the host in movable memory blocks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "input/psd_analyzer.h"
#include "platform/local_memory.h"

namespace zud {

// 1 on success with `size` and `data` set; 0 on failure with the code set.
int AnalyzeFile(PsdAnalyzer& a, const char* path, uint32_t* size, HLOCAL* data, HLOCAL* report);

// What a run leaves for a viewer of broken files: the analyzed data as far as
// the analyzers got, whether the run succeeded or not. The exports never hand
// out such data; the stand-in host shows it.
struct KeptRun {
  bool ok = false;            // the analysis succeeded
  std::vector<uint8_t> data;  // the analyzed data written, complete only when ok
  int64_t position = -1;      // where the file stood when the run ended; -1 when it did not open
  bool hasReport = false;     // the report, after a successful run that asked for one
  std::string report;
};

// The same run as AnalyzeFile, keeping the data instead of handing it over:
// 1 on success, 0 on failure with the code set, `out` filled either way.
int AnalyzeFileKeepingData(PsdAnalyzer& a, const char* path, bool wantReport, KeptRun* out);



}  // namespace zud
