#include "psd/layers/tagged_blocks.h"

#include "errors/error_codes.h"
#include "input/fields.h"
#include "input/shared_fields.h"
#include "psd/layers/block_dispatch.h"
#include "psd/layers/block_header.h"
#include "psd/layers/layer_key_table.h"

namespace zud {

namespace {
// A signature or key, read without taking it from the count; a short read
// sets `shortCode`, a read error code 3.
bool ReadKey(Fields& in, uint32_t shortCode, uint32_t& key) { return in.check(in.unbounded(shortCode).read(key)); }

// Pad bytes that fit before a block's signature, if one follows them; out of
// line, so that the walkers keep the common case of no pad bytes inline.
[[gnu::noinline]] bool PaddingIfABlockFollows(Fields& in, uint32_t pad, int closeLevel) {
  uint32_t signature = 0;
  const int ahead = in.peekU32(pad, signature);
  if (ahead < 0) return false;
  if (ahead == 0 || !IsBlockSignature(in.large(), signature)) return true;
  Fields f = in.nested(in.level(), kErrRead, kErrRead);
  if (closeLevel >= 0 && !f.endLevel(closeLevel)) return in.check(false);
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
  while (extra.remaining() >= 8) {
    const uint64_t start = extra.position64();
    uint32_t signature = 0;
    uint32_t key = 0;
    if (!ReadKey(extra, kErrAdjustmentBlock, signature)) return false;
    if (!IsBlockSignature(extra.large(), signature)) return extra.seekTo(start);
    if (!ReadKey(extra, kErrAdjustmentBlock, key) || !extra.deduct(8)) return false;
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
  while (section.remaining() != 0) {
    if (section.remaining() < 8) return section.unknown("Unkown data", section.remaining());
    const uint64_t start = section.position64();
    uint32_t signature = 0;
    uint32_t key = 0;
    if (!ReadKey(section, kErrSectionBlocks, signature)) return false;
    if (!IsBlockSignature(section.large(), signature))
      return section.seekTo(start) && section.unknown("Unkown data", section.remaining());
    if (!ReadKey(section, kErrSectionBlocks, key) || !section.deduct(8)) return false;
    const uint32_t before = section.remaining();
    if (!AnalyzeLayerBlock(section, signature, key, BlockPlace::AfterGlobalMask) ||
        !AnalyzePaddingBeforeBlock(section, before - section.remaining()))
      return false;
  }
  return true;
}

}  // namespace zud
