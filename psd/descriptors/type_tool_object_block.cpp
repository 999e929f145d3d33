// The type tool object setting: a transform, the text descriptor, the warp
// descriptor and the warp rectangle. Both descriptors roll back to the first
// data byte, so a failure in either leaves one field "Data" for the block.
#include "input/fields.h"
#include "psd/descriptors/descriptor_blocks.h"
#include "psd/descriptors/descriptor_parser.h"
#include "psd/descriptors/type_codes.h"
#include "psd/layers/block_header.h"

namespace zud {
namespace {

const char* const kTransformParts[] = {"xx", "xy", "yx", "yy", "tx", "ty"};
const char* const kRectangleParts[] = {"Left", "Top", "Right", "Bottom"};

// One field of `N` doubles, each value followed by the name of its part.
template <int N>
bool DoublesField(Fields& f, Str label, const char* const (&parts)[N]) {
  double values[N] = {};
  uint32_t offset = 0;
  for (int k = 0; k < N; ++k) {
    f.read(values[k]);
    if (k == 0) offset = f.lastOffset();
  }
  if (!f) return false;
  f.item(label, offset, 8u * N);
  for (int k = 0; k < N; ++k) {
    f.value(&values[k], 8, kDouble);
    f.text(parts[k]);
  }
  return f.ok();
}

const char* When(bool condition) { return condition ? "For Photoshop 6.0" : nullptr; }

}  // namespace

bool AnalyzeTypeToolObjectBlock(Fields& f, const char*) {
  PsdAnalyzer& a = f.analyzer();  // the guard marks and cuts back the context's stream
  const uint32_t code = kErrTypeToolObjectBlock;
  DescriptorMark mark;
  if (!SaveDescriptorMark(a, &mark, "Data", f.remaining())) return false;

  f.text(When(f.u16("Version") == 1));
  DoublesField(f, "Transform", kTransformParts);
  f.text(When(f.u16("Text descriptor version") == 50));
  f.text(When(f.u32("Descriptor version") == 16));
  if (!f) return false;
  GuardOutcome text = ParseUnderGuard(a, mark, f.level() + 1, f.count(), code, kFullForm);
  if (text != GuardOutcome::Parsed) return text != GuardOutcome::Failed;

  f.need(6);
  f.text(When(f.u16("Wrap descriptor version") == 1));
  f.text(When(f.u32("Descriptor version") == 16));
  if (!f) return false;
  GuardOutcome warp = ParseUnderGuard(a, mark, f.level() + 1, f.count(), code, kFullForm);
  if (warp != GuardOutcome::Parsed) return warp != GuardOutcome::Failed;

  // Text layers as editors write them end in a rectangle of four 4-byte
  // values (shown as bit patterns: readers disagree on their type); a block
  // with room for four doubles is read as doubles.
  if (f.remaining() >= 32) {
    DoublesField(f, "Wrap rectangle as double", kRectangleParts);
  } else if (f.group("Wrap rectangle", 16)) {
    for (const char* part : kRectangleParts) f.partBits32(part);
  }
  return f.unknown("Unkown data", f.remaining());
}

}  // namespace zud
