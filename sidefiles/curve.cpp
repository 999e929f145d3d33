#include "sidefiles/curve.h"

#include <cstdio>

#include "errors/error_codes.h"
#include "errors/last_error.h"
#include "input/fields.h"

namespace zud {

int AnalyzeCurve(PsdAnalyzer& a, int level, const char* label, uint32_t* remaining, uint32_t code) {
  if (!remaining) {
    SetPsdError(kErrArgument);
    return -1;
  }
  if (*remaining == 0) return 0;
  if (label && (!LevelFits(level, 13) || !a.Label(label, level))) return -1;
  Fields f(a, remaining, code, code);
  const uint32_t points = f.u16("Point count");
  const uint32_t size = 4 * points;
  if (!f.need(size)) return -1;
  // One field holds every point: its values are the points as (input,output).
  if (!a.Item("Point data", a.Position(), size)) return -1;
  for (uint32_t i = 0; i < points; ++i) {
    uint32_t point = 0;
    if (!f.read(point)) return -1;
    char text[32];
    std::snprintf(text, sizeof text, "(%3u,%3u)", point >> 16, point & 0xFFFF);
    f.chars(text);
  }
  if (!f) return -1;
  if (label && !a.LevelEnd(level)) return -1;
  return static_cast<int>(2 + size);
}

}  // namespace zud
