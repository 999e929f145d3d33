#include "psd/layers/blending_ranges.h"

#include "input/fields.h"
#include "input/labels.h"
#include "psd/layers/layer_fields.h"

namespace zud {

int64_t AnalyzeBlendingRanges(PsdAnalyzer& a, int level, uint32_t* remaining, uint32_t containerCode) {
  if (!LevelFits(level, 13)) return -1;
  Fields f(a, remaining, containerCode, kErrBlendingRanges);
  uint32_t length = 0;
  if (!f.read(length)) return -1;
  if (length == 0) return 4;
  if (!EmitLengthNode(a, level, "Layer blending ranges data", "Length", f.lastOffset(), length) ||
      !f.deduct(length))
    return -1;

  // Reads stay inside the length: a length below 8 fails at the composite ranges.
  uint32_t left = length;
  Fields ranges(a, &left, kErrBlendingRanges, kErrBlendingRanges);
  ranges.u32("Composite gray blend source");
  ranges.u32("Composite gray blend destination");
  if (!ranges) return -1;
  if ((length - 8u) % 8 != 0) {
    ranges.fail(kErrBlendingRanges);
    return -1;
  }
  const uint32_t channels = (length - 8u) / 8;
  char label[48];
  for (uint32_t k = 1; k <= channels && ranges; ++k) {
    ranges.u32(NumberedLabel(label, "channel[", k, "] source"));
    ranges.u32(NumberedLabel(label, "channel[", k, "] destination"));
  }
  return ranges ? static_cast<int64_t>(length) + 4 : -1;
}

}  // namespace zud
