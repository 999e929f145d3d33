// The vector mask: version, flags and path records that are shown whole.

#include "input/fields.h"
#include "input/labels.h"
#include "psd/layers/block_header.h"
#include "psd/layers/layer_fields.h"
#include "psd/layers/plain_blocks.h"

namespace zud {

namespace {
constexpr uint32_t kPathRecordSize = 26;
// More path records than this are shown as one field.
constexpr uint32_t kMostPathRecordsShown = 256;
}  // namespace

int64_t AnalyzeVectorMaskBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                               uint32_t* remaining, uint32_t containerCode) {
  uint32_t length = 0;
  if (!OpenFixedBlock(a, level, 13, signature, key, remaining, kErrVectorMaskBlock, containerCode, 8, &length))
    return -1;
  if (length == 0) return 4;
  uint32_t left = length;
  Fields f(a, &left, kErrVectorMaskBlock, kErrVectorMaskBlock);
  f.text(f.u32("Version") == 3 ? "For Photoshop 6.0" : nullptr);
  NoteSetBits(f, f.u32("Flags"), {"invert", "not link", "disable"});
  if (left / kPathRecordSize > kMostPathRecordsShown) {
    f.unknown("Paths", left);
  } else {
    char label[32];
    for (uint32_t k = 1; f && left >= kPathRecordSize; ++k) {
      f.unknown(NumberedLabel(label, "Path[", k), kPathRecordSize);
    }
    f.unknown("Unkown data", left);
  }
  return f ? BlockResult(length) : -1;
}

}  // namespace zud
