// The small side files: color swatches, color tables, curves and duotone
// options. Each analyzer walks the whole file from the current position, puts
// its nodes at `level` and its fields under the file's root, and returns 1, or
// 0 with the code set.
#pragma once
#include <cstdint>

#include "plugin/psd_analyzer.h"

namespace zud {

// A file that does not fit its format, one code a kind.
constexpr uint32_t kErrSwatchFile = 198;
constexpr uint32_t kErrColorTableFile = 199;
constexpr uint32_t kErrCurvesFile = 200;
constexpr uint32_t kErrDuotoneFile = 201;

int AnalyzeSwatchFile(PsdAnalyzer& a, int level);
int AnalyzeColorTableFile(PsdAnalyzer& a, int level);
int AnalyzeCurvesFile(PsdAnalyzer& a, int level);
int AnalyzeDuotoneFile(PsdAnalyzer& a, int level);

// The bytes from the current position to the end of the file.
inline uint32_t BytesToEndOfFile(PsdAnalyzer& a) {
  const uint32_t at = a.Position();
  return at < a.fileSize ? a.fileSize - at : 0;
}

}  // namespace zud
