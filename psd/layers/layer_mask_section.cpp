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
bool AnalyzeSectionContents(Fields& section) {
  const uint32_t whole = section.remaining();
  if (!AnalyzeLayerInfo(section)) return false;
  const uint32_t afterLayerInfo = section.remaining();
  if (!AnalyzePaddingBeforeBlock(section, whole - afterLayerInfo, section.level() + 1)) return false;
  // After padding the level end has been emitted.
  const bool padded = section.remaining() != afterLayerInfo;
  const uint32_t remaining = section.remaining();
  if (!padded && remaining > 0 && remaining < 4)
    return section.closeLevel() && section.unknown("Unkown data", remaining);
  if (!padded && remaining > 0 && !AnalyzeGlobalLayerMask(section)) return false;
  if (section.remaining() == 0) return true;
  return (padded || section.closeLevel()) && AnalyzeSectionLayerBlocks(section);
}

}  // namespace

bool AnalyzeLayerMaskSection(PsdAnalyzer& a, int level) {
  if (!LevelFits(level, 12)) return false;
  Fields f(a, kErrLayerMaskSection);
  const int width = a.LengthWidth();
  uint64_t length = 0;
  if (!f.readLength(length, width)) return false;
  const uint32_t offset = f.lastOffset();
  if (!EmitLengthNode(a, level, "Layer and mask infomation section",
                      "Length(Length of the miscellaneous infomation section)", offset, length, width))
    return false;
  // An 8-byte length must not claim more than the file holds: the section's
  // count is a 32-bit one, as every count inside a file below 4 GiB.
  if (a.Large() && length > a.LeftInFile()) return f.fail(kErrLayerMaskSection);
  if (length > 0) {
    Fields section(a, level, static_cast<uint32_t>(length), kErrLayerMaskSection, kErrLayerMaskSection);
    if (!AnalyzeSectionContents(section)) return false;
  }
  // Bytes that no part covered are passed over.
  if (!a.file->SeekTo(static_cast<int64_t>(offset) + width + static_cast<int64_t>(length))) return f.fail(kErrRead);
  return true;
}

}  // namespace zud
