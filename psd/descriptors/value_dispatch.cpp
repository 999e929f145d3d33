#include "psd/descriptors/value_dispatch.h"

#include "psd/descriptors/descriptor_parser.h"
#include "psd/descriptors/descriptor_values.h"
#include "psd/descriptors/type_codes.h"

namespace zud {
namespace {

// The holders that accept a type code.
enum Holders : uint8_t {
  kInDescriptor = 1,      // a descriptor of forms 1 and 2
  kInFullDescriptor = 2,  // a descriptor of form 3 or an object array
  kInList = 4,
  kInReference = 8,
  kValue = kInDescriptor | kInFullDescriptor | kInList,
  kFullValue = kInFullDescriptor | kInList,  // refused by descriptors of forms 1 and 2; every list accepts it
  kElement = kInReference,
  kValueOrElement = kValue | kInReference,
};

struct ValueRow {
  uint32_t type;
  ValueAnalyzer analyze;
  int deepest;  // the deepest level of the value's node
  uint8_t holders;
};

const ValueRow kValueTable[] = {
    // type             analyzer                    deepest            holders
    {FourChars("Objc"), AnalyzeDescriptor, kDeepestContainer, kValue},
    {FourChars("GlbO"), AnalyzeDescriptor, kDeepestContainer, kValue},
    {FourChars("ObAr"), AnalyzeObjectArray, kDeepestContainer, kFullValue},
    {FourChars("VlLs"), AnalyzeList, kDeepestContainer, kValue},
    {FourChars("obj "), AnalyzeReference, kDeepestContainer, kValue},
    {FourChars("TEXT"), AnalyzeTextValue, kDeepestValue, kValue},
    {FourChars("UntF"), AnalyzeUnitFloat, kDeepestValue, kValue},
    {FourChars("UnFl"), AnalyzeUnitFloatList, kDeepestValue, kFullValue},
    {FourChars("doub"), AnalyzeDoubleValue, kDeepestValue, kValue},
    {FourChars("long"), AnalyzeIntegerValue, kDeepestValue, kValue},
    {FourChars("bool"), AnalyzeBooleanValue, kDeepestValue, kValue},
    {FourChars("alis"), AnalyzeAliasValue, kDeepestValue, kValue},
    {FourChars("Clss"), AnalyzeClassValue, kDeepestValue, kValueOrElement},
    {FourChars("GlbC"), AnalyzeClassValue, kDeepestValue, kValue},
    {FourChars("enum"), AnalyzeEnumeratedValue, kDeepestValue, kValueOrElement},
    {FourChars("type"), AnalyzeTypeValue, kDeepestValue, kValue},
    {FourChars("Enmr"), AnalyzeEnumeratedReference, kDeepestValue, kValueOrElement},
    // Raw data (a text layer's engine data) and a path: a length and that many bytes, as an alias.
    {FourChars("tdta"), AnalyzeAliasValue, kDeepestValue, kValue},
    {FourChars("Pth "), AnalyzeAliasValue, kDeepestValue, kValue},
    // The other elements of a reference.
    {FourChars("indx"), AnalyzeIndexReference, kDeepestValue, kElement},
    {FourChars("name"), AnalyzeNameReference, kDeepestValue, kElement},
    {FourChars("prop"), AnalyzePropertyReference, kDeepestValue, kElement},
    {FourChars("rele"), AnalyzeOffsetReference, kDeepestValue, kElement},
    {FourChars("Idnt"), AnalyzeIdentifierReference, kDeepestValue, kElement},
};

uint8_t HolderBit(int form, ValueHolder in) {
  switch (in) {
    case ValueHolder::Descriptor: return form == kFullForm ? kInFullDescriptor : kInDescriptor;
    case ValueHolder::List: return kInList;
    default: return kInReference;
  }
}

const ValueRow* RowOf(uint32_t type, int form, ValueHolder in) {
  for (const ValueRow& row : kValueTable)
    if (row.type == type) return row.holders & HolderBit(form, in) ? &row : nullptr;
  return nullptr;
}

}  // namespace

bool AnalyzeValueNode(Fields& f, Str label, int deepest, ValueAnalyzer analyze, int form, ValueHolder in) {
  return f.openNode(label, deepest) && f.check(analyze(f, form, in)) && f.closeNode(label);
}

bool AnalyzeValue(Fields& holder, uint32_t type, Str label, int form, ValueHolder in) {
  if (!holder) return false;
  const ValueRow* row = RowOf(type, form, in);
  if (!row) return holder.fail(holder.fitCode());
  Fields value = holder.nested(holder.level() + 1, holder.fitCode(), holder.fitCode());
  return holder.check(AnalyzeValueNode(value, label, row->deepest, row->analyze, form, in));
}

}  // namespace zud
