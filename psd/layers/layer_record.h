// One layer record: rectangle, channels, blend mode, opacity, clipping, flags
// and the extra data (mask, blending ranges, name, tagged blocks).
#pragma once
#include <cstdint>

#include "input/psd_analyzer.h"

namespace zud {

// The record is cut short; also the code for the parts of its extra data.
constexpr uint32_t kErrLayerRecord = 122;

// The name of a clipping value, or null.
const char* ClippingName(uint8_t clipping);

// Record `number` (from 1) inside a layer info with `remaining` bytes left.
// The whole record must fit in them, or `containerCode` is set before
// anything is shown. Returns the record's size, or -1.
int64_t AnalyzeLayerRecord(PsdAnalyzer& a, int level, int number, uint32_t* remaining,
                           uint32_t containerCode);

}  // namespace zud
