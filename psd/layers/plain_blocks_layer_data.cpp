// The Layer Data block: a whole layer info inside a tagged block. Its own
// layer info shows the length, so the block has no "Length" field.
#include "errors/error_codes.h"
#include "input/fields.h"
#include "psd/layers/block_header.h"
#include "psd/layers/layer_info.h"
#include "psd/layers/plain_blocks.h"

namespace zud {

// The block's fit code is the walker's code for a count too small for the
// length field; the length itself is checked by the layer info, with this
// block's code.
bool AnalyzeLayerDataBlock(Fields& block, uint32_t signature, uint32_t key) {
  // The layer info reads its length as wide as the block's length is.
  const int width = BlockLengthWidth(block.large(), signature, key);
  if (!block.depthFits(12) || !block.need(static_cast<uint64_t>(width))) return false;
  // Look at the length for the node's size, then stand at the length field again.
  uint64_t length = 0;
  const uint32_t lengthOffset = block.position();
  if (!block.lookAhead(kErrLayerDataBlock, [&](Fields& peek) { return peek.readLength(length, width); }) ||
      !EmitBlockOpening(block, block.level(), signature, key, lengthOffset - 8, length, width))
    return false;
  Fields data = block.nested(block.level(), kErrLayerDataBlock, kErrLayerDataBlock);
  return block.check(AnalyzeLayerInfo(data));
}

}  // namespace zud
