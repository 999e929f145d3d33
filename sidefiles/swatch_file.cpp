// A swatch file: sections of a version, a count and that many colors. A file
// usually holds a version 1 section and a version 2 section with the same
// colors and their names; recent files end with a tagged block after them.
#include <cstdio>

#include "input/fields.h"
#include "sidefiles/side_files.h"
#include "sidefiles/swatch_color.h"
#include "sidefiles/swatch_trailer.h"

namespace zud {

namespace {

bool IsSectionVersion(uint16_t version) { return version == 1 || version == 2; }

}  // namespace

bool AnalyzeSwatchFile(Fields& f) {
  for (int section = 1; f.remaining() > 0; ++section) {
    // The version and the count are read together: after the first section
    // they may be the signature of the trailing block instead.
    uint32_t head = 0;
    if (!f.read(head)) return false;
    const uint32_t at = f.lastOffset();
    const uint16_t version = static_cast<uint16_t>(head >> 16);
    const uint16_t count = static_cast<uint16_t>(head);
    if (section > 1 && !IsSectionVersion(version))
      return AnalyzeSwatchTrailer(f, head, at);
    if (!f.showU16("Version", at, version) || !f.showU16("Count", at + 2, count)) return false;
    // Colors that the count announces beyond the end of the file are skipped.
    for (uint32_t i = 1; i <= count; ++i) {
      char label[32];
      std::snprintf(label, sizeof label, "Color[%u]", i);
      if (!AnalyzeSwatchColor(f, label, version)) return false;
    }
  }
  return true;
}

}  // namespace zud
