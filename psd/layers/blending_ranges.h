// The layer blending ranges of a layer record: the composite gray ranges and
// one source and destination range per channel.
#pragma once
#include <cstdint>

#include "input/fields.h"

namespace zud {

// Cut short, or a length that is not 0 or 8 plus a multiple of 8.
constexpr uint32_t kErrBlendingRanges = 126;

// The ranges at the current position of a record's extra data: length + 4
// bytes taken from its cursor (its fit code when they do not fit), the node
// one level below the cursor's. A length of 0 shows nothing.
bool AnalyzeBlendingRanges(Fields& extra);

}  // namespace zud
