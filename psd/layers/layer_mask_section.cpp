#include "psd/layers/layer_mask_section.h"

#include "input/fields.h"
#include "plugin/error_codes.h"
#include "psd/layers/global_layer_mask.h"
#include "psd/layers/layer_fields.h"
#include "psd/layers/layer_info.h"
#include "psd/layers/tagged_blocks.h"

namespace zud {

namespace {

// The layer info, the global layer mask info and the tagged blocks, each
// present while bytes of the section remain.
bool AnalyzeSectionContents(PsdAnalyzer& a, int level, uint32_t remaining) {
  if (AnalyzeLayerInfo(a, level, &remaining, kErrLayerMaskSection) < 0) return false;
  if (remaining > 0 && AnalyzeGlobalLayerMask(a, level, &remaining, kErrLayerMaskSection) < 0) return false;
  if (remaining == 0) return true;
  return a.LevelEnd(level) && AnalyzeSectionLayerBlocks(a, level, remaining) >= 0;
}

}  // namespace

int AnalyzeLayerMaskSection(PsdAnalyzer& a, int level) {
  if (!LevelFits(level, 12)) return 0;
  Fields f(a, kErrLayerMaskSection);
  uint32_t length = 0;
  if (!f.read(length)) return 0;
  const uint32_t offset = f.lastOffset();
  if (!EmitLengthNode(a, level, "Layer and mask infomation section",
                      "Length(Length of the miscellaneous infomation section)", offset, length))
    return 0;
  if (length > 0 && !AnalyzeSectionContents(a, level + 1, length)) return 0;
  // Bytes that no part covered are passed over.
  if (!a.file->SeekTo(static_cast<int64_t>(offset) + 4 + length)) return f.fail(kErrRead);
  return 1;
}

}  // namespace zud
