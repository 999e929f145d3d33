// The global layer mask info that follows the layer info in the section.
#pragma once
#include <cstdint>

#include "input/fields.h"

namespace zud {

// Cut short, a length from 1 to 12, or a filler that cannot be skipped.
constexpr uint32_t kErrGlobalLayerMask = 135;

// The global layer mask info at the current position of the section: length
// + 4 bytes taken from the section's cursor (its fit code when they do not
// fit), the node one level below the cursor's.
bool AnalyzeGlobalLayerMask(Fields& section);

}  // namespace zud
