// The blocks of the image resources section.
#pragma once
#include <cstdint>

#include "input/psd_analyzer.h"

namespace zud {

// Dissects one block and deducts it from `remaining`; true when nothing remains
// on entry. A block whose header or padded data does not fit in `remaining`
// fails with code 14 before anything of it is shown.
bool AnalyzeImageResourceBlock(PsdAnalyzer& a, int level, uint32_t* remaining, uint32_t index);

}  // namespace zud
