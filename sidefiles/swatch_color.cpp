#include "sidefiles/swatch_color.h"

#include "errors/error_codes.h"
#include "errors/last_error.h"
#include "input/fields.h"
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
  return space == kLab && (component == 1 || component == 2) ? kSigned : kUnsigned;
}

}  // namespace

int AnalyzeSwatchColor(PsdAnalyzer& a, int level, const char* label, uint32_t* remaining, uint32_t code,
                       uint16_t version) {
  if (!remaining) {
    SetPsdError(kErrArgument);
    return -1;
  }
  if (*remaining == 0) return 0;
  if (*remaining < kSwatchColorSize) {
    SetPsdError(code);
    return -1;
  }
  *remaining -= kSwatchColorSize;
  if (label && (!LevelFits(level, 13) || !a.Label(label, level))) return -1;

  Fields f(a, code);
  const uint16_t space = f.u16("Color space");
  f.text(ColorSpaceName(space));
  const char* const* names = ComponentNames(space);
  if (f && !a.Item("Color data", a.Position(), 8)) return -1;
  for (int i = 0; i < 4; ++i) {
    uint16_t component = 0;
    f.read(component);
    f.value16(component, ComponentFormat(space, i));
    if (names) f.text(names[i]);
  }
  if (!f) return -1;

  int consumed = static_cast<int>(kSwatchColorSize);
  if (version >= 2) {
    const int name = AnalyzeUnicodeString(a, "Unicode string", remaining, code);
    if (name < 0) return -1;
    consumed += name;
  }
  if (label && !a.LevelEnd(level)) return -1;
  return consumed;
}

}  // namespace zud
