// The two blocks that carry patterns: "shpa" lists pattern sets with the
// names and IDs of their patterns, "Patt" holds the patterns with their image
// data, which is shown as one field.
#pragma once
#include <cstdint>

#include "input/psd_analyzer.h"

namespace zud {

constexpr uint32_t kErrPatternsBlock = 152;     // "Patt"
constexpr uint32_t kErrPatternSetsBlock = 160;  // "shpa"

// Plain block shape; each returns length + 4, or -1.
int64_t AnalyzePatternSetsBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                                uint32_t* remaining, uint32_t containerCode);
int64_t AnalyzePatternsBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key, uint32_t* remaining,
                             uint32_t containerCode);

}  // namespace zud
