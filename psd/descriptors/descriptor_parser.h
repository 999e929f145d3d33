// Descriptors: self-describing records that name a class and list key/value
// items, each value tagged with a four-character type code. The containers
// (descriptors in their three forms, object arrays, lists, references) show
// each item and hand its value to the analyzer its type code names.
//
// Every container reads from the current position, checks each read against
// `count` (shared with everything nested in it) and deducts it; short data, a
// short read and a type code it does not accept set `code`, a read error
// code 3. Given a label it shows the label alone as its node at `level`, its
// fields below it, its values one level deeper, and the node's level end; it
// refuses a level above 12 with code 7. Each returns the bytes consumed, or -1.
//
// A descriptor is parsed under a guard, so that one that cannot be read costs
// its own output only:
//
//   DescriptorMark mark;
//   SaveDescriptorMark(a, &mark, "Descriptor", n);
//   if (AnalyzeDescriptor(a, level, "Descriptor", &n, code) < 0 && RollBackDescriptor(a, &mark) < 0)
//     return -1;
#pragma once
#include <cstdint>

#include "input/psd_analyzer.h"
#include "output/sf_stream.h"

namespace zud {

// Form 3: a Unicode name, an ID string class ID, items keyed by ID strings.
int64_t AnalyzeDescriptor(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code);
// Form 2: a four-character class ID (unless `skipClassId`), items keyed by four characters.
int64_t AnalyzeCompactDescriptor(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code,
                                 bool skipClassId);
// Form 1: items with a key and a flag word until `count` is used up.
int64_t AnalyzeFlaggedDescriptor(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code);
// "ObAr": a leading word, then a form 3 descriptor.
int64_t AnalyzeObjectArray(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code);
// "VlLs": a count and that many typed values.
int64_t AnalyzeList(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code, int form);
// "obj ": typed elements; one after a class ID and a key in form 1, a counted run in forms 2 and 3.
int64_t AnalyzeReference(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code,
                         int form);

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
// data and shows that data as one field with a note. The mark's size, or -1.
int64_t RollBackDescriptor(PsdAnalyzer& a, const DescriptorMark* mark);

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
