// Values laid out alike in every form but text: text, unit floats, doubles,
// integers, booleans and aliases.
#include <cstdio>

#include "errors/error_codes.h"
#include "errors/last_error.h"
#include "input/fields.h"
#include "input/labels.h"
#include "input/shared_fields.h"
#include "psd/descriptors/descriptor_nodes.h"
#include "psd/descriptors/descriptor_values.h"
#include "psd/descriptors/type_codes.h"

namespace zud {

int64_t AnalyzeTextValue(PsdAnalyzer& a, int level, Str label, Str lengthLabel,
                         Str stringLabel, uint32_t* count, uint32_t code, int form) {
  return ValueNode(a, label, level, count, code, [&](Fields& f) {
    if (form == kFlaggedForm) {
      // Bytes with a u32 length; only the first 255 are shown.
      const uint32_t length = f.u32(lengthLabel);
      if (f.need(length)) {
        f.check(AnalyzeFixedString(a, stringLabel, length, code) >= 0);
        f.deduct(length);
      }
    } else {
      f.check(AnalyzeUnicodeString(a, stringLabel, count, code) >= 0);
    }
  });
}

int64_t AnalyzeUnitFloat(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code) {
  return ValueNode(a, label, level, count, code, [&](Fields& f) {
    f.need(12);
    f.chars4("Unit");
    f.f64("Double");
  });
}

int64_t AnalyzeUnitFloatList(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code) {
  return ValueNode(a, label, level, count, code, [&](Fields& f) {
    f.need(8);
    f.chars4("Unit");
    const int32_t doubles = static_cast<int32_t>(f.u32("Number of double data"));
    char itemLabel[32];
    for (int32_t k = 1; f && k <= doubles; ++k) {
      f.f64(NumberedLabel(itemLabel, "Double[", k));
    }
  });
}

int64_t AnalyzeDoubleValue(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code) {
  return ValueNode(a, label, level, count, code, [&](Fields& f) {
    f.f64("Double");
  });
}

int64_t AnalyzeIntegerValue(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code) {
  return ValueNode(a, label, level, count, code, [&](Fields& f) {
    f.i32("Value");
  });
}

int64_t AnalyzeBooleanValue(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code) {
  return ValueNode(a, label, level, count, code, [&](Fields& f) {
    f.u8("Value");
  });
}

int64_t AnalyzeAliasValue(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code) {
  return ValueNode(a, label, level, count, code, [&](Fields& f) {
    const uint32_t length = f.u32("Length");
    f.unknown("Handle", length);
  });
}

}  // namespace zud
