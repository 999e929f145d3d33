// Color fields of layer data: four 16-bit components, optionally preceded by
// a 16-bit color space. Each is one field whose value has one part per
// component, named "<component label>[k]". They take no remaining count: the
// caller makes sure that the 8 or 10 bytes lie inside its structure.
#pragma once
#include <cstdint>

#include "input/psd_analyzer.h"

namespace zud {

// Four components: 8, or -1 (`code` when the file ends inside them).
int AnalyzeColorComponents(PsdAnalyzer& a, Str label, const char* componentLabel, uint32_t code);

// A color space, which is read but not shown, and four components: 10, or -1.
int AnalyzeColorWithSpace(PsdAnalyzer& a, Str label, const char* componentLabel, uint32_t code);

}  // namespace zud
