// Blocks of layer settings: section divider, channel restrictions, sheet color
// and reference point.

#include "input/fields.h"
#include "input/labels.h"
#include "output/records.h"
#include "psd/layers/block_header.h"
#include "psd/layers/layer_colors.h"
#include "psd/layers/plain_blocks.h"

namespace zud {

namespace {
const char* DividerTypeName(uint32_t type) {
  switch (type) {
    case 0: return "any other type of layer";
    case 1: return "open \"folder\"";
    case 2: return "closed \"folder\"";
    case 3: return "bounding section divider";
    default: return nullptr;
  }
}

// Bytes a block's length covers past its fields: a level end below the block, then "Unkown".
void ShowRestAfterLevelEnd(Fields& f, int level, uint32_t left) {
  if (!f || left == 0) return;
  if (!f.analyzer().LevelEnd(level + 1)) f.check(false);
  f.unknown("Unkown", left);
}
}  // namespace

int64_t AnalyzeSectionDividerBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                                   uint32_t* remaining, uint32_t containerCode) {
  uint32_t length = 0;
  if (!OpenFixedBlock(a, level, 13, signature, key, remaining, kErrSectionDividerBlock, containerCode, 4, &length))
    return -1;
  if (length == 0) return 4;
  uint32_t left = length;
  Fields f(a, &left, kErrSectionDividerBlock, kErrSectionDividerBlock);
  f.text(DividerTypeName(f.u32("Type")));
  if (f && left > 0) {
    f.need(8);
    const uint32_t dividerSignature = f.u32("Signature");
    f.check(!f || EmitKeyText(a, dividerSignature));
    const uint32_t blendKey = f.u32("Key(Blend key option)");
    f.check(!f || EmitKeyText(a, blendKey));
    f.unknown("Unkown data", left);
  }
  return f ? BlockResult(length) : -1;
}

int64_t AnalyzeChannelRestrictionsBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                                        uint32_t* remaining, uint32_t containerCode) {
  uint32_t length = 0;
  if (!OpenFixedBlock(a, level, 13, signature, key, remaining, kErrRestrictionsBlock, containerCode, 0, &length))
    return -1;
  uint32_t left = length;
  Fields f(a, &left, kErrRestrictionsBlock, kErrRestrictionsBlock);
  char label[48];
  for (uint32_t k = 1; f && left >= 4; ++k) {
    f.u32(NumberedLabel(label, "Restricted channel number[", k, "}"));
  }
  f.unknown("Unkown data", left);
  return f ? BlockResult(length) : -1;
}

int64_t AnalyzeSheetColorBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                               uint32_t* remaining, uint32_t containerCode) {
  uint32_t length = 0;
  if (!OpenFixedBlock(a, level, 12, signature, key, remaining, kErrSheetColorBlock, containerCode, 8, &length))
    return -1;
  if (length == 0) return 4;
  uint32_t left = length;
  Fields f(a, &left, kErrSheetColorBlock, kErrSheetColorBlock);
  f.check(AnalyzeColorComponents(a, "Color", "Color", kErrSheetColorBlock) >= 0);
  f.deduct(8);
  ShowRestAfterLevelEnd(f, level, left);
  return f ? BlockResult(length) : -1;
}

int64_t AnalyzeReferencePointBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                                   uint32_t* remaining, uint32_t containerCode) {
  uint32_t length = 0;
  if (!OpenFixedBlock(a, level, 12, signature, key, remaining, kErrReferencePointBlock, containerCode, 16,
                      &length))
    return -1;
  if (length == 0) return 4;
  uint32_t left = length;
  Fields f(a, &left, kErrReferencePointBlock, kErrReferencePointBlock);
  double horizontal = 0;
  double vertical = 0;
  f.read(horizontal);
  const uint32_t offset = f.lastOffset();
  f.read(vertical);
  // One field "Point" carrying the two coordinates as two values.
  f.check(!f || (a.Item("Point", offset, 16) && EmitValue(a.stream, 8, &horizontal, kDouble) >= 0 &&
                 EmitValue(a.stream, 8, &vertical, kDouble) >= 0));
  ShowRestAfterLevelEnd(f, level, left);
  return f ? BlockResult(length) : -1;
}

}  // namespace zud
