// The effects layer info ("lrFX"): a version, a count and effect records in
// the older fixed layout, each with its own signature, size and code.
#pragma once
#include <cstdint>

#include "input/fields.h"
#include "input/psd_analyzer.h"

namespace zud {

enum EffectsCode : uint32_t {
  kErrEffectsBlock = 128,  // the block, an entry's header, an effect's size field
  kErrCommonStateEffect = 129,
  kErrDropShadowEffect = 130,
  kErrInnerShadowEffect = 131,
  kErrOuterGlowEffect = 132,
  kErrInnerGlowEffect = 133,
  kErrBevelEffect = 134,
  kErrOtherEffect = 136,  // an effect signature without an analyzer
};

// A tagged block's data (see BlockAnalyzer).
bool AnalyzeEffectsLayerInfo(Fields& data, const char* label);

// The analyzer of an effect record's bytes after its size field. The effects
// block opens the record (its node and "Size", the least size of the
// effect's row) and hands over its bytes as a cursor: level of the effect's
// node, count = the size, both codes the effect's own (for the shadows and
// glows the code tells the inner effect from the outer). Bytes it leaves are
// shown after it. True when the record was read, false after a failure whose
// code is set.
using EffectAnalyzer = bool (*)(Fields& record);
bool AnalyzeCommonStateEffect(Fields& record);
bool AnalyzeShadowEffect(Fields& record);
bool AnalyzeGlowEffect(Fields& record);
bool AnalyzeBevelEffect(Fields& record);
bool AnalyzeOtherEffect(Fields& record);

}  // namespace zud
