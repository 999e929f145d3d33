#include "psd/descriptors/value_dispatch.h"

#include "plugin/last_error.h"
#include "psd/descriptors/descriptor_parser.h"
#include "psd/descriptors/descriptor_values.h"
#include "psd/descriptors/type_codes.h"

namespace zud {
namespace {

using ValueAnalyzer = int64_t (*)(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code,
                                  int form, ValueHolder holder);

// A nested descriptor takes the form of its container, its class ID read.
int64_t NestedDescriptor(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code, int form,
                         ValueHolder) {
  switch (form) {
    case kFlaggedForm: return AnalyzeFlaggedDescriptor(a, level, label, count, code);
    case kCompactForm: return AnalyzeCompactDescriptor(a, level, label, count, code, false);
    default: return AnalyzeDescriptor(a, level, label, count, code);
  }
}

int64_t ObjectArray(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code, int,
                    ValueHolder) {
  return AnalyzeObjectArray(a, level, label, count, code);
}

int64_t List(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code, int form,
             ValueHolder) {
  return AnalyzeList(a, level, label, count, code, form);
}

int64_t Reference(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code, int form,
                  ValueHolder) {
  return AnalyzeReference(a, level, label, count, code, form);
}

// Descriptors of forms 1 and 2 call the string "String"; the others "Unicode string".
int64_t Text(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code, int form,
             ValueHolder holder) {
  const bool plain = holder == ValueHolder::Descriptor && form != kFullForm;
  return AnalyzeTextValue(a, level, label, "String length", plain ? "String" : "Unicode string", count, code,
                          form);
}

// Analyzers that do not depend on the form.
template <int64_t (*F)(PsdAnalyzer&, int, Str, uint32_t*, uint32_t)>
int64_t AnyForm(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code, int, ValueHolder) {
  return F(a, level, label, count, code);
}

// Analyzers laid out by the form.
template <int64_t (*F)(PsdAnalyzer&, int, Str, uint32_t*, uint32_t, int)>
int64_t ByForm(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code, int form,
               ValueHolder) {
  return F(a, level, label, count, code, form);
}

struct ValueRow {
  uint32_t type;
  ValueAnalyzer analyze;
  bool fullFormOnly;  // refused by descriptors of forms 1 and 2; every list accepts it
};

const ValueRow kValueTable[] = {
    {TypeCode("Objc"), NestedDescriptor, false},
    {TypeCode("GlbO"), NestedDescriptor, false},
    {TypeCode("ObAr"), ObjectArray, true},
    {TypeCode("VlLs"), List, false},
    {TypeCode("obj "), Reference, false},
    {TypeCode("TEXT"), Text, false},
    {TypeCode("UntF"), AnyForm<AnalyzeUnitFloat>, false},
    {TypeCode("UnFl"), AnyForm<AnalyzeUnitFloatList>, true},
    {TypeCode("doub"), AnyForm<AnalyzeDoubleValue>, false},
    {TypeCode("long"), AnyForm<AnalyzeIntegerValue>, false},
    {TypeCode("bool"), AnyForm<AnalyzeBooleanValue>, false},
    {TypeCode("alis"), AnyForm<AnalyzeAliasValue>, false},
    {TypeCode("Clss"), ByForm<AnalyzeClassValue>, false},
    {TypeCode("GlbC"), ByForm<AnalyzeClassValue>, false},
    {TypeCode("enum"), ByForm<AnalyzeEnumeratedValue>, false},
    {TypeCode("type"), ByForm<AnalyzeTypeValue>, false},
    {TypeCode("Enmr"), ByForm<AnalyzeEnumeratedReference>, false},
    // Raw data (a text layer's engine data) and a path: a length and that many bytes, as an alias.
    {TypeCode("tdta"), AnyForm<AnalyzeAliasValue>, false},
    {TypeCode("Pth "), AnyForm<AnalyzeAliasValue>, false},
};

using ElementAnalyzer = int64_t (*)(PsdAnalyzer&, int, Str, uint32_t*, uint32_t, int);

struct ElementRow {
  uint32_t type;
  ElementAnalyzer analyze;
};

const ElementRow kElementTable[] = {
    {TypeCode("Enmr"), AnalyzeEnumeratedReference},
    {TypeCode("Clss"), AnalyzeClassValue},
    {TypeCode("enum"), AnalyzeEnumeratedValue},
    {TypeCode("indx"), AnalyzeIndexReference},
    {TypeCode("name"), AnalyzeNameReference},
    {TypeCode("prop"), AnalyzePropertyReference},
    {TypeCode("rele"), AnalyzeOffsetReference},
};

int64_t Refuse(uint32_t code) {
  SetPsdError(code);
  return -1;
}

}  // namespace

int64_t AnalyzeValue(PsdAnalyzer& a, uint32_t type, int level, Str label, uint32_t* count, uint32_t code,
                     int form, ValueHolder holder) {
  for (const ValueRow& row : kValueTable) {
    if (row.type != type) continue;
    if (row.fullFormOnly && holder == ValueHolder::Descriptor && form != kFullForm) break;
    return row.analyze(a, level, label, count, code, form, holder);
  }
  return Refuse(code);
}

int64_t AnalyzeReferenceElement(PsdAnalyzer& a, uint32_t type, int level, Str label, uint32_t* count,
                                uint32_t code, int form) {
  for (const ElementRow& row : kElementTable)
    if (row.type == type) return row.analyze(a, level, label, count, code, form);
  return Refuse(code);
}

}  // namespace zud
