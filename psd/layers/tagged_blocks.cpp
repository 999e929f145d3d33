#include "psd/layers/tagged_blocks.h"

#include "errors/error_codes.h"
#include "errors/last_error.h"
#include "input/fields.h"
#include "input/shared_fields.h"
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

// Whether a block's signature stands `skip` bytes ahead; the file stays where
// it is. -1 on a read error (code 3) or a failed seek (code 5).
int SignatureAhead(PsdAnalyzer& a, uint32_t skip) {
  const int64_t start = a.file->Tell();
  uint32_t signature = 0;
  int n = 0;
  if (a.file->SeekRelative(skip)) n = Readers().readU32(*a.file, &signature);
  if (n < 0) {
    SetPsdError(kErrStream);
    return -1;
  }
  if (!StepBackTo(a, start)) return -1;
  return n == 4 && IsBlockSignature(a, signature) ? 1 : 0;
}
}  // namespace

int64_t AnalyzePaddingBeforeBlock(PsdAnalyzer& a, uint64_t size, uint32_t* remaining, int closeLevel) {
  const uint32_t pad = static_cast<uint32_t>((4 - size % 4) % 4);
  if (pad == 0 || *remaining < pad + 4) return 0;
  const int ahead = SignatureAhead(a, pad);
  if (ahead <= 0) return ahead;
  Fields f(a, remaining, kErrRead, kErrRead);
  if (closeLevel >= 0 && !a.LevelEnd(closeLevel)) return -1;
  return f.unknown("Padding", pad) ? pad : -1;
}

// Inside a layer record the count is the record's extra data and stays exact:
// a signature other than a block's, or fewer bytes than a block needs, end
// the walk, and the record shows the rest itself.
int64_t AnalyzeRecordLayerBlocks(PsdAnalyzer& a, int level, uint32_t* remaining, uint32_t /*containerCode*/) {
  if (!LevelFits(level, 13)) return -1;
  int64_t consumed = 0;
  while (*remaining >= 8) {
    const int64_t start = a.file->Tell();
    uint32_t signature = 0;
    uint32_t key = 0;
    if (!ReadKey(a, kErrAdjustmentBlock, signature)) return -1;
    if (!IsBlockSignature(a, signature)) return StepBackTo(a, start) ? consumed : -1;
    if (!ReadKey(a, kErrAdjustmentBlock, key)) return -1;
    *remaining -= 8;
    consumed += 8;
    const int64_t block = AnalyzeLayerBlock(a, level, signature, key, remaining, BlockPlace::LayerRecord);
    if (block < 0) return -1;
    consumed += block;
    const int64_t pad = AnalyzePaddingBeforeBlock(a, static_cast<uint64_t>(block), remaining);
    if (pad < 0) return -1;
    consumed += pad;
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
    if (!IsBlockSignature(a, signature)) return StepBackTo(a, start) && ShowRest(a, remaining) ? count : -1;
    if (!ReadKey(a, kErrSectionBlocks, key)) return -1;
    remaining -= 8;
    const int64_t block = AnalyzeLayerBlock(a, level, signature, key, &remaining, BlockPlace::AfterGlobalMask);
    if (block < 0 || AnalyzePaddingBeforeBlock(a, static_cast<uint64_t>(block), &remaining) < 0)
      return -1;
  }
  return count;
}

}  // namespace zud
