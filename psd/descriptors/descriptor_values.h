// The values a descriptor item carries, and the readers of ID strings and
// class names that the containers use too. Every analyzer reads from the
// current position, checks each read against `count` (the bytes the
// descriptor may still occupy, shared by every container and value of one
// descriptor) and deducts it; data that runs short or is cut short sets
// `code`, a read error code 3. They return the bytes consumed, or -1.
//
// Given a label, a value shows it as a node of its own at `level` (label
// alone, no offset or size), its fields below it and the node's level end;
// a level above 13 is refused with code 7.
#pragma once
#include <cstdint>

#include "input/psd_analyzer.h"

namespace zud {

// A u32 length and that many characters, or four characters when the length
// is 0: one field of size 4 + length (8 for 0) showing at most 255 characters.
int64_t AnalyzeIdString(PsdAnalyzer& a, Str label, uint32_t* count, uint32_t code);
// A u32 length and that many UTF-16 units, or a four-character class ID when it is 0.
int64_t AnalyzeClassName(PsdAnalyzer& a, Str label, uint32_t* count, uint32_t code);

// "TEXT": bytes with a u32 length in form 1, a Unicode string in forms 2 and 3.
int64_t AnalyzeTextValue(PsdAnalyzer& a, int level, Str label, Str lengthLabel,
                         Str stringLabel, uint32_t* count, uint32_t code, int form);
// "UntF": a unit and a double.
int64_t AnalyzeUnitFloat(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code);
// "UnFl": a unit, a count and that many doubles.
int64_t AnalyzeUnitFloatList(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code);
// "doub", "long", "bool".
int64_t AnalyzeDoubleValue(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code);
int64_t AnalyzeIntegerValue(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code);
int64_t AnalyzeBooleanValue(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code);
// "alis": a u32 length and data that is shown but not dissected.
int64_t AnalyzeAliasValue(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code);

// "Clss"/"GlbC", "enum" and "type".
int64_t AnalyzeClassValue(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code, int form);
int64_t AnalyzeEnumeratedValue(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code,
                               int form);
int64_t AnalyzeTypeValue(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code, int form);

// The elements of a reference: "Enmr", "indx", "name", "prop", "rele".
int64_t AnalyzeEnumeratedReference(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code,
                                   int form);
int64_t AnalyzeIndexReference(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code,
                              int form);
int64_t AnalyzeNameReference(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code,
                             int form);
int64_t AnalyzePropertyReference(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code,
                                 int form);
int64_t AnalyzeOffsetReference(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code,
                               int form);

}  // namespace zud
