#include "psd/layers/layer_colors.h"

#include <cstdio>

#include "input/fields.h"
#include "input/labels.h"
#include "output/records.h"

namespace zud {

namespace {

// One field whose value has a part and a text per component.
int AnalyzeColor(PsdAnalyzer& a, Str label, const char* componentLabel, uint32_t code,
                 bool withSpace) {
  const uint32_t size = withSpace ? 10 : 8;
  if (!a.Item(label, a.Position(), size)) return -1;
  Fields f(a, code);
  uint16_t component = 0;
  if (withSpace && !f.read(component)) return -1;  // the color space gets no record
  char prefix[290], text[300];
  std::snprintf(prefix, sizeof prefix, "%s[", componentLabel ? componentLabel : "");
  for (int k = 1; k <= 4; ++k) {
    if (!f.read(component)) return -1;
    const uint8_t value[2] = {static_cast<uint8_t>(component), static_cast<uint8_t>(component >> 8)};
    if (EmitValue(a.stream, 2, value, kUnsigned) < 0 || !a.Text(NumberedLabel(text, prefix, k))) return -1;
  }
  return static_cast<int>(size);
}

}  // namespace

int AnalyzeColorComponents(PsdAnalyzer& a, Str label, const char* componentLabel, uint32_t code) {
  return AnalyzeColor(a, label, componentLabel, code, false);
}

int AnalyzeColorWithSpace(PsdAnalyzer& a, Str label, const char* componentLabel, uint32_t code) {
  return AnalyzeColor(a, label, componentLabel, code, true);
}

}  // namespace zud
