// The opening every tagged layer block shares, and the shape of a block's
// analyzer.
//
// A block is "8BIM", a four-character key, a u32 length and that many bytes of
// data. The walker has read the signature and the key; the block dispatcher
// starts at the length field with the walker's cursor (its count already
// reduced by the 8 bytes of signature and key), deducts the length field and
// the data from it, hands the data to the key's analyzer and on success
// leaves the file right after the data.
#pragma once
#include <cstdint>

#include "input/psd_analyzer.h"

namespace zud {

// Codes of the walkers and of the blocks without an analyzer of their own.
constexpr uint32_t kErrAdjustmentBlock = 127;  // also: signature or key cut short in a layer record
constexpr uint32_t kErrUnknownBlock = 138;
constexpr uint32_t kErrSectionBlocks = 153;    // everything after the global layer mask info

class Fields;

// The analyzer of a tagged block's data. The block dispatcher opens the block
// (the node, "Signature", "Key" and "Length", the depth and the minimum length
// of the key's row) and hands over the data as a cursor: level of the block's
// node, count = the length, both codes the block's own. `label` is the row's
// label of the block's value (null for most). True when the data was read,
// false after a failure whose code is set.
using BlockAnalyzer = bool (*)(Fields& data, const char* label);

// An analyzer that opens its own frame (the layer info of "Layr" reads the
// length again). `block` is at the level of the block's node and shares the
// walker's count, which the block's bytes are taken from; its fit code is the
// walker's code for a block that does not fit, its short code the block's.
// True when the block was read, false after a failure whose code is set.
using FramedBlockAnalyzer = bool (*)(Fields& block, uint32_t signature, uint32_t key);

// The width of a block's length field: 8 bytes in a large document for the
// keys that carry long data there (layers, masks, linked files, filter
// effects, ...) and for the signature "8B64", else 4.
int BlockLengthWidth(bool large, uint32_t signature, uint32_t key);

// "8BIM", and in a large document also "8B64": the signatures of a tagged block.
bool IsBlockSignature(bool large, uint32_t signature);

// Reads the length (BlockLengthWidth bytes), emits the block's node (named
// from the key table; offset of the signature, size length + 8 + the width)
// with the fields "Signature", "Key" and "Length", checks the length against
// `remaining` (containerCode) and deducts the width + length. A short read of
// the length sets `shortCode`. Returns the width (4 or 8) or -1.
int AnalyzeBlockHeader(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key, uint32_t* length,
                       uint32_t* remaining, uint32_t shortCode, uint32_t containerCode);

// The node and the "Signature" and "Key" fields of a block whose signature
// starts at `offset` and whose length field is `width` bytes; false when the
// stream refused a record.
bool EmitBlockOpening(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key, uint32_t offset,
                      uint64_t length, int width = 4);
bool EmitBlockOpening(Fields& f, int level, uint32_t signature, uint32_t key, uint32_t offset, uint64_t length,
                      int width = 4);

}  // namespace zud
