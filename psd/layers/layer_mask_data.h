// The layer mask / adjustment layer data of a layer record: a size, then the
// mask's rectangle, color and flags; the real flags, background and rectangle
// when the mask has room for them; the mask parameters when flag bit 4 is
// set; padding to a multiple of 4.
#pragma once
#include <cstdint>

#include "input/fields.h"

namespace zud {

// Cut short, or a size that fits none of the layouts.
constexpr uint32_t kErrLayerMaskData = 125;

// The mask at the start of a record's extra data: size + 4 bytes taken from
// its cursor (its fit code when they do not fit), the node one level below
// the cursor's.
bool AnalyzeLayerMaskData(Fields& extra);

}  // namespace zud
