// Hands the data of an image resource block to the analyzer of its ID.
#pragma once
#include <cstdint>

#include "input/fields.h"
#include "input/psd_analyzer.h"
#include "psd/resources/resource_table.h"

namespace zud {

// The file stands at the first data byte; `level` is that of the resource's own
// node and `size` the data size rounded up to an even number. On success the
// analyzer has consumed exactly `size` bytes.
bool DispatchImageResource(PsdAnalyzer& a, int level, uint32_t id, uint32_t size);
// The same for the row of the ID found already (null for an ID without one).
bool DispatchImageResource(PsdAnalyzer& a, int level, const ImageResourceRow* row, uint32_t size);

// A resource that is not dissected: one field "Data" of `size` bytes (nothing
// for 0), then the file moves past the data and its pad byte.
bool AnalyzeResourceData(PsdAnalyzer& a, uint32_t size);
// The same for what remains of a resource's cursor.
bool AnalyzeResourceData(Fields& data);
// The node of a resource at its cursor's level, from the current position
// over `size` bytes.
bool ResourceNode(Fields& data, Str label, uint32_t size);

}  // namespace zud
