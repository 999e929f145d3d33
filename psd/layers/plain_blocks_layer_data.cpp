// The Layer Data block: a whole layer info inside a tagged block. Its own
// layer info shows the length, so the block has no "Length" field.
#include "errors/error_codes.h"
#include "input/fields.h"
#include "psd/layers/block_header.h"
#include "psd/layers/layer_info.h"
#include "psd/layers/plain_blocks.h"

namespace zud {

// `containerCode` is the walker's code for a count too small for the length
// field; the length itself is checked by the layer info, with this block's code.
int64_t AnalyzeLayerDataBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key, uint32_t* remaining,
                              uint32_t containerCode) {
  if (!LevelFits(level, 12)) return -1;
  // The layer info reads its length as wide as the block's length is.
  const int width = BlockLengthWidth(a, signature, key);
  if (!Fields(a, remaining, containerCode, kErrLayerDataBlock).need(static_cast<uint64_t>(width))) return -1;
  // Look at the length for the node's size, then stand at the length field again.
  Fields peek(a, kErrLayerDataBlock);
  uint64_t length = 0;
  if (!peek.readLength(length, width)) return -1;
  const uint32_t lengthOffset = peek.lastOffset();
  if (!a.file->SeekRelative(-width)) {
    peek.fail(kErrRead);
    return -1;
  }
  if (!EmitBlockOpening(a, level, signature, key, lengthOffset - 8, length, width)) return -1;
  return AnalyzeLayerInfo(a, level + 1, remaining, kErrLayerDataBlock);
}

}  // namespace zud
