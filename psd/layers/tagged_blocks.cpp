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

namespace {
// Pad bytes that fit before a block's signature, if one follows them; out of
// line, so that the walkers keep the common case of no pad bytes inline.
[[gnu::noinline]] bool PaddingIfABlockFollows(Fields& in, uint32_t pad, int closeLevel) {
  PsdAnalyzer& a = in.analyzer();
  const int ahead = SignatureAhead(a, pad);
  if (ahead <= 0) return in.check(ahead == 0);
  Fields f(a, in.level(), in.count(), kErrRead, kErrRead);
  if (closeLevel >= 0 && !a.LevelEnd(closeLevel)) return in.check(false);
  return in.check(f.unknown("Padding", pad));
}
}  // namespace

bool AnalyzePaddingBeforeBlock(Fields& in, uint64_t size, int closeLevel) {
  const uint32_t pad = static_cast<uint32_t>((4 - size % 4) % 4);
  if (pad == 0 || !in || in.remaining() < pad + 4) return in.ok();
  return PaddingIfABlockFollows(in, pad, closeLevel);
}

// Inside a layer record the count is the record's extra data and stays exact:
// a signature other than a block's, or fewer bytes than a block needs, end
// the walk, and the record shows the rest itself.
bool AnalyzeRecordLayerBlocks(Fields& extra) {
  if (!extra || !extra.check(LevelFits(extra.level() + 1, 13))) return false;
  PsdAnalyzer& a = extra.analyzer();
  while (extra.remaining() >= 8) {
    const int64_t start = a.file->Tell();
    uint32_t signature = 0;
    uint32_t key = 0;
    if (!extra.check(ReadKey(a, kErrAdjustmentBlock, signature))) return false;
    if (!IsBlockSignature(a, signature)) return extra.check(StepBackTo(a, start));
    if (!extra.check(ReadKey(a, kErrAdjustmentBlock, key)) || !extra.deduct(8)) return false;
    const uint32_t before = extra.remaining();
    if (!AnalyzeLayerBlock(extra, signature, key, BlockPlace::LayerRecord) ||
        !AnalyzePaddingBeforeBlock(extra, before - extra.remaining()))
      return false;
  }
  return true;
}

// After the global layer mask info the walker takes the rest of the section:
// bytes that do not form a block are shown as one field, and the walk succeeds.
bool AnalyzeSectionLayerBlocks(Fields& section) {
  if (!section || !section.check(LevelFits(section.level() + 1, 13))) return false;
  PsdAnalyzer& a = section.analyzer();
  while (section.remaining() != 0) {
    if (section.remaining() < 8) return section.unknown("Unkown data", section.remaining());
    const int64_t start = a.file->Tell();
    uint32_t signature = 0;
    uint32_t key = 0;
    if (!section.check(ReadKey(a, kErrSectionBlocks, signature))) return false;
    if (!IsBlockSignature(a, signature))
      return section.check(StepBackTo(a, start)) && section.unknown("Unkown data", section.remaining());
    if (!section.check(ReadKey(a, kErrSectionBlocks, key)) || !section.deduct(8)) return false;
    const uint32_t before = section.remaining();
    if (!AnalyzeLayerBlock(section, signature, key, BlockPlace::AfterGlobalMask) ||
        !AnalyzePaddingBeforeBlock(section, before - section.remaining()))
      return false;
  }
  return true;
}

}  // namespace zud
