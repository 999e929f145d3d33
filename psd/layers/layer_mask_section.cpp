#include "psd/layers/layer_mask_section.h"

#include "errors/error_codes.h"
#include "input/fields.h"
#include "input/shared_fields.h"
#include "psd/layers/global_layer_mask.h"
#include "psd/layers/layer_fields.h"
#include "psd/layers/layer_info.h"
#include "psd/layers/tagged_blocks.h"

namespace zud {

namespace {

// The layer info, the global layer mask info and the tagged blocks, each
// present while bytes of the section remain. Some writers pad the layer info
// to a multiple of 4 and leave the global layer mask info out, so that a
// block's signature follows the pad bytes; others leave fewer bytes than its
// length needs, which are shown as they are.
bool AnalyzeSectionContents(PsdAnalyzer& a, int level, uint32_t remaining) {
  const int64_t layerInfo = AnalyzeLayerInfo(a, level, &remaining, kErrLayerMaskSection);
  if (layerInfo < 0) return false;
  const int64_t pad = AnalyzePaddingBeforeBlock(a, static_cast<uint64_t>(layerInfo), &remaining, level);
  if (pad < 0) return false;
  if (pad == 0 && remaining > 0 && remaining < 4)
    return a.LevelEnd(level) && AnalyzeUnknownData(a, "Unkown data", remaining) >= 0;
  if (pad == 0 && remaining > 0 && AnalyzeGlobalLayerMask(a, level, &remaining, kErrLayerMaskSection) < 0)
    return false;
  if (remaining == 0) return true;
  // After padding the level end has been emitted.
  return (pad > 0 || a.LevelEnd(level)) && AnalyzeSectionLayerBlocks(a, level, remaining) >= 0;
}

}  // namespace

int AnalyzeLayerMaskSection(PsdAnalyzer& a, int level) {
  if (!LevelFits(level, 12)) return 0;
  Fields f(a, kErrLayerMaskSection);
  const int width = a.LengthWidth();
  uint64_t length = 0;
  if (!f.readLength(length, width)) return 0;
  const uint32_t offset = f.lastOffset();
  if (!EmitLengthNode(a, level, "Layer and mask infomation section",
                      "Length(Length of the miscellaneous infomation section)", offset, length, width))
    return 0;
  // An 8-byte length must not claim more than the file holds: the section's
  // count is a 32-bit one, as every count inside a file below 4 GiB.
  if (a.Large() && length > a.LeftInFile()) return f.fail(kErrLayerMaskSection);
  if (length > 0 && !AnalyzeSectionContents(a, level + 1, static_cast<uint32_t>(length))) return 0;
  // Bytes that no part covered are passed over.
  if (!a.file->SeekTo(static_cast<int64_t>(offset) + width + static_cast<int64_t>(length))) return f.fail(kErrRead);
  return 1;
}

}  // namespace zud
