// The label-only node that each value and container of a descriptor opens,
// and how it ends.
#pragma once
#include <cstdint>

#include "input/fields.h"
#include "input/psd_analyzer.h"
#include "psd/descriptors/type_codes.h"

namespace zud {

// Without a label nothing is shown and any level is accepted; with one, a
// level above `deepest` is refused with code 7 and the label is emitted alone.
// A missing count is refused with code 1.
bool OpenDescriptorNode(PsdAnalyzer& a, Str label, int level, int deepest, const uint32_t* count);

// Ends what OpenDescriptorNode opened: the level end (with a label), then the
// bytes taken from `count` since it held `before`, or -1 when `f` failed.
int64_t CloseDescriptorNode(Fields& f, Str label, int level, uint32_t before, const uint32_t* count);

// A value's node around the fields that `body(f)` reads with the value's
// code: opened, read, closed, and the bytes taken from `count` returned.
template <typename Body>
int64_t ValueNode(PsdAnalyzer& a, Str label, int level, uint32_t* count, uint32_t code, Body body) {
  if (!OpenDescriptorNode(a, label, level, kDeepestValue, count)) return -1;
  const uint32_t before = *count;
  Fields f(a, count, code, code);
  body(f);
  return CloseDescriptorNode(f, label, level, before, count);
}

// An ID string or a class name read into the run of `f`: nothing once `f`
// has failed, and a failure of the reader fails `f`.
bool IdStringField(Fields& f, Str label, uint32_t* count, uint32_t code);
bool ClassNameField(Fields& f, Str label, uint32_t* count, uint32_t code);

}  // namespace zud
