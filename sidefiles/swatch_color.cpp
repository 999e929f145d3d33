/*
 * Reads one color as a 2-byte space followed by 8 bytes of components, and shows the components as
 * a single group. The space selects the component names and the sign of each value, so it is read
 * first. A space without names still has its four values shown, just unlabeled.
 */
#include "sidefiles/swatch_color.h"

#include "input/shared_fields.h"

namespace zud {

namespace {

constexpr uint16_t kLab = 7;

struct ColorComponents {
  uint16_t space;
  const char* names[4];
};

const ColorComponents kComponentNames[] = {
    {0, {"Red", "Green", "Blue", "Unused"}},
    {1, {"Hue", "Saturation", "Brightness", "Unused"}},
    {2, {"Cyan", "Magenta", "Yellow", "Black"}},
    {kLab, {"Lightness", "a Chrominance", "b Chrominance", "Unused"}},
    {8, {"Gray", "Unused", "Unused", "Unused"}},
};

// The names of the four components, or null for a color space without names.
const char* const* ComponentNames(uint16_t space) {
  for (const ColorComponents& c : kComponentNames)
    if (c.space == space) return c.names;
  return nullptr;
}

// The a and b components of a Lab color are signed.
int ComponentFormat(uint16_t space, int component) {
  // For Lab, 0xFF00 in component 1 or 2 shows as -256; elsewhere it shows as 65280.
  return space == kLab && (component == 1 || component == 2) ? kSigned : kUnsigned;
}

}  // namespace

bool AnalyzeSwatchColor(Fields& f, const char* label, uint16_t version) {
  // Running out of data is no error here, which lets a caller loop past the last color.
  if (!f || f.remaining() == 0) return f.ok();
  if (!f.need(kSwatchColorSize) || !f.openNode(label, 13)) return false;
  const uint16_t space = f.u16("Color space");
  f.text(ColorSpaceName(space));
  const char* const* names = ComponentNames(space);
  f.group("Color data", 8);
  for (int i = 0; i < 4; ++i) {
    uint16_t component = 0;
    f.read(component);
    f.value16(component, ComponentFormat(space, i));
    if (names) f.text(names[i]);
  }
  if (version >= 2) f.unicode("Unicode string");
  return f.closeNode(label);
}

}  // namespace zud
