// The layer info: its length, the layer structure (a signed layer count and
// the layer records) and the channel image data of all layers. It stands in
// the layer and mask section and inside a Layer Data block.
#pragma once
#include <cstdint>

#include "input/psd_analyzer.h"

namespace zud {

// The layer info is cut short; also the code for its parts that do not fit in it.
constexpr uint32_t kErrLayerInfo = 124;
// The layer count is cut short; also the code for records that do not fit in the layer info.
constexpr uint32_t kErrLayerStructure = 123;

// The layer info at the current position, inside a container with `remaining`
// bytes left (deducted); `containerCode` when it does not fit. Leaves the file
// at the layer info's end. Returns its length + the width of its length
// field (8 bytes in large documents, else 4), or -1.
int64_t AnalyzeLayerInfo(PsdAnalyzer& a, int level, uint32_t* remaining, uint32_t containerCode);

// The layer count and one record per layer; `remaining` is the layer info's
// count. Returns the bytes consumed, or -1.
int64_t AnalyzeLayerStructure(PsdAnalyzer& a, int level, uint32_t* remaining, uint32_t containerCode);

}  // namespace zud
