// The layer and mask information section.
#pragma once
#include <cstdint>

#include "input/psd_analyzer.h"

namespace zud {

// The section is cut short; also the code for parts that do not fit in it.
constexpr uint32_t kErrLayerMaskSection = 110;

// True when the section was read, false with the code set; leaves the file
// at the section's end.
bool AnalyzeLayerMaskSection(PsdAnalyzer& a, int level);

}  // namespace zud
