// The type tool info ("tySh"): a text layer in the older fixed layout, with
// its transform, faces, styles, lines and color.
#pragma once
#include <cstdint>

#include "plugin/psd_analyzer.h"

namespace zud {

constexpr uint32_t kErrTypeToolBlock = 137;

// Plain block shape; returns length + 4, or -1, and ends at the block's end.
int64_t AnalyzeTypeToolBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key, uint32_t* remaining,
                             uint32_t containerCode);

}  // namespace zud
