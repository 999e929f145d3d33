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

// One effect record from its size field on, with `data` the block's data
// count: size + 4, or -1. `signature` is the entry's signature (not shown
// again), `effect` picks the node's name and, in the shadow and glow
// analyzers, the code.
using EffectAnalyzer = int64_t (*)(PsdAnalyzer& a, int level, uint32_t signature, uint32_t effect,
                                   uint32_t* data, uint32_t containerCode);
int64_t AnalyzeCommonStateEffect(PsdAnalyzer& a, int level, uint32_t signature, uint32_t effect,
                                 uint32_t* data, uint32_t containerCode);
int64_t AnalyzeShadowEffect(PsdAnalyzer& a, int level, uint32_t signature, uint32_t effect, uint32_t* data,
                            uint32_t containerCode);
int64_t AnalyzeGlowEffect(PsdAnalyzer& a, int level, uint32_t signature, uint32_t effect, uint32_t* data,
                          uint32_t containerCode);
int64_t AnalyzeBevelEffect(PsdAnalyzer& a, int level, uint32_t signature, uint32_t effect, uint32_t* data,
                           uint32_t containerCode);
int64_t AnalyzeOtherEffect(PsdAnalyzer& a, int level, uint32_t signature, uint32_t effect, uint32_t* data,
                           uint32_t containerCode);

}  // namespace zud
