// Duotone options: the inks' colors, names and curves, the dot gain and the
// overprint colors. Colors, names and curves are always there four times,
// whatever the ink count.
#include <cstdio>
#include <cstring>

#include "input/fields.h"
#include "psd/resources/transfer_functions.h"
#include "sidefiles/side_files.h"
#include "sidefiles/swatch_color.h"

namespace zud {

namespace {

constexpr int kInks = 4;
constexpr uint32_t kInkNameSize = 64;
constexpr uint32_t kLongestInkName = kInkNameSize - 1;
constexpr int kOverprintColors = 11;

const char* const kInkCountNames[] = {"Monotone", "Duotone", "Tritone", "Quadtone"};

// Four names of 64 bytes, each a length byte and the characters; each is a
// node with the name as its value.
bool AnalyzeInkNames(Fields& f, int level) {
  if (!f.need(kInks * kInkNameSize)) return false;
  for (int i = 1; i <= kInks; ++i) {
    char label[32];
    std::snprintf(label, sizeof label, "Ink name[%d]", i);
    if (!f.node(label, level, f.position(), kInkNameSize)) return false;
    uint8_t name[kInkNameSize];
    if (!f.readBytes(name, kInkNameSize)) return false;
    const uint32_t length = name[0] < kLongestInkName ? name[0] : kLongestInkName;
    if (!f.value(name + 1, length, kChars)) return false;
  }
  return true;
}

}  // namespace

bool AnalyzeDuotoneFile(Fields& f) {
  const int level = f.level();
  if (!f.depthFits(12)) return false;  // the overprint colors stand one level deeper
  if (!f.need(4)) return false;
  f.u16("Version");
  const uint16_t inks = f.u16("Count");
  if (!f) return false;
  if (inks < 1 || inks > kInks) {
    f.fail(kErrDuotoneFile);
    return false;
  }
  if (!f.text(kInkCountNames[inks - 1])) return false;

  char label[40];
  for (int i = 1; i <= kInks; ++i) {
    std::snprintf(label, sizeof label, "Ink color[%d]", i);
    if (!AnalyzeSwatchColor(f, label, 1)) return false;
  }
  if (!AnalyzeInkNames(f, level)) return false;
  for (int i = 1; i <= kInks; ++i) {
    std::snprintf(label, sizeof label, "Ink curve[%d]", i);
    if (!AnalyzeTransferFunctionRecord(f, label)) return false;
  }
  f.u16("Dot gain");
  if (!f.need(kOverprintColors * kSwatchColorSize)) return false;
  if (!f.node("Overprint colors", level)) return false;
  Fields overprint = f.nested(level + 1, kErrDuotoneFile, kErrDuotoneFile);
  for (int i = 1; i <= kOverprintColors; ++i) {
    std::snprintf(label, sizeof label, "Overprint color[%d]", i);
    if (!AnalyzeSwatchColor(overprint, label, 1)) return false;
  }
  f.unknown("Unkown data", f.remaining());
  return f.ok();
}

}  // namespace zud
