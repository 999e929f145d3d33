// A color table: 256 colors of three bytes (red, green, blue), possibly
// followed by more bytes.
#include <cstdio>

#include "input/fields.h"
#include "sidefiles/side_files.h"

namespace zud {

namespace {
constexpr int kColors = 256;
constexpr uint32_t kTableSize = 3 * kColors;
}  // namespace

// The entries are fields under the file's root: the level is not used.
bool AnalyzeColorTableFile(Fields& f) {
  if (!f.need(kTableSize)) return false;
  for (int i = 0; i < kColors; ++i) {
    uint8_t rgb[3];
    if (!f.readBytes(rgb, 3)) return false;
    char label[32];
    char text[32];
    std::snprintf(label, sizeof label, "Coror[%d]", i);
    std::snprintf(text, sizeof text, "(R,G,B)=(%3d,%3d,%3d)", rgb[0], rgb[1], rgb[2]);
    if (!f.item(label, f.lastOffset(), 3) || !f.chars(text)) return false;
  }
  f.unknown("Unkown data", f.remaining());
  return f.ok();
}

}  // namespace zud
