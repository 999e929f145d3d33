#include "psd/layers/layer_mask_section.h"

#include "input/fields.h"
#include "plugin/error_codes.h"

namespace zud {

namespace {
constexpr uint32_t kErrLayerMaskSection = 110;
}

// For now the section is passed over by its length: its node and length field,
// then the seek to its end. The layers inside are not dissected yet.
int AnalyzeLayerMaskSection(PsdAnalyzer& a, int level) {
  if (!LevelFits(level, 12)) return 0;
  Fields f(a, kErrLayerMaskSection);
  uint32_t length = 0;
  if (!f.read(length)) return 0;
  const uint32_t offset = f.lastOffset();
  if (!a.Node("Layer and mask infomation section", level, offset, length + 4u) ||
      !a.Item("Length(Length of the miscellaneous infomation section)", offset, 4, &length, kUnsigned))
    return 0;
  if (!a.file->SeekTo(static_cast<int64_t>(offset) + 4 + length)) return f.fail(kErrRead);
  return 1;
}

}  // namespace zud
