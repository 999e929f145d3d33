#include "psd/layers/block_dispatch.h"

#include "errors/last_error.h"
#include "input/fields.h"
#include "input/shared_fields.h"
#include "psd/descriptors/descriptor_blocks.h"
#include "psd/descriptors/type_codes.h"
#include "psd/layers/annotations_block.h"
#include "psd/layers/block_header.h"
#include "psd/layers/effects_block.h"
#include "psd/layers/layer_key_table.h"
#include "psd/layers/pattern_blocks.h"
#include "psd/layers/plain_blocks.h"
#include "psd/layers/type_tool_block.h"

namespace zud {

namespace {

// How a row's block is opened: by the dispatcher for an analyzer of its
// data, by the dispatcher for data shown whole, or by its own analyzer.
enum class Frame { Data, Whole, Own };

struct BlockRow {
  uint32_t key;
  Frame frame;
  BlockAnalyzer analyze;      // Frame::Data
  FramedBlockAnalyzer framed; // Frame::Own
  uint32_t code;     // the block's code: its own code, and its container code inside a layer record
  int deepest;       // the deepest level of the block's node
  uint32_t minimum;  // the least length of a block that is not empty
  const char* label; // handed to the analyzer, for the blocks that hold one labelled value
};

constexpr BlockRow Data(const char (&key)[5], BlockAnalyzer f, uint32_t code, int deepest, uint32_t minimum,
                        const char* label = nullptr) {
  return {FourChars(key), Frame::Data, f, nullptr, code, deepest, minimum, label};
}
// Adjustment layers are not dissected; the node carries the adjustment's name.
constexpr BlockRow Whole(const char (&key)[5], uint32_t code) {
  return {FourChars(key), Frame::Whole, nullptr, nullptr, code, 13, 0, nullptr};
}
constexpr BlockRow Own(const char (&key)[5], FramedBlockAnalyzer f, uint32_t code) {
  return {FourChars(key), Frame::Own, nullptr, f, code, 0, 0, nullptr};
}

// Keys whose analyzer is not written yet show their data as one field, with
// the block's code kept; each moves to its analyzer by changing its row.
const BlockRow kBlockTable[] = {
    //   key     analyzer                     code                       deepest minimum label
    Whole("levl", kErrAdjustmentBlock),
    Whole("curv", kErrAdjustmentBlock),
    Whole("brit", kErrAdjustmentBlock),
    Whole("blnc", kErrAdjustmentBlock),
    Whole("hue ", kErrAdjustmentBlock),
    Whole("hue2", kErrAdjustmentBlock),
    Whole("selc", kErrAdjustmentBlock),
    Whole("nvrt", kErrAdjustmentBlock),
    Whole("post", kErrAdjustmentBlock),
    Whole("thrs", kErrAdjustmentBlock),
    Data("lrFX", AnalyzeEffectsLayerInfo, kErrEffectsBlock, 12, 4),
    Data("tySh", AnalyzeTypeToolBlock, kErrTypeToolBlock, 11, 50),  // version and six doubles
    Data("clbl", AnalyzeByteValueBlock, kErrBlendClippingBlock, 13, 4, "Blend clipping elements"),
    Data("infx", AnalyzeByteValueBlock, kErrBlendInteriorBlock, 13, 4, "Blend interior elements"),
    Data("knko", AnalyzeByteValueBlock, kErrKnockoutBlock, 13, 4, "Knockout"),
    Data("lspf", AnalyzeLongValueBlock, kErrProtectionBlock, 13, 4, "Protection"),
    Data("lclr", AnalyzeSheetColorBlock, kErrSheetColorBlock, 12, 8),
    Data("luni", AnalyzeUnicodeNameBlock, kErrUnicodeNameBlock, 13, 0),
    Data("lyid", AnalyzeLongValueBlock, kErrLayerIdBlock, 13, 4, "Layer ID"),
    Data("lfx2", AnalyzeObjectEffectsBlock, kErrObjectEffectsBlock, kDeepestContainer, 8),
    Data("ffxi", AnalyzeLongValueBlock, kErrForeignEffectIdBlock, 13, 4, "ID"),
    Data("lnsr", AnalyzeLongValueBlock, kErrNameSourceBlock, 13, 4, "Layer name ID"),
    Data("fxrp", AnalyzeReferencePointBlock, kErrReferencePointBlock, 12, 16),
    Data("Anno", AnalyzeAnnotationsBlock, kErrAnnotationsBlock, 12, 8),  // versions and count
    Data("TySh", AnalyzeTypeToolObjectBlock, kErrTypeToolObjectBlock, kDeepestContainer, 56),
    Data("Patt", AnalyzePatternsBlock, kErrPatternsBlock, 12, 0),
    Data("lsct", AnalyzeSectionDividerBlock, kErrSectionDividerBlock, 13, 4),
    Data("brst", AnalyzeChannelRestrictionsBlock, kErrRestrictionsBlock, 13, 0),
    Data("SoCo", AnalyzeDescriptorFillBlock, kErrSolidColorFillBlock, kDeepestContainer, 4),
    Data("PtFl", AnalyzeDescriptorFillBlock, kErrPatternFillBlock, kDeepestContainer, 4),
    Data("GdFl", AnalyzeDescriptorFillBlock, kErrGradientFillBlock, kDeepestContainer, 4),
    Data("shmd", AnalyzeMetadataBlock, kErrMetadataBlock, 12, 4),
    Data("shpa", AnalyzePatternSetsBlock, kErrPatternSetsBlock, 11, 8),  // version and set count
    Data("vmsk", AnalyzeVectorMaskBlock, kErrVectorMaskBlock, 13, 8),
    Data("grdm", AnalyzeGradientBlock, kErrGradientSettingsBlock, 11, 8),
    Own("Layr", AnalyzeLayerDataBlock, kErrLayerDataBlock),
    // The layers of 16- and 32-bit documents: a layer info like "Layr", in a
    // block whose key has no name of its own.
    Own("Lr16", AnalyzeLayerDataBlock, kErrLayerDataBlock),
    Own("Lr32", AnalyzeLayerDataBlock, kErrLayerDataBlock),
};

// Keys without an analyzer show their data as one field.
constexpr BlockRow kOtherKeys = {0, Frame::Whole, nullptr, nullptr, kErrUnknownBlock, 13, 0, nullptr};

const BlockRow& RowOf(uint32_t key) {
  for (const BlockRow& row : kBlockTable)
    if (row.key == key) return row;
  return kOtherKeys;
}

}  // namespace

bool AnalyzeLayerBlock(Fields& blocks, uint32_t signature, uint32_t key, BlockPlace place) {
  if (!blocks) return false;
  // The dispatcher reads the header and an undissected block with the context's shared readers.
  PsdAnalyzer& a = blocks.analyzer();
  const int level = blocks.level() + 1;
  const BlockRow& row = RowOf(key);
  const uint32_t containerCode = place == BlockPlace::LayerRecord ? row.code : kErrSectionBlocks;
  if (row.frame == Frame::Own) {
    Fields block = blocks.nested(level, containerCode, row.code);
    return blocks.check(row.framed(block, signature, key));
  }
  if (!blocks.check(LevelFits(level, row.deepest))) return false;
  uint32_t length = 0;
  const int width = AnalyzeBlockHeader(a, level, signature, key, &length, blocks.count(), row.code, containerCode);
  if (!blocks.check(width >= 0)) return false;
  if (row.frame == Frame::Whole) return blocks.check(AnalyzeUnknownData(a, "Data", length) >= 0);
  if (length == 0) return true;
  if (length < row.minimum) {
    SetPsdError(row.code);
    return blocks.check(false);
  }
  Fields data = blocks.nested(level, length, row.code, row.code);
  return blocks.check(row.analyze(data, row.label));
}

}  // namespace zud
