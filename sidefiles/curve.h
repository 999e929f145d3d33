// A curve: a 16-bit point count and that many points of two 16-bit values.
#pragma once
#include <cstdint>

#include "input/psd_analyzer.h"

namespace zud {

// Bytes consumed (2 + 4 x points), 0 when nothing remains, or -1 with `code`
// set when the curve does not fit or is cut short. With a label the curve is
// a node at `level` (a label alone, closed by a level end).
int AnalyzeCurve(PsdAnalyzer& a, int level, const char* label, uint32_t* remaining, uint32_t code);

}  // namespace zud
