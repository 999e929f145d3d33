/*
 * Reads one structure with a length in front: the length comes out of the section's count, then a
 * second cursor limited to that length reads the fixed fields and shows what follows them as
 * filler.
 */
#include "psd/layers/global_layer_mask.h"

#include "input/fields.h"
#include "psd/layers/layer_colors.h"
#include "psd/layers/layer_fields.h"

namespace zud {

namespace {
// Color space, four components, opacity and kind.
constexpr uint32_t kFixedPart = 13;
}  // namespace

bool AnalyzeGlobalLayerMask(Fields& section) {
  if (!section) return false;
  Fields f = section.nested(section.level() + 1, section.fitCode(), kErrGlobalLayerMask);
  uint32_t length = 0;
  if (!f.depthFits(13) || !f.read(length) || !f.deduct(length)) return section.check(false);
  if (!EmitLengthNode(f, f.level(), "Grobal layer mask info", "Length", f.lastOffset(), length))
    return section.check(false);
  if (length == 0) return true;
  // The fixed part is 2 + 8 + 2 + 1 = 13 bytes, so a length of 12 fails here, while 0 has already
  // passed as an empty mask.
  if (length < kFixedPart) return section.check(f.fail(kErrGlobalLayerMask));

  Fields mask = f.nested(f.level(), length, kErrGlobalLayerMask, kErrGlobalLayerMask);
  mask.u16("Overlay color space");
  AnalyzeColorComponents(mask, "Color components", "Color");
  mask.u16("Opacity");
  mask.u8("Kind");
  const uint32_t left = mask.remaining();
  // A length of 16 leaves 3 filler bytes; 13 leaves none.
  if (mask && left > 0) {
    if (!mask.item("filler", mask.position(), left)) return section.check(false);
    mask.skip(left, kErrGlobalLayerMask);
  }
  return section.check(mask.ok());
}

}  // namespace zud
