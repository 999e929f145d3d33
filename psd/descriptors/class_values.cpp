// Values that name a class, an enumeration or a type: four-character codes
// in forms 1 and 2, class names and ID strings in form 3.
#include "input/fields.h"
#include "psd/descriptors/descriptor_nodes.h"
#include "psd/descriptors/descriptor_values.h"
#include "psd/descriptors/type_codes.h"

namespace zud {

int64_t AnalyzeClassValue(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code,
                          int form) {
  return ValueNode(a, label, level, count, code, [&](Fields& f) {
    if (form == kFullForm) {
      ClassNameField(f, "ClassID as string", count, code);
      IdStringField(f, "ClassID", count, code);
    } else {
      f.chars4("ClassID");
    }
  });
}

int64_t AnalyzeEnumeratedValue(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code,
                               int form) {
  return ValueNode(a, label, level, count, code, [&](Fields& f) {
    if (form == kFullForm) {
      IdStringField(f, "TypeID", count, code);
      IdStringField(f, "Enum", count, code);
    } else {
      f.need(8);
      f.chars4("TypeID");
      f.chars4("Enum");
    }
  });
}

int64_t AnalyzeTypeValue(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code,
                         int form) {
  return ValueNode(a, label, level, count, code, [&](Fields& f) {
    if (form == kFullForm) {
      ClassNameField(f, "ClassID", count, code);
      IdStringField(f, "TypeID", count, code);
    } else {
      f.chars4("TypeID");
    }
  });
}

}  // namespace zud
