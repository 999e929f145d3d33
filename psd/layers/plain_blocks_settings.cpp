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
void ShowRestAfterLevelEnd(Fields& f) {
  if (!f || f.remaining() == 0) return;
  f.closeLevel();
  f.unknown("Unkown", f.remaining());
}

}  // namespace

bool AnalyzeSectionDividerBlock(Fields& f, const char*) {
  f.text(DividerTypeName(f.u32("Type")));
  if (f && f.remaining() > 0) {
    f.need(8);
    const uint32_t dividerSignature = f.u32("Signature");
    f.keyText(dividerSignature);
    const uint32_t blendKey = f.u32("Key(Blend key option)");
    f.keyText(blendKey);
    f.unknown("Unkown data", f.remaining());
  }
  return f.ok();
}

bool AnalyzeChannelRestrictionsBlock(Fields& f, const char*) {
  char label[48];
  for (uint32_t k = 1; f && f.remaining() >= 4; ++k) {
    f.u32(NumberedLabel(label, "Restricted channel number[", k, "}"));
  }
  return f.unknown("Unkown data", f.remaining());
}

bool AnalyzeSheetColorBlock(Fields& f, const char*) {
  AnalyzeColorComponents(f, "Color", "Color");
  ShowRestAfterLevelEnd(f);
  return f.ok();
}

bool AnalyzeReferencePointBlock(Fields& f, const char*) {
  double horizontal = 0;
  double vertical = 0;
  f.read(horizontal);
  const uint32_t offset = f.lastOffset();
  f.read(vertical);
  // One field "Point" carrying the two coordinates as two values.
  f.item("Point", offset, 16);
  f.value(&horizontal, 8, kDouble);
  f.value(&vertical, 8, kDouble);
  ShowRestAfterLevelEnd(f);
  return f.ok();
}

}  // namespace zud
