// Additional layer information: sequences of tagged blocks ("8BIM", a key, a
// length, the data) at the end of a layer record and after the global layer
// mask info.
#pragma once
#include <cstdint>

#include "input/fields.h"

namespace zud {

// Some writers pad a block, or the layer info, of `size` bytes to a multiple
// of 4 without counting the pad bytes in its length. When the bytes after the
// pad hold a block's signature and fit in the count of `in`, the pad bytes
// are shown as the field "Padding" and taken from it; after a block the field
// belongs to the block, elsewhere a level end at `closeLevel` comes first.
// True when there were no pad bytes, too.
bool AnalyzePaddingBeforeBlock(Fields& in, uint64_t size, int closeLevel = -1);

// The blocks at the end of a layer record's extra data, taken from the extra
// data's cursor; their nodes go one level below it. The walk ends at bytes
// that do not form a block, which the record shows itself.
bool AnalyzeRecordLayerBlocks(Fields& extra);

// The blocks after the global layer mask info: the rest of the section's
// count, which they take; their nodes go one level below the cursor's. Bytes
// that do not form a block are shown as one field.
bool AnalyzeSectionLayerBlocks(Fields& section);

}  // namespace zud
