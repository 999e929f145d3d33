// The annotations block ("Anno"): text and sound notes with their rectangles,
// color, author, name, date and data, which is shown as one field.
#pragma once
#include <cstdint>

#include "input/fields.h"
#include "input/psd_analyzer.h"

namespace zud {

constexpr uint32_t kErrAnnotationsBlock = 150;

// A tagged block's data (see BlockAnalyzer).
bool AnalyzeAnnotationsBlock(Fields& data, const char* label);

}  // namespace zud
