#include "sidefiles/curve.h"

#include <cstdio>

namespace zud {

bool AnalyzeCurve(Fields& f, const char* label) {
  if (!f || f.remaining() == 0) return f.ok();
  if (!f.openNode(label, 13)) return false;
  const uint32_t points = f.u16("Point count");
  // One field holds every point: its values are the points as (input,output).
  f.group("Point data", 4 * points);
  for (uint32_t i = 0; f && i < points; ++i) {
    uint32_t point = 0;
    f.read(point);
    char text[32];
    std::snprintf(text, sizeof text, "(%3u,%3u)", point >> 16, point & 0xFFFF);
    f.chars(text);
  }
  return f.closeNode(label);
}

}  // namespace zud
