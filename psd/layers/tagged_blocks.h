// Additional layer information: sequences of tagged blocks ("8BIM", a key, a
// length, the data) at the end of a layer record and after the global layer
// mask info.
#pragma once
#include <cstdint>

#include "input/psd_analyzer.h"

namespace zud {

// Some writers pad a block, or the layer info, of `size` bytes to a multiple
// of 4 without counting the pad bytes in its length. When the bytes after the
// pad hold a block's signature and fit in `remaining`, the pad bytes are
// shown as the field "Padding" and deducted; after a block the field belongs
// to the block, elsewhere a level end at `closeLevel` comes first. Returns
// the pad bytes consumed (0 when there are none), or -1.
int64_t AnalyzePaddingBeforeBlock(PsdAnalyzer& a, uint64_t size, uint32_t* remaining, int closeLevel = -1);

// The blocks at the end of a layer record's extra data. Deducts what it reads
// from `remaining`; returns the bytes consumed, or -1.
int64_t AnalyzeRecordLayerBlocks(PsdAnalyzer& a, int level, uint32_t* remaining, uint32_t containerCode);

// The blocks after the global layer mask info, `count` bytes of them.
// Returns the count it received, or -1.
int64_t AnalyzeSectionLayerBlocks(PsdAnalyzer& a, int level, uint32_t count);

}  // namespace zud
