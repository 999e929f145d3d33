// The values a descriptor item carries, the elements of a reference, and the
// readers of ID strings and class names that the containers use too.
//
// Every value, element and container is read by an analyzer of one shape: it
// gets the cursor of the value, whose node the dispatcher has shown (the
// label alone at the cursor's level, value_dispatch.h), reads the value's
// fields at the current position through it and returns true when the value
// was read, false after a failure whose code is set. The cursor shares the
// count of the whole descriptor (each read is checked against it and deducted
// from it) and carries the descriptor's code for data that runs short or is
// cut short; a read error sets code 3. The form and the holder pick the
// layout where it differs:
//
//   bool AnalyzeUnitFloat(Fields& f, int, ValueHolder) {
//     f.need(12);
//     f.chars4("Unit");
//     f.f64("Double");
//     return f.ok();
//   }
#pragma once
#include <cstdint>

#include "input/fields.h"

namespace zud {

// What holds a value: each holder accepts slightly different type codes, and
// text is labelled by its holder.
enum class ValueHolder {
  Descriptor,  // a descriptor of the given form, or an object array (form 3)
  List,        // a list of the given form
  Reference,   // a reference of the given form
};

using ValueAnalyzer = bool (*)(Fields& f, int form, ValueHolder holder);

// A u32 length and that many characters, or four characters when the length
// is 0: one field of size 4 + length (8 for 0) showing at most 255 characters.
bool ReadIdString(Fields& f, Str label);
// A u32 length and that many UTF-16 units, or a four-character class ID when it is 0.
bool ReadClassName(Fields& f, Str label);

// "TEXT": bytes with a u32 length in form 1, a Unicode string in forms 2 and
// 3; labelled "String" in descriptors of forms 1 and 2, "Unicode string" elsewhere.
bool AnalyzeTextValue(Fields& f, int form, ValueHolder holder);
// "UntF": a unit and a double.
bool AnalyzeUnitFloat(Fields& f, int form, ValueHolder holder);
// "UnFl": a unit, a count and that many doubles.
bool AnalyzeUnitFloatList(Fields& f, int form, ValueHolder holder);
// "doub", "long", "bool".
bool AnalyzeDoubleValue(Fields& f, int form, ValueHolder holder);
bool AnalyzeIntegerValue(Fields& f, int form, ValueHolder holder);
bool AnalyzeBooleanValue(Fields& f, int form, ValueHolder holder);
// "alis" (and raw data and paths): a u32 length and data that is shown but not dissected.
bool AnalyzeAliasValue(Fields& f, int form, ValueHolder holder);

// "Clss"/"GlbC", "enum" and "type".
bool AnalyzeClassValue(Fields& f, int form, ValueHolder holder);
bool AnalyzeEnumeratedValue(Fields& f, int form, ValueHolder holder);
bool AnalyzeTypeValue(Fields& f, int form, ValueHolder holder);

// The elements of a reference: "Enmr", "indx", "name", "prop", "rele", and
// "Idnt" (a layer chosen by its ID), laid out as "rele" is.
bool AnalyzeEnumeratedReference(Fields& f, int form, ValueHolder holder);
bool AnalyzeIndexReference(Fields& f, int form, ValueHolder holder);
bool AnalyzeNameReference(Fields& f, int form, ValueHolder holder);
bool AnalyzePropertyReference(Fields& f, int form, ValueHolder holder);
bool AnalyzeOffsetReference(Fields& f, int form, ValueHolder holder);
bool AnalyzeIdentifierReference(Fields& f, int form, ValueHolder holder);

}  // namespace zud
