// The layer mask / adjustment layer data of a layer record: a size of 0, 20
// or 36 and the mask's rectangle, color and flags.
#pragma once
#include <cstdint>

#include "plugin/psd_analyzer.h"

namespace zud {

// Cut short, or a size other than 0, 20 or 36.
constexpr uint32_t kErrLayerMaskData = 125;

// `remaining` is the record's extra data count. Returns size + 4, or -1.
int64_t AnalyzeLayerMaskData(PsdAnalyzer& a, int level, uint32_t* remaining, uint32_t containerCode);

}  // namespace zud
