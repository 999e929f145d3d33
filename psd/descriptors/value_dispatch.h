// The choice of the analyzer of a value by its type code, for each kind of
// holder, and the node every value and container opens and ends.
#pragma once
#include <cstdint>

#include "input/fields.h"
#include "psd/descriptors/descriptor_values.h"

namespace zud {

// Analyzes the value of type code `type` that the structure read by `holder`
// holds: through a cursor of the value one level deeper, sharing the count
// and the code of `holder`, as the node `label`. A type code the holder does
// not accept in `form` sets the code of `holder`. Nothing once `holder` has
// failed; a failure of the value fails `holder`.
bool AnalyzeValue(Fields& holder, uint32_t type, Str label, int form, ValueHolder in);

// The node of one value read by `analyze`: `label` alone at the level of `f`
// (a level above `deepest` is refused with code 7; nothing is shown without a
// label), the value's fields, and the node's level end.
bool AnalyzeValueNode(Fields& f, Str label, int deepest, ValueAnalyzer analyze, int form, ValueHolder in);

}  // namespace zud
