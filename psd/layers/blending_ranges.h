// The layer blending ranges of a layer record: the composite gray ranges and
// one source and destination range per channel.
#pragma once
#include <cstdint>

#include "input/psd_analyzer.h"

namespace zud {

// Cut short, or a length that is not 0 or 8 plus a multiple of 8.
constexpr uint32_t kErrBlendingRanges = 126;

// `remaining` is the record's extra data count. A length of 0 shows nothing.
// Returns length + 4, or -1.
int64_t AnalyzeBlendingRanges(PsdAnalyzer& a, int level, uint32_t* remaining, uint32_t containerCode);

}  // namespace zud
