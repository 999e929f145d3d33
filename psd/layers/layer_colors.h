// Color fields of layer data: four 16-bit components, optionally preceded by
// a 16-bit color space. Each is one field whose value has one part per
// component, named "<component label>[k]", read from the cursor of the
// structure that holds it: the 8 or 10 bytes must fit in its count (its fit
// code otherwise), and a file that ends inside them sets its short code.
#pragma once
#include "input/fields.h"

namespace zud {

// Four components.
bool AnalyzeColorComponents(Fields& f, Str label, const char* componentLabel);

// A color space, which is read but not shown, and four components.
bool AnalyzeColorWithSpace(Fields& f, Str label, const char* componentLabel);

}  // namespace zud
