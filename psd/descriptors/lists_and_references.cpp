// Lists of typed values and references made of typed elements.
#include "input/fields.h"
#include "psd/descriptors/descriptor_parser.h"
#include "psd/descriptors/type_codes.h"
#include "psd/descriptors/value_dispatch.h"

namespace zud {

bool AnalyzeList(Fields& f, int form, ValueHolder) {
  const int32_t items = static_cast<int32_t>(f.u32("Item(number of items)"));
  for (int32_t i = 1; f && i <= items; ++i) {
    const uint32_t type = f.chars4("Type");
    AnalyzeValue(f, type, "item Type", form, ValueHolder::List);
  }
  return f.ok();
}

bool AnalyzeReference(Fields& f, int form, ValueHolder) {
  int32_t elements = 1;
  if (form == kFlaggedForm) {
    f.need(8);  // the class ID and the key
    f.chars4("ClassID");
    f.chars4("KeyID");
  } else {
    elements = static_cast<int32_t>(f.u32("Length(number of items)"));
  }
  for (int32_t i = 1; f && i <= elements; ++i) {
    const uint32_t type = f.chars4("TypeID");
    AnalyzeValue(f, type, "item Type", form, ValueHolder::Reference);
  }
  return f.ok();
}

}  // namespace zud
