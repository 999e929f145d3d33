// The two blocks that carry patterns: "shpa" lists pattern sets with the
// names and IDs of their patterns, "Patt" holds the patterns with their image
// data, which is shown as one field.
#pragma once
#include <cstdint>

#include "input/fields.h"

namespace zud {

constexpr uint32_t kErrPatternsBlock = 152;     // "Patt"
constexpr uint32_t kErrPatternSetsBlock = 160;  // "shpa"

// Tagged blocks' data (see BlockAnalyzer).
bool AnalyzePatternSetsBlock(Fields& data, const char* label);
bool AnalyzePatternsBlock(Fields& data, const char* label);

}  // namespace zud
