// A curve: a 16-bit point count and that many points of two 16-bit values.
#pragma once
#include "input/fields.h"

namespace zud {

// A curve read from `f`, whose count it takes 2 + 4 x points from: nothing
// when nothing remains. With a label the curve is a node at the cursor's
// level (a label alone, closed by a level end). False with the cursor's code
// set when the curve does not fit or is cut short, or 7 above level 13.
bool AnalyzeCurve(Fields& f, const char* label);

}  // namespace zud
