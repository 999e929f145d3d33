// One layer record: rectangle, channels, blend mode, opacity, clipping, flags
// and the extra data (mask, blending ranges, name, tagged blocks).
#pragma once
#include <cstdint>

#include "input/fields.h"

namespace zud {

// The record is cut short; also the code for the parts of its extra data.
constexpr uint32_t kErrLayerRecord = 122;

// The name of a clipping value, or null.
const char* ClippingName(uint8_t clipping);

// Record `number` (from 1) at the current position of the layer structure,
// taken from its cursor, the node one level below the cursor's. The whole
// record must fit in the count, or the cursor's fit code is set before
// anything is shown.
bool AnalyzeLayerRecord(Fields& structure, int number);

}  // namespace zud
