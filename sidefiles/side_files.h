// The small side files: color swatches, color tables, curves and duotone
// options. Each analyzer gets the whole file from the current position as a
// cursor (see SideFileKind), puts its nodes at the cursor's level and its
// fields under the file's root, and returns true, or false with the code set.
#pragma once
#include <cstdint>

#include "input/fields.h"
#include "input/psd_analyzer.h"

namespace zud {

// A file that does not fit its format, one code a kind.
constexpr uint32_t kErrSwatchFile = 198;
constexpr uint32_t kErrColorTableFile = 199;
constexpr uint32_t kErrCurvesFile = 200;
constexpr uint32_t kErrDuotoneFile = 201;

bool AnalyzeSwatchFile(Fields& file);
bool AnalyzeColorTableFile(Fields& file);
bool AnalyzeCurvesFile(Fields& file);
bool AnalyzeDuotoneFile(Fields& file);

}  // namespace zud
