// Lists of typed values and references made of typed elements.
#include "input/fields.h"
#include "psd/descriptors/descriptor_nodes.h"
#include "psd/descriptors/descriptor_parser.h"
#include "psd/descriptors/type_codes.h"
#include "psd/descriptors/value_dispatch.h"

namespace zud {

int64_t AnalyzeList(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code, int form) {
  if (!OpenDescriptorNode(a, label, level, kDeepestContainer, count)) return -1;
  const uint32_t before = *count;
  Fields f(a, count, code, code);
  const int32_t items = static_cast<int32_t>(f.u32("Item(number of items)"));
  for (int32_t i = 1; f && i <= items; ++i) {
    const uint32_t type = f.chars4("Type");
    if (f) f.check(AnalyzeValue(a, type, level + 1, "item Type", count, code, form, ValueHolder::List) >= 0);
  }
  return CloseDescriptorNode(f, label, level, before, count);
}

int64_t AnalyzeReference(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code,
                         int form) {
  if (!OpenDescriptorNode(a, label, level, kDeepestContainer, count)) return -1;
  const uint32_t before = *count;
  Fields f(a, count, code, code);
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
    if (f) f.check(AnalyzeReferenceElement(a, type, level + 1, "item Type", count, code, form) >= 0);
  }
  return CloseDescriptorNode(f, label, level, before, count);
}

}  // namespace zud
