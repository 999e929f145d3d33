#include "psd/layers/global_layer_mask.h"

#include "input/fields.h"
#include "psd/layers/layer_colors.h"
#include "psd/layers/layer_fields.h"

namespace zud {

namespace {
// Color space, four components, opacity and kind.
constexpr uint32_t kFixedPart = 13;
constexpr uint32_t kColorSize = 8;
}  // namespace

int64_t AnalyzeGlobalLayerMask(PsdAnalyzer& a, int level, uint32_t* remaining, uint32_t containerCode) {
  if (!LevelFits(level, 13)) return -1;
  Fields f(a, remaining, containerCode, kErrGlobalLayerMask);
  uint32_t length = 0;
  if (!f.read(length) || !f.deduct(length)) return -1;
  if (!EmitLengthNode(a, level, "Grobal layer mask info", "Length", f.lastOffset(), length)) return -1;
  if (length == 0) return 4;
  if (length < kFixedPart) {
    f.fail(kErrGlobalLayerMask);
    return -1;
  }

  uint32_t left = length;
  Fields mask(a, &left, kErrGlobalLayerMask, kErrGlobalLayerMask);
  mask.u16("Overlay color space");
  if (mask.need(kColorSize) &&
      mask.check(AnalyzeColorComponents(a, "Color components", "Color", kErrGlobalLayerMask) >= 0))
    mask.deduct(kColorSize);
  mask.u16("Opacity");
  mask.u8("Kind");
  if (!mask) return -1;
  if (left > 0) {
    if (!a.Item("filler", a.Position(), left)) return -1;
    if (!a.file->SeekRelative(left)) {
      mask.fail(kErrGlobalLayerMask);
      return -1;
    }
  }
  return static_cast<int64_t>(length) + 4;
}

}  // namespace zud
