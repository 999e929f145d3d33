// Tagged layer blocks that hold descriptors: the fill settings of fill
// layers, the object based effects, the type tool object setting, and the
// gradient settings, whose fixed structure is guarded like a descriptor.
// Each gets the block's data as a cursor, parses its descriptors under a
// guard (a descriptor that cannot be read becomes one field with a note and
// the block still succeeds), and returns true with the file after the block,
// or false.
#pragma once
#include <cstdint>

#include "input/fields.h"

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
bool AnalyzeDescriptorFillBlock(Fields& data, const char* label);
// "lfx2": two versions and a descriptor.
bool AnalyzeObjectEffectsBlock(Fields& data, const char* label);
// "TySh": a transform, the text descriptor, the warp descriptor and the warp rectangle.
bool AnalyzeTypeToolObjectBlock(Fields& data, const char* label);
// "grdm": a name and color stops, each with its transparency stops.
bool AnalyzeGradientBlock(Fields& data, const char* label);

}  // namespace zud
