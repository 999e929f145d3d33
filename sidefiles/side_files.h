// The small side files: color swatches, color tables, curves and duotone
// options. Each analyzer gets the whole file from the current position as a
// cursor (see SideFileKind), puts its nodes at the cursor's level and its
// fields under the file's root, and returns true, or false with the code set.
#pragma once
#include <cstdint>

#include "input/fields.h"
#include "input/psd_analyzer.h"

namespace zud {

// A kind of side file: its extension, its analyzer, its code and its line
// in the report. The analyzer gets the file from the current position to its
// end as a cursor at tree level 1 whose codes are the kind's, and returns
// true on success.
struct SideFileKind {
  const char* extension;
  bool (*analyze)(Fields& file);
  uint32_t code;
  const char* formatLine;
};

// Every kind, in the order the plug-in's file pattern names them.
const SideFileKind* SideFileKindsBegin();
const SideFileKind* SideFileKindsEnd();

// The side file of a lower-cased extension; null for any other extension.
const SideFileKind* SideFileOf(const char* extension);

// Runs the kind's analyzer over the file from the current position to its
// end, its nodes at `level`.
bool AnalyzeSideFile(PsdAnalyzer& a, const SideFileKind& kind, int level);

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
