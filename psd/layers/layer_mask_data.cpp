#include "psd/layers/layer_mask_data.h"

#include "input/fields.h"
#include "psd/layers/layer_fields.h"

namespace zud {

namespace {

void Rectangle(Fields& f) {
  f.i32("Top");
  f.i32("Left");
  f.i32("Bottom");
  f.i32("Right");
}

}  // namespace

int64_t AnalyzeLayerMaskData(PsdAnalyzer& a, int level, uint32_t* remaining, uint32_t containerCode) {
  if (!LevelFits(level, 13)) return -1;
  Fields f(a, remaining, containerCode, kErrLayerMaskData);
  uint32_t size = 0;
  if (!f.read(size) || !f.deduct(size)) return -1;
  if (size != 0 && size != 20 && size != 36) {
    f.fail(kErrLayerMaskData);
    return -1;
  }
  if (!EmitLengthNode(a, level, "Layer mask data", "Size", f.lastOffset(), size)) return -1;
  if (size == 0) return 4;

  uint32_t left = size;
  Fields mask(a, &left, kErrLayerMaskData, kErrLayerMaskData);
  Rectangle(mask);
  mask.u8("Default color");
  NoteSetBits(mask, mask.u8("Flags"),
              {"position relative to layer", "layer mask disabled", "invert layer mask when blending"});
  if (size == 20) {
    mask.u16("Padding");
  } else {
    mask.u8("Real Flags");
    mask.u8("Real user mask background");
    Rectangle(mask);
  }
  return mask ? size + 4 : -1;
}

}  // namespace zud
