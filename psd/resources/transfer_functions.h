// Transfer functions: records of 13 curve points and an override flag. The
// image resources hold one or more of them; the duotone side files reuse the
// record.
#pragma once
#include <cstdint>

#include "input/fields.h"

namespace zud {

constexpr uint32_t kTransferFunctionRecordSize = 28;

// One record read from `f`, whose count it takes 28 bytes from (the cursor's
// code when fewer remain). With a label the record is a group at the cursor's
// level (a label alone, closed by a level end); without one its fields stand
// in the caller's node. A label above level 13 is refused with code 7 first.
bool AnalyzeTransferFunctionRecord(Fields& f, Str label);

// The resource of transfer functions (resource_analyzers.h) shows groups
// "Transfer function[n]" one level below its node when its data is a whole
// number of records; any other size is shown as "Data".

}  // namespace zud
