// The layer and mask information section.
#pragma once
#include "plugin/psd_analyzer.h"

namespace zud {

// 1 on success, 0 on failure; leaves the file at the section's end.
int AnalyzeLayerMaskSection(PsdAnalyzer& a, int level);

}  // namespace zud
