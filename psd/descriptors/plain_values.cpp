// Values laid out alike in every form but text: text, unit floats, doubles,
// integers, booleans and aliases.
#include "input/fields.h"
#include "input/labels.h"
#include "input/shared_fields.h"
#include "psd/descriptors/descriptor_values.h"
#include "psd/descriptors/type_codes.h"

namespace zud {

bool AnalyzeTextValue(Fields& f, int form, ValueHolder holder) {
  // Descriptors of forms 1 and 2 call the string "String"; the others "Unicode string".
  const Str stringLabel = holder == ValueHolder::Descriptor && form != kFullForm ? "String" : "Unicode string";
  if (form == kFlaggedForm) {
    const uint32_t length = f.u32("String length");
    return f.fixedString(stringLabel, length);
  }
  return f.unicode(stringLabel);
}

bool AnalyzeUnitFloat(Fields& f, int, ValueHolder) {
  f.need(12);
  f.chars4("Unit");
  f.f64("Double");
  return f.ok();
}

bool AnalyzeUnitFloatList(Fields& f, int, ValueHolder) {
  f.need(8);
  f.chars4("Unit");
  const int32_t doubles = static_cast<int32_t>(f.u32("Number of double data"));
  char itemLabel[32];
  for (int32_t k = 1; f && k <= doubles; ++k) f.f64(NumberedLabel(itemLabel, "Double[", k));
  return f.ok();
}

bool AnalyzeDoubleValue(Fields& f, int, ValueHolder) {
  f.f64("Double");
  return f.ok();
}

bool AnalyzeIntegerValue(Fields& f, int, ValueHolder) {
  f.i32("Value");
  return f.ok();
}

bool AnalyzeBooleanValue(Fields& f, int, ValueHolder) {
  f.u8("Value");
  return f.ok();
}

bool AnalyzeAliasValue(Fields& f, int, ValueHolder) {
  const uint32_t length = f.u32("Length");
  return f.unknown("Handle", length);
}

}  // namespace zud
