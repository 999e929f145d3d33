// The choice of the analyzer of a value by its type code, for each kind of
// container.
#pragma once
#include <cstdint>

#include "input/psd_analyzer.h"

namespace zud {

// What holds the value: the containers accept slightly different type codes.
enum class ValueHolder {
  Descriptor,  // a descriptor of the given form, or an object array (form 3)
  List,        // a list of the given form
};

// Analyzes the value of type code `type` with the analyzer the holder and the
// form call for. A type code the holder does not accept sets `code`.
int64_t AnalyzeValue(PsdAnalyzer& a, uint32_t type, int level, Str label, uint32_t* count, uint32_t code,
                     int form, ValueHolder holder);

// The same for an element of a reference ("Idnt" and unknown codes are refused).
int64_t AnalyzeReferenceElement(PsdAnalyzer& a, uint32_t type, int level, Str label, uint32_t* count,
                                uint32_t code, int form);

}  // namespace zud
