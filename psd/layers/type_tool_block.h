// The type tool info ("tySh"): a text layer in the older fixed layout, with
// its transform, faces, styles, lines and color.
#pragma once
#include <cstdint>

#include "input/fields.h"
#include "input/psd_analyzer.h"

namespace zud {

constexpr uint32_t kErrTypeToolBlock = 137;

// A tagged block's data (see BlockAnalyzer); ends at the block's end.
bool AnalyzeTypeToolBlock(Fields& data, const char* label);

}  // namespace zud
