// Transfer functions: records of 13 curve points and an override flag. The
// image resources hold one or more of them; the duotone side files reuse the
// record.
#pragma once
#include <cstdint>

#include "input/psd_analyzer.h"

namespace zud {

constexpr uint32_t kTransferFunctionRecordSize = 28;

// One record: deducts 28 from `remaining` (`code` when fewer remain) and
// returns 28, or -1. With a label the record is a group at `level` (a label
// alone, closed by a level end); without one its fields stand in the caller's node.
int AnalyzeTransferFunctionRecord(PsdAnalyzer& a, int level, Str label, uint32_t* remaining,
                                  uint32_t code);

// Groups "Transfer function[n]" at level + 1 for a resource of `size` bytes, a
// whole number of records; any other size is shown as "Data".
bool AnalyzeTransferFunctions(PsdAnalyzer& a, int level, uint32_t size, uint32_t code);

}  // namespace zud
