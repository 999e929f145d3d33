// The global layer mask info that follows the layer info in the section.
#pragma once
#include <cstdint>

#include "input/psd_analyzer.h"

namespace zud {

// Cut short, a length from 1 to 12, or a filler that cannot be skipped.
constexpr uint32_t kErrGlobalLayerMask = 135;

// `remaining` is the section's count. Returns length + 4, or -1.
int64_t AnalyzeGlobalLayerMask(PsdAnalyzer& a, int level, uint32_t* remaining, uint32_t containerCode);

}  // namespace zud
