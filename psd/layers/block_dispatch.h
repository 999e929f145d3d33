// Hands a tagged layer block to the analyzer of its key.
#pragma once
#include <cstdint>

#include "input/fields.h"

namespace zud {

// Where a sequence of blocks stands; it decides the container code of the blocks.
enum class BlockPlace {
  LayerRecord,      // the block's own code
  AfterGlobalMask,  // 153 for every block
};

// Called with the file at the block's length field, after the signature and
// the key. `blocks` is the walker's cursor: the block's node goes one level
// below it, and its count (without the signature and the key) gives the
// block's length field and data, which the block takes from it. True when
// the block was read, false after a failure whose code is set.
bool AnalyzeLayerBlock(Fields& blocks, uint32_t signature, uint32_t key, BlockPlace place);

}  // namespace zud
