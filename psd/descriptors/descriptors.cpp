// Descriptors in their three forms, and object arrays, which hold a form 3
// descriptor after a leading word.
#include "input/fields.h"
#include "input/labels.h"
#include "psd/descriptors/descriptor_parser.h"
#include "psd/descriptors/descriptor_values.h"
#include "psd/descriptors/type_codes.h"
#include "psd/descriptors/value_dispatch.h"

namespace zud {
namespace {

// The item count and the items of forms 2 and 3: key, type code and value.
bool ReadItems(Fields& f, Str countLabel, int form) {
  const int32_t items = static_cast<int32_t>(f.u32(countLabel));
  char keyText[32], typeText[32], valueText[32];
  for (int32_t i = 1; f && i <= items; ++i) {
    const Str keyLabel = NumberedLabel(keyText, "Key[", i);
    const Str typeLabel = NumberedLabel(typeText, "Type[", i);
    const Str valueLabel = NumberedLabel(valueText, "item Type[", i);
    if (form == kFullForm) {
      ReadIdString(f, keyLabel);
    } else {
      f.need(8);  // the key and the type code
      f.chars4(keyLabel);
    }
    const uint32_t type = f.chars4(typeLabel);
    AnalyzeValue(f, type, valueLabel, form, ValueHolder::Descriptor);
  }
  return f.ok();
}

// Form 3: a Unicode name, an ID string class ID, items keyed by ID strings.
bool AnalyzeFullDescriptor(Fields& f) {
  f.unicode("ClassID");
  ReadIdString(f, "ClassID2");
  return ReadItems(f, "Number of items", kFullForm);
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

// Form 1: items with a key and a flag word until the count is used up.
bool AnalyzeFlaggedDescriptor(Fields& f) {
  while (f && f.remaining() != 0) {
    f.need(8);  // the key and the flag
    f.chars4("KeyID");
    const uint32_t flag = f.u32("Flag");
    if (!f) break;
    if (flag == 0) {
      const uint32_t type = f.chars4("TypeID");
      AnalyzeValue(f, type, "item Type", kFlaggedForm, ValueHolder::Descriptor);
      continue;
    }
    const FlagRow* row = FlagRowOf(flag);
    if (!row) return f.check(false);  // a flag the layout does not know: no code of its own
    f.need(4u * static_cast<uint32_t>(row->fieldCount));
    for (int k = 0; k < row->fieldCount; ++k) {
      if (row->fields[k].chars) f.chars4(row->fields[k].label);
      else f.u32(row->fields[k].label);
    }
  }
  return f.ok();
}

}  // namespace

bool AnalyzeDescriptor(Fields& f, int form, ValueHolder) {
  switch (form) {
    case kFlaggedForm: return AnalyzeFlaggedDescriptor(f);
    case kCompactForm: f.chars4("ClassID"); return ReadItems(f, "Number of items", kCompactForm);
    default: return AnalyzeFullDescriptor(f);
  }
}

bool AnalyzeClasslessDescriptor(Fields& f, int form, ValueHolder holder) {
  if (form != kCompactForm) return AnalyzeDescriptor(f, form, holder);
  return ReadItems(f, "Number of items", kCompactForm);
}

bool AnalyzeObjectArray(Fields& f, int, ValueHolder) {
  f.u32("Unkown data");
  f.unicode("ClassID as string");
  ReadIdString(f, "ClassID2");
  return ReadItems(f, "Number of item", kFullForm);
}

}  // namespace zud
