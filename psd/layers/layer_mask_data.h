// The layer mask / adjustment layer data of a layer record: a size, then the
// mask's rectangle, color and flags; the real flags, background and rectangle
// when the mask has room for them; the mask parameters when flag bit 4 is
// set; padding to a multiple of 4.
#pragma once
#include <cstdint>

#include "input/psd_analyzer.h"

namespace zud {

// Cut short, or a size that fits none of the layouts.
constexpr uint32_t kErrLayerMaskData = 125;

// `remaining` is the record's extra data count. Returns size + 4, or -1.
int64_t AnalyzeLayerMaskData(PsdAnalyzer& a, int level, uint32_t* remaining, uint32_t containerCode);

}  // namespace zud
