#include "psd/layers/layer_colors.h"

#include <cstdio>

#include "input/labels.h"

namespace zud {

namespace {

// One field whose value has a part and a text per component.
bool AnalyzeColor(Fields& f, Str label, const char* componentLabel, bool withSpace) {
  if (!f.group(label, withSpace ? 10 : 8)) return false;
  uint16_t component = 0;
  if (withSpace) f.read(component);  // the color space gets no record
  char prefix[290], text[300];
  std::snprintf(prefix, sizeof prefix, "%s[", componentLabel ? componentLabel : "");
  for (int k = 1; f && k <= 4; ++k) {
    f.read(component);
    f.value16(component, kUnsigned);
    f.text(NumberedLabel(text, prefix, k));
  }
  return f.ok();
}

}  // namespace

bool AnalyzeColorComponents(Fields& f, Str label, const char* componentLabel) {
  return AnalyzeColor(f, label, componentLabel, false);
}

bool AnalyzeColorWithSpace(Fields& f, Str label, const char* componentLabel) {
  return AnalyzeColor(f, label, componentLabel, true);
}

}  // namespace zud
