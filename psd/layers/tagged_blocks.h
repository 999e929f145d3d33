// Additional layer information: sequences of tagged blocks ("8BIM", a key, a
// length, the data) at the end of a layer record and after the global layer
// mask info.
#pragma once
#include <cstdint>

#include "plugin/psd_analyzer.h"

namespace zud {

// The blocks at the end of a layer record's extra data. Deducts what it reads
// from `remaining`; returns the bytes consumed, or -1.
int64_t AnalyzeRecordLayerBlocks(PsdAnalyzer& a, int level, uint32_t* remaining, uint32_t containerCode);

// The blocks after the global layer mask info, `count` bytes of them.
// Returns the count it received, or -1.
int64_t AnalyzeSectionLayerBlocks(PsdAnalyzer& a, int level, uint32_t count);

}  // namespace zud
