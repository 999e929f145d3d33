/*
 * Shows a tagged block as its header and one undivided data field; both entry points share one
 * helper and differ only in the short-read code they hand it.
 */
#include "psd/layers/undissected_blocks.h"

#include "input/shared_fields.h"
#include "psd/layers/block_header.h"

namespace zud {

namespace {
int64_t AnalyzeBlockAsData(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key, uint32_t* remaining,
                           uint32_t shortCode, uint32_t containerCode) {
  // Tested before the header, so a level that does not fit ends the call with no node begun.
  if (!LevelFits(level, 13)) return -1;
  uint32_t length = 0;
  const int width = AnalyzeBlockHeader(a, level, signature, key, &length, remaining, shortCode, containerCode);
  if (width < 0) return -1;
  if (AnalyzeUnknownData(a, "Data", length) < 0) return -1;
  // Widened before the addition, so a length near 4 GiB cannot wrap or look like the -1 of a
  // failure; length 10 with width 4 gives 14.
  return static_cast<int64_t>(length) + width;
}
}  // namespace

// Adjustment layers are not dissected; the node carries the adjustment's name.
int64_t AnalyzeAdjustmentBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                               uint32_t* remaining, uint32_t containerCode) {
  return AnalyzeBlockAsData(a, level, signature, key, remaining, kErrAdjustmentBlock, containerCode);
}

int64_t AnalyzeUnknownBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key, uint32_t* remaining,
                            uint32_t containerCode) {
  return AnalyzeBlockAsData(a, level, signature, key, remaining, kErrUnknownBlock, containerCode);
}

}  // namespace zud
