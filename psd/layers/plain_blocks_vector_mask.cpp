// The vector mask: version, flags and path records that are shown whole.

#include "input/fields.h"
#include "input/labels.h"
#include "psd/layers/layer_fields.h"
#include "psd/layers/plain_blocks.h"

namespace zud {

namespace {
constexpr uint32_t kPathRecordSize = 26;
// More path records than this are shown as one field.
constexpr uint32_t kMostPathRecordsShown = 256;
}  // namespace

bool AnalyzeVectorMaskBlock(Fields& f, const char*) {
  f.text(f.u32("Version") == 3 ? "For Photoshop 6.0" : nullptr);
  NoteSetBits(f, f.u32("Flags"), {"invert", "not link", "disable"});
  if (f.remaining() / kPathRecordSize > kMostPathRecordsShown) {
    f.unknown("Paths", f.remaining());
  } else {
    char label[32];
    for (uint32_t k = 1; f && f.remaining() >= kPathRecordSize; ++k) {
      f.unknown(NumberedLabel(label, "Path[", k), kPathRecordSize);
    }
    f.unknown("Unkown data", f.remaining());
  }
  return f.ok();
}

}  // namespace zud
