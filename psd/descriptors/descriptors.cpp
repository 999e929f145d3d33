// Descriptors in their three forms, and object arrays, which hold a form 3
// descriptor after a leading word.
#include <cstdio>

#include "input/fields.h"
#include "input/labels.h"
#include "input/shared_fields.h"
#include "psd/descriptors/descriptor_nodes.h"
#include "psd/descriptors/descriptor_parser.h"
#include "psd/descriptors/type_codes.h"
#include "psd/descriptors/value_dispatch.h"

namespace zud {
namespace {

// The item count and the items of forms 2 and 3: key, type code and value.
void ReadItems(Fields& f, Str countLabel, int level, uint32_t* count, uint32_t code, int form) {
  const int32_t items = static_cast<int32_t>(f.u32(countLabel));
  char keyText[32], typeText[32], valueText[32];
  for (int32_t i = 1; f && i <= items; ++i) {
    const Str keyLabel = NumberedLabel(keyText, "Key[", i);
    const Str typeLabel = NumberedLabel(typeText, "Type[", i);
    const Str valueLabel = NumberedLabel(valueText, "item Type[", i);
    if (form == kFullForm) {
      IdStringField(f, keyLabel, count, code);
    } else {
      f.need(8);  // the key and the type code
      f.chars4(keyLabel);
    }
    const uint32_t type = f.chars4(typeLabel);
    if (f)
      f.check(AnalyzeValue(f.analyzer(), type, level + 1, valueLabel, count, code, form,
                           ValueHolder::Descriptor) >= 0);
  }
}

// A field of the fixed rest of a form 1 item.
struct FlagField {
  const char* label;
  bool chars;  // shown with its four characters
};
constexpr FlagField kId{"UnkownID", true};
constexpr FlagField kData{"Unkown data", false};

// The flag words of a form 1 item other than 0 (a typed value) and the
// fields that follow each; any other flag ends the descriptor.
struct FlagRow {
  uint32_t flag;
  int fieldCount;
  FlagField fields[5];
};
const FlagRow kFlagTable[] = {
    {0x00002000, 2, {kId, kId}},
    {0x00004000, 4, {kId, kData, kData, kData}},
    {0x80000000, 3, {kId, kData, kData}},
    {0x80004000, 5, {kId, kData, kId, kData, kData}},
};

const FlagRow* FlagRowOf(uint32_t flag) {
  for (const FlagRow& row : kFlagTable)
    if (row.flag == flag) return &row;
  return nullptr;
}

}  // namespace

int64_t AnalyzeDescriptor(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code) {
  if (!OpenDescriptorNode(a, label, level, kDeepestContainer, count)) return -1;
  const uint32_t before = *count;
  Fields f(a, count, code, code);
  f.check(AnalyzeUnicodeString(a, "ClassID", count, code) >= 0);
  IdStringField(f, "ClassID2", count, code);
  ReadItems(f, "Number of items", level, count, code, kFullForm);
  return CloseDescriptorNode(f, label, level, before, count);
}

int64_t AnalyzeCompactDescriptor(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code,
                                 bool skipClassId) {
  if (!OpenDescriptorNode(a, label, level, kDeepestContainer, count)) return -1;
  const uint32_t before = *count;
  Fields f(a, count, code, code);
  if (!skipClassId) f.chars4("ClassID");
  ReadItems(f, "Number of items", level, count, code, kCompactForm);
  return CloseDescriptorNode(f, label, level, before, count);
}

int64_t AnalyzeObjectArray(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code) {
  if (!OpenDescriptorNode(a, label, level, kDeepestContainer, count)) return -1;
  const uint32_t before = *count;
  Fields f(a, count, code, code);
  f.u32("Unkown data");
  if (f) f.check(AnalyzeUnicodeString(a, "ClassID as string", count, code) >= 0);
  IdStringField(f, "ClassID2", count, code);
  ReadItems(f, "Number of item", level, count, code, kFullForm);
  return CloseDescriptorNode(f, label, level, before, count);
}

int64_t AnalyzeFlaggedDescriptor(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code) {
  if (!OpenDescriptorNode(a, label, level, kDeepestContainer, count)) return -1;
  const uint32_t before = *count;
  Fields f(a, count, code, code);
  while (f && *count != 0) {
    f.need(8);  // the key and the flag
    f.chars4("KeyID");
    const uint32_t flag = f.u32("Flag");
    if (!f) break;
    if (flag == 0) {
      const uint32_t type = f.chars4("TypeID");
      if (f)
        f.check(AnalyzeValue(a, type, level + 1, "item Type", count, code, kFlaggedForm, ValueHolder::Descriptor) >=
                0);
      continue;
    }
    const FlagRow* row = FlagRowOf(flag);
    if (!row) {
      f.check(false);  // a flag the layout does not know: no code of its own
      break;
    }
    f.need(4u * static_cast<uint32_t>(row->fieldCount));
    for (int k = 0; k < row->fieldCount; ++k) {
      if (row->fields[k].chars) f.chars4(row->fields[k].label);
      else f.u32(row->fields[k].label);
    }
  }
  return CloseDescriptorNode(f, label, level, before, count);
}

}  // namespace zud
