// The short plain-text report on the analysed file.
#pragma once
#include "input/psd_analyzer.h"
#include "platform/local_memory.h"

namespace zud {

// A movable block with the report and its terminating zero, or null when
// there is no report for the file.
HLOCAL BuildTextReport(PsdAnalyzer& a, const char* baseName);

}  // namespace zud
