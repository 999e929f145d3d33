#include "psd/layers/tagged_blocks.h"

#include "input/fields.h"
#include "input/shared_fields.h"
#include "plugin/error_codes.h"
#include "plugin/last_error.h"
#include "psd/layers/block_dispatch.h"
#include "psd/layers/block_header.h"
#include "psd/layers/layer_key_table.h"

namespace zud {

namespace {
// A signature or key; a short read sets `shortCode`, a read error code 3.
bool ReadKey(PsdAnalyzer& a, uint32_t shortCode, uint32_t& key) { return Fields(a, shortCode).read(key); }

bool StepBackTo(PsdAnalyzer& a, int64_t position) {
  if (a.file->SeekTo(position)) return true;
  SetPsdError(kErrRead);
  return false;
}

bool ShowRest(PsdAnalyzer& a, uint32_t size) { return AnalyzeUnknownData(a, "Unkown data", size) >= 0; }
}  // namespace

// Inside a layer record the count is the record's extra data and stays exact:
// a few bytes too few for a block fail with the caller's code, and a signature
// other than "8BIM" ends the walk so that the record shows the rest itself.
int64_t AnalyzeRecordLayerBlocks(PsdAnalyzer& a, int level, uint32_t* remaining, uint32_t containerCode) {
  if (!LevelFits(level, 13)) return -1;
  int64_t consumed = 0;
  while (*remaining != 0) {
    if (*remaining < 8) {
      SetPsdError(containerCode);
      return -1;
    }
    const int64_t start = a.file->Tell();
    uint32_t signature = 0;
    uint32_t key = 0;
    if (!ReadKey(a, kErrAdjustmentBlock, signature)) return -1;
    if (signature != kSignature8BIM) return StepBackTo(a, start) ? consumed : -1;
    if (!ReadKey(a, kErrAdjustmentBlock, key)) return -1;
    *remaining -= 8;
    consumed += 8;
    const int64_t block = AnalyzeLayerBlock(a, level, signature, key, remaining, BlockPlace::LayerRecord);
    if (block < 0) return -1;
    consumed += block;
  }
  return consumed;
}

// After the global layer mask info the walker keeps its own count: bytes that
// do not form a block are shown as one field, and the walk succeeds.
int64_t AnalyzeSectionLayerBlocks(PsdAnalyzer& a, int level, uint32_t count) {
  if (!LevelFits(level, 13)) return -1;
  uint32_t remaining = count;
  while (remaining != 0) {
    if (remaining < 8) return ShowRest(a, remaining) ? count : -1;
    const int64_t start = a.file->Tell();
    uint32_t signature = 0;
    uint32_t key = 0;
    if (!ReadKey(a, kErrSectionBlocks, signature)) return -1;
    if (signature != kSignature8BIM) return StepBackTo(a, start) && ShowRest(a, remaining) ? count : -1;
    if (!ReadKey(a, kErrSectionBlocks, key)) return -1;
    remaining -= 8;
    if (AnalyzeLayerBlock(a, level, signature, key, &remaining, BlockPlace::AfterGlobalMask) < 0) return -1;
  }
  return count;
}

}  // namespace zud
