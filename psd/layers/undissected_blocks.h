// Blocks whose data is shown as one field: the adjustment layers, and every
// key without an analyzer of its own.
#pragma once
#include <cstdint>

#include "plugin/psd_analyzer.h"

namespace zud {

// The header, then the data as one field "Data" (none for length 0). Length + 4, or -1.
int64_t AnalyzeAdjustmentBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                               uint32_t* remaining, uint32_t containerCode);
int64_t AnalyzeUnknownBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key, uint32_t* remaining,
                            uint32_t containerCode);

}  // namespace zud
