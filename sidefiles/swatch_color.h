// A swatch color: a color space and four 16-bit components (10 bytes), then,
// from swatch version 2 on, the swatch's name as a Unicode string.
#pragma once
#include <cstdint>

#include "input/psd_analyzer.h"

namespace zud {

constexpr uint32_t kSwatchColorSize = 10;

// Bytes consumed (10, or 10 and the name's size), 0 when nothing remains, or
// -1 with `code` set when the color does not fit or is cut short. With a label
// the color is a node at `level` (a label alone, closed by a level end);
// without one its fields stand in the caller's node.
int AnalyzeSwatchColor(PsdAnalyzer& a, int level, const char* label, uint32_t* remaining, uint32_t code,
                       uint16_t version);

}  // namespace zud
