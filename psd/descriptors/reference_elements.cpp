// The elements of a reference, each in the layout of its form.
#include "input/fields.h"
#include "psd/descriptors/descriptor_values.h"
#include "psd/descriptors/type_codes.h"

namespace zud {

bool AnalyzeEnumeratedReference(Fields& f, int form, ValueHolder) {
  switch (form) {
    case kFlaggedForm:
      f.need(8);
      f.chars4("KeyID");
      f.chars4("Enum");
      break;
    case kCompactForm:
      f.need(12);
      f.chars4("KeyID");
      f.chars4("TypeID");
      f.chars4("Enum");
      break;
    default:
      ReadClassName(f, "ClassID as string");
      ReadIdString(f, "KeyID");
      ReadIdString(f, "TypeID");
      ReadIdString(f, "Enum");
  }
  return f.ok();
}

bool AnalyzeIndexReference(Fields& f, int form, ValueHolder) {
  if (form == kCompactForm) {
    f.need(8);
    f.chars4("IndexID");
  } else if (form == kFullForm) {
    ReadClassName(f, "ClassID as string");
    ReadIdString(f, "IndexID");
  }
  f.u32("Index value");
  return f.ok();
}

bool AnalyzeNameReference(Fields& f, int form, ValueHolder) {
  if (form == kFlaggedForm) {
    const uint32_t length = f.u32("Length of name");
    return f.fixedString("Name", length);
  }
  if (form == kCompactForm) {
    f.chars4("ClassID");
  } else {
    ReadClassName(f, "ClassID as string");
    ReadIdString(f, "ClassID");
  }
  const uint32_t units = f.u32("Length of name");
  return f.unicodeChars(units, "Name", false);
}

bool AnalyzePropertyReference(Fields& f, int form, ValueHolder) {
  switch (form) {
    case kFlaggedForm:
      f.chars4("KeyID");
      break;
    case kCompactForm:
      f.need(8);
      f.chars4("ClassID");
      f.chars4("KeyID");
      break;
    default:
      ReadClassName(f, "ClassID as string");
      ReadIdString(f, "ClassID");
      ReadIdString(f, "KeyID");
  }
  return f.ok();
}

namespace {

// An offset and an identifier share one layout: the class in forms 2 and 3, then a u32.
bool ReadClassAndNumber(Fields& f, int form, Str label) {
  if (form == kCompactForm) {
    f.chars4("ClassID");
  } else if (form == kFullForm) {
    ReadClassName(f, "ClassID as string");
    ReadIdString(f, "ClassID");
  }
  f.u32(label);
  return f.ok();
}

}  // namespace

bool AnalyzeOffsetReference(Fields& f, int form, ValueHolder) { return ReadClassAndNumber(f, form, "Offset"); }

bool AnalyzeIdentifierReference(Fields& f, int form, ValueHolder) {
  return ReadClassAndNumber(f, form, "Identifier");
}

}  // namespace zud
