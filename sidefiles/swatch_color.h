// A swatch color: a color space and four 16-bit components (10 bytes), then,
// from swatch version 2 on, the swatch's name as a Unicode string.
#pragma once
#include <cstdint>

#include "input/fields.h"

namespace zud {

constexpr uint32_t kSwatchColorSize = 10;

// A color read from `f`, whose count it takes 10 bytes (and the name's) from:
// nothing when nothing remains. With a label the color is a node at the
// cursor's level (a label alone, closed by a level end); without one its
// fields stand in the caller's node. False with the cursor's code set when
// the color does not fit or is cut short, or 7 above level 13.
bool AnalyzeSwatchColor(Fields& f, const char* label, uint16_t version);

}  // namespace zud
