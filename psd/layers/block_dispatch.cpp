#include "psd/layers/block_dispatch.h"

#include "psd/descriptors/descriptor_blocks.h"
#include "psd/layers/annotations_block.h"
#include "psd/layers/block_header.h"
#include "psd/layers/effects_block.h"
#include "psd/layers/layer_key_table.h"
#include "psd/layers/pattern_blocks.h"
#include "psd/layers/plain_blocks.h"
#include "psd/layers/type_tool_block.h"
#include "psd/layers/undissected_blocks.h"

namespace zud {

namespace {

enum class Shape { Plain, Coded, Labelled };

struct BlockRow {
  uint32_t key;
  Shape shape;
  PlainBlockAnalyzer plain;
  CodedBlockAnalyzer coded;
  LabelledBlockAnalyzer labelled;
  const char* label;
  uint32_t code;  // the block's code: its own code, and its container code inside a layer record
};

constexpr BlockRow Plain(const char (&key)[5], PlainBlockAnalyzer f, uint32_t code) {
  return {LayerKey(key), Shape::Plain, f, nullptr, nullptr, nullptr, code};
}
constexpr BlockRow Coded(const char (&key)[5], CodedBlockAnalyzer f, uint32_t code) {
  return {LayerKey(key), Shape::Coded, nullptr, f, nullptr, nullptr, code};
}
constexpr BlockRow Labelled(const char (&key)[5], LabelledBlockAnalyzer f, const char* label, uint32_t code) {
  return {LayerKey(key), Shape::Labelled, nullptr, nullptr, f, label, code};
}

// Keys whose analyzer is not written yet show their data as one field, with
// the block's code kept; each moves to its analyzer by changing its row.
const BlockRow kBlockTable[] = {
    Plain("levl", AnalyzeAdjustmentBlock, kErrAdjustmentBlock),
    Plain("curv", AnalyzeAdjustmentBlock, kErrAdjustmentBlock),
    Plain("brit", AnalyzeAdjustmentBlock, kErrAdjustmentBlock),
    Plain("blnc", AnalyzeAdjustmentBlock, kErrAdjustmentBlock),
    Plain("hue ", AnalyzeAdjustmentBlock, kErrAdjustmentBlock),
    Plain("hue2", AnalyzeAdjustmentBlock, kErrAdjustmentBlock),
    Plain("selc", AnalyzeAdjustmentBlock, kErrAdjustmentBlock),
    Plain("nvrt", AnalyzeAdjustmentBlock, kErrAdjustmentBlock),
    Plain("post", AnalyzeAdjustmentBlock, kErrAdjustmentBlock),
    Plain("thrs", AnalyzeAdjustmentBlock, kErrAdjustmentBlock),
    Plain("lrFX", AnalyzeEffectsLayerInfo, kErrEffectsBlock),
    Plain("tySh", AnalyzeTypeToolBlock, kErrTypeToolBlock),
    Labelled("clbl", AnalyzeByteValueBlock, "Blend clipping elements", kErrBlendClippingBlock),
    Labelled("infx", AnalyzeByteValueBlock, "Blend interior elements", kErrBlendInteriorBlock),
    Labelled("knko", AnalyzeByteValueBlock, "Knockout", kErrKnockoutBlock),
    Labelled("lspf", AnalyzeLongValueBlock, "Protection", kErrProtectionBlock),
    Plain("lclr", AnalyzeSheetColorBlock, kErrSheetColorBlock),
    Plain("luni", AnalyzeUnicodeNameBlock, kErrUnicodeNameBlock),
    Labelled("lyid", AnalyzeLongValueBlock, "Layer ID", kErrLayerIdBlock),
    Plain("lfx2", AnalyzeObjectEffectsBlock, kErrObjectEffectsBlock),
    Labelled("ffxi", AnalyzeLongValueBlock, "ID", kErrForeignEffectIdBlock),
    Labelled("lnsr", AnalyzeLongValueBlock, "Layer name ID", kErrNameSourceBlock),
    Plain("fxrp", AnalyzeReferencePointBlock, kErrReferencePointBlock),
    Plain("Anno", AnalyzeAnnotationsBlock, kErrAnnotationsBlock),
    Plain("TySh", AnalyzeTypeToolObjectBlock, kErrTypeToolObjectBlock),
    Plain("Patt", AnalyzePatternsBlock, kErrPatternsBlock),
    Plain("lsct", AnalyzeSectionDividerBlock, kErrSectionDividerBlock),
    Plain("brst", AnalyzeChannelRestrictionsBlock, kErrRestrictionsBlock),
    Coded("SoCo", AnalyzeDescriptorFillBlock, kErrSolidColorFillBlock),
    Coded("PtFl", AnalyzeDescriptorFillBlock, kErrPatternFillBlock),
    Coded("GdFl", AnalyzeDescriptorFillBlock, kErrGradientFillBlock),
    Plain("shmd", AnalyzeMetadataBlock, kErrMetadataBlock),
    Plain("shpa", AnalyzePatternSetsBlock, kErrPatternSetsBlock),
    Plain("vmsk", AnalyzeVectorMaskBlock, kErrVectorMaskBlock),
    Plain("grdm", AnalyzeGradientBlock, kErrGradientSettingsBlock),
    Plain("Layr", AnalyzeLayerDataBlock, kErrLayerDataBlock),
    // The layers of 16- and 32-bit documents: a layer info like "Layr", in a
    // block whose key has no name of its own.
    Plain("Lr16", AnalyzeLayerDataBlock, kErrLayerDataBlock),
    Plain("Lr32", AnalyzeLayerDataBlock, kErrLayerDataBlock),
};

const BlockRow kOtherKeys = {0, Shape::Plain, AnalyzeUnknownBlock, nullptr, nullptr, nullptr, kErrUnknownBlock};

const BlockRow& RowOf(uint32_t key) {
  for (const BlockRow& row : kBlockTable)
    if (row.key == key) return row;
  return kOtherKeys;
}

}  // namespace

int64_t AnalyzeLayerBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key, uint32_t* remaining,
                          BlockPlace place) {
  const BlockRow& row = RowOf(key);
  const uint32_t containerCode = place == BlockPlace::LayerRecord ? row.code : kErrSectionBlocks;
  switch (row.shape) {
    case Shape::Plain: return row.plain(a, level, signature, key, remaining, containerCode);
    case Shape::Coded: return row.coded(a, level, signature, key, remaining, row.code, containerCode);
    case Shape::Labelled:
      return row.labelled(a, level, signature, key, row.label, remaining, row.code, containerCode);
  }
  return -1;
}

}  // namespace zud
