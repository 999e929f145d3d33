// Descriptors: self-describing records that name a class and list key/value
// items, each value tagged with a four-character type code. The containers
// (descriptors in their three forms, object arrays, lists, references) show
// each item and hand its value to the analyzer its type code names
// (value_dispatch.h), through a cursor of the value one level deeper.
//
// They are value analyzers (descriptor_values.h): each reads through the
// cursor of its node, which shares the count of the whole descriptor and
// carries the descriptor's code; short data, a short read and a type code it
// does not accept set that code, a read error code 3. Each returns true when
// read, false after a failure whose code is set. Their nodes are refused at a
// level above 12 with code 7.
//
// A descriptor is parsed under a guard, so that one that cannot be read costs
// its own output only:
//
//   DescriptorMark mark;
//   SaveDescriptorMark(a, &mark, "Descriptor", n);
//   switch (ParseUnderGuard(a, mark, level, &n, code, kFullForm)) { ... }
#pragma once
#include <cstdint>

#include "input/fields.h"
#include "input/psd_analyzer.h"
#include "output/sf_stream.h"
#include "psd/descriptors/descriptor_values.h"

namespace zud {

// "Objc", "GlbO": a descriptor of `form`. Form 3: a Unicode name, an ID
// string class ID, items keyed by ID strings. Form 2: a four-character class
// ID, items keyed by four characters. Form 1: items with a key and a flag word
// until the count is used up.
bool AnalyzeDescriptor(Fields& f, int form, ValueHolder holder);
// The same, with the class ID of form 2 left out (the outermost descriptor of an action item).
bool AnalyzeClasslessDescriptor(Fields& f, int form, ValueHolder holder);
// "ObAr": a leading word, then a form 3 descriptor.
bool AnalyzeObjectArray(Fields& f, int form, ValueHolder holder);
// "VlLs": a count and that many typed values.
bool AnalyzeList(Fields& f, int form, ValueHolder holder);
// "obj ": typed elements; one after a class ID and a key in form 1, a counted run in forms 2 and 3.
bool AnalyzeReference(Fields& f, int form, ValueHolder holder);

// The saved state of a guarded parse.
struct DescriptorMark {
  StreamMark streamMark;  // the output to cut back to
  uint32_t offset = 0;    // the first byte of the guarded data
  uint32_t size = 0;      // the number of guarded bytes
  char label[260] = {};   // the label of the field that replaces the output
};

// Marks the output and the file position; the label is cut to 259
// characters. False without a mark or a label, or when the stream refuses.
bool SaveDescriptorMark(PsdAnalyzer& a, DescriptorMark* mark, Str label, uint32_t size);
// Drops every record written since the mark, moves the file past the guarded
// data and shows that data as one field with a note. False when any of it fails.
bool RollBackDescriptor(PsdAnalyzer& a, const DescriptorMark* mark);

// What became of a descriptor parsed under a guard.
enum class GuardOutcome {
  Parsed,      // read to its end; `count` holds what is left
  RolledBack,  // replaced by the guard's field; the file stands after the guarded data
  Failed,      // the rollback failed too
};
// Parses a descriptor of `form` (form 2 with its class ID left out when
// `skipClassId`) with the node label "Descriptor"; on failure rolls back to `mark`.
GuardOutcome ParseUnderGuard(PsdAnalyzer& a, const DescriptorMark& mark, int level, uint32_t* count, uint32_t code,
                             int form, bool skipClassId = false);

// The note of the field that replaces a descriptor that could not be read.
extern const char kDescriptorSkippedNote[];

}  // namespace zud
