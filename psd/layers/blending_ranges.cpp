/*
 * Reads a length from a layer record's extra data, takes that many bytes from it, and reads them
 * through a second cursor as source and destination pairs. Failures go through the caller's
 * cursor, so it fails as well.
 */
#include "psd/layers/blending_ranges.h"

#include "input/fields.h"
#include "input/labels.h"
#include "psd/layers/layer_fields.h"

namespace zud {

bool AnalyzeBlendingRanges(Fields& extra) {
  if (!extra) return false;
  Fields f = extra.nested(extra.level() + 1, extra.fitCode(), kErrBlendingRanges);
  uint32_t length = 0;
  if (!f.depthFits(13) || !f.read(length)) return extra.check(false);
  if (length == 0) return true;
  if (!EmitLengthNode(f, f.level(), "Layer blending ranges data", "Length", f.lastOffset(), length) ||
      !f.deduct(length))
    return extra.check(false);

  // Reads stay inside the length: a length below 8 fails at the composite ranges.
  Fields ranges = f.nested(f.level(), length, kErrBlendingRanges, kErrBlendingRanges);
  ranges.u32("Composite gray blend source");
  ranges.u32("Composite gray blend destination");
  // Tested only after both composite reads succeeded, so the length is at least 8 and the
  // subtraction cannot wrap. A length of 24 leaves 16, two channels; 20 leaves 12 and fails.
  if (ranges && (length - 8u) % 8 != 0) ranges.fail(kErrBlendingRanges);
  if (!ranges) return extra.check(false);
  const uint32_t channels = (length - 8u) / 8;
  char label[48];
  for (uint32_t k = 1; k <= channels && ranges; ++k) {
    ranges.u32(NumberedLabel(label, "channel[", k, "] source"));
    ranges.u32(NumberedLabel(label, "channel[", k, "] destination"));
  }
  return extra.check(ranges.ok());
}

}  // namespace zud
