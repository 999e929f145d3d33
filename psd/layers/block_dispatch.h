// Hands a tagged layer block to the analyzer of its key.
#pragma once
#include <cstdint>

#include "input/psd_analyzer.h"

namespace zud {

// Where a sequence of blocks stands; it decides the container code of the blocks.
enum class BlockPlace {
  LayerRecord,      // the block's own code
  AfterGlobalMask,  // 153 for every block
};

// Called with the file at the block's length field, after the signature and
// the key; `remaining` is the walker's count without them. Returns what the
// key's analyzer returns: length + 4, or -1.
int64_t AnalyzeLayerBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key, uint32_t* remaining,
                          BlockPlace place);

}  // namespace zud
