// Values that name a class, an enumeration or a type: four-character codes
// in forms 1 and 2, class names and ID strings in form 3.
#include "input/fields.h"
#include "psd/descriptors/descriptor_values.h"
#include "psd/descriptors/type_codes.h"

namespace zud {

bool AnalyzeClassValue(Fields& f, int form, ValueHolder) {
  if (form == kFullForm) {
    ReadClassName(f, "ClassID as string");
    ReadIdString(f, "ClassID");
  } else {
    f.chars4("ClassID");
  }
  return f.ok();
}

bool AnalyzeEnumeratedValue(Fields& f, int form, ValueHolder) {
  if (form == kFullForm) {
    ReadIdString(f, "TypeID");
    ReadIdString(f, "Enum");
  } else {
    f.need(8);
    f.chars4("TypeID");
    f.chars4("Enum");
  }
  return f.ok();
}

bool AnalyzeTypeValue(Fields& f, int form, ValueHolder) {
  if (form == kFullForm) {
    ReadClassName(f, "ClassID");
    ReadIdString(f, "TypeID");
  } else {
    f.chars4("TypeID");
  }
  return f.ok();
}

}  // namespace zud
