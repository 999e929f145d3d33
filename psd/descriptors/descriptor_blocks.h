// Tagged layer blocks that hold descriptors: the fill settings of fill
// layers, the object based effects, the type tool object setting, and the
// gradient settings, whose fixed structure is guarded like a descriptor.
// Each starts at the block's length field, parses its descriptors under a
// guard (a descriptor that cannot be read becomes one field with a note and
// the block still succeeds), and returns length + 4 with the file after the
// block, or -1.
#pragma once
#include <cstdint>

#include "plugin/psd_analyzer.h"

namespace zud {

enum DescriptorBlockCode : uint32_t {
  kErrObjectEffectsBlock = 146,     // "lfx2"
  kErrTypeToolObjectBlock = 151,    // "TySh"
  kErrSolidColorFillBlock = 156,    // "SoCo"
  kErrPatternFillBlock = 157,       // "PtFl"
  kErrGradientFillBlock = 158,      // "GdFl"
  kErrGradientSettingsBlock = 162,  // "grdm"
};

// "SoCo", "PtFl", "GdFl": a version and a descriptor.
int64_t AnalyzeDescriptorFillBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                                   uint32_t* remaining, uint32_t ownCode, uint32_t containerCode);
// "lfx2": two versions and a descriptor.
int64_t AnalyzeObjectEffectsBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                                  uint32_t* remaining, uint32_t containerCode);
// "TySh": a transform, the text descriptor, the warp descriptor and the warp rectangle.
int64_t AnalyzeTypeToolObjectBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                                   uint32_t* remaining, uint32_t containerCode);
// "grdm": a name and color stops, each with its transparency stops.
int64_t AnalyzeGradientBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key, uint32_t* remaining,
                             uint32_t containerCode);

}  // namespace zud
