// A curves file: a version, a curve count and the curves.
#include <cstdio>

#include "input/fields.h"
#include "sidefiles/curve.h"
#include "sidefiles/side_files.h"

namespace zud {

// Bytes after the last curve are not shown.
bool AnalyzeCurvesFile(Fields& f) {
  if (!f.need(4)) return false;
  f.u16("Version");
  const uint16_t count = f.u16("Count");
  if (!f) return false;
  // Curves that the count announces beyond the end of the file are skipped.
  for (uint32_t i = 1; i <= count; ++i) {
    char label[32];
    std::snprintf(label, sizeof label, "Curve[%u]", i);
    if (!AnalyzeCurve(f, label)) return false;
  }
  return true;
}

}  // namespace zud
