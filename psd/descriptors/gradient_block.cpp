// The gradient settings: a name and color stops, each followed by its
// transparency stops. Stop counts that ask for more than the block holds
// roll the block back like a descriptor that cannot be read.

#include "input/fields.h"
#include "input/labels.h"
#include "input/shared_fields.h"
#include "psd/descriptors/descriptor_blocks.h"
#include "psd/descriptors/descriptor_parser.h"
#include "psd/layers/block_header.h"
#include "psd/layers/layer_colors.h"

namespace zud {
namespace {

constexpr uint32_t kColorStopSize = 20;
constexpr uint32_t kTransparencyStopSize = 50;

bool Colors(Fields& f, Str label) {
  return AnalyzeColorComponents(f, label, "Color component");
}

// The 50 bytes of a transparency stop; the caller has checked that they fit.
bool TransparencyStop(Fields& f) {
  f.u32("Location");
  f.u32("Midpoint");
  f.u16("Opacity");
  f.u16("Expansion count");
  f.u16("Interpolation");
  f.text(f.u16("Length") == 32 ? "For Photoshop 6.0" : nullptr);
  f.u16("Gradient mode");
  f.u32("Random seed");
  f.u16("Show transparency");
  f.u16("Use vector color");
  f.u32("Roughness");
  f.u16("Color model");
  Colors(f, "Minimum color");
  Colors(f, "Maximum color");
  f.u16("Dummy");
  return f.ok();
}

// The 20 bytes of a color stop; its count of transparency stops, or 0 after a failure.
uint16_t ColorStop(Fields& f) {
  f.u32("Location");
  f.u32("Midpoint");
  const uint16_t mode = f.u16("Color mode");
  f.text(ColorModeName(mode));
  Colors(f, "Color");
  return f.u16("Color mode");  // the count of the transparency stops that follow
}

enum class Stops { Read, TooMany, Failed };

Stops ReadStops(Fields& f, int level, uint32_t* left, uint16_t colorStops) {
  char label[32];
  for (uint32_t c = 1; c <= colorStops; ++c) {
    if (*left < kColorStopSize) return Stops::TooMany;
    if (!f.node(NumberedLabel(label, "Color stop[", c), level + 1, f.position(), kColorStopSize)) return Stops::Failed;
    const uint16_t transparencyStops = ColorStop(f);
    if (!f) return Stops::Failed;
    if (*left < kTransparencyStopSize * transparencyStops) return Stops::TooMany;
    for (uint32_t t = 1; t <= transparencyStops; ++t) {
      if (!f.node(NumberedLabel(label, "Trasparency stop[", t), level + 2, f.position(), kTransparencyStopSize) ||
          !TransparencyStop(f) || !f.endLevel(level + 2))
        return Stops::Failed;
    }
    if (!f.endLevel(level + 1)) return Stops::Failed;
  }
  return Stops::Read;
}

}  // namespace

bool AnalyzeGradientBlock(Fields& f, const char*) {
  PsdAnalyzer& a = f.analyzer();  // the guard marks and cuts back the context's stream
  DescriptorMark mark;
  if (!SaveDescriptorMark(a, &mark, "Data", f.remaining())) return false;

  f.text(f.u16("Version") == 1 ? "For Photoshop 6.0" : nullptr);
  f.u8("Reverse");
  f.u8("Dither");
  const uint32_t nameLength = f.u32("Name length");
  f.unicodeChars(nameLength, "Name", false);
  const uint16_t colorStops = f.u16("Color stop count");
  if (!f) return false;
  if (f.remaining() < kColorStopSize * colorStops) return RollBackDescriptor(a, &mark);

  switch (ReadStops(f, f.level(), f.count(), colorStops)) {
    case Stops::Failed: return false;
    case Stops::TooMany: return RollBackDescriptor(a, &mark);
    case Stops::Read: break;
  }
  return f.unknown("Unkown data", f.remaining());
}

}  // namespace zud
