// The layer info: its length, the layer structure (a signed layer count and
// the layer records) and the channel image data of all layers. It stands in
// the layer and mask section and inside a Layer Data block.
#pragma once
#include <cstdint>

#include "input/fields.h"

namespace zud {

// The layer info is cut short; also the code for its parts that do not fit in it.
constexpr uint32_t kErrLayerInfo = 124;
// The layer count is cut short; also the code for records that do not fit in the layer info.
constexpr uint32_t kErrLayerStructure = 123;

// The layer info at the current position of a container (the section or a
// Layer Data block): the length field and the length taken from the
// container's cursor (its fit code when they do not fit), the node one level
// below the cursor's, 8-byte lengths in large documents. Leaves the file at
// the layer info's end.
bool AnalyzeLayerInfo(Fields& container);

// The layer count and one record per layer, taken from the layer info's
// cursor; each record must fit in what the earlier ones left.
bool AnalyzeLayerStructure(Fields& info);

}  // namespace zud
