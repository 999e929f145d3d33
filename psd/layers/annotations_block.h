// The annotations block ("Anno"): text and sound notes with their rectangles,
// color, author, name, date and data, which is shown as one field.
#pragma once
#include <cstdint>

#include "plugin/psd_analyzer.h"

namespace zud {

constexpr uint32_t kErrAnnotationsBlock = 150;

// Plain block shape; returns length + 4, or -1.
int64_t AnalyzeAnnotationsBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                                uint32_t* remaining, uint32_t containerCode);

}  // namespace zud
