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
  PsdAnalyzer& a = f.analyzer();
  bool ok = a.Label(label, kFieldLevel) && EmitOffset(a.stream, offset) >= 0 &&
            EmitSize(a.stream, 8u * N) >= 0;
  for (int k = 0; ok && k < N; ++k) ok = EmitValue(a.stream, 8, &values[k], kDouble) >= 0 && a.Text(parts[k]);
  return f.check(ok);
}

const char* When(bool condition) { return condition ? "For Photoshop 6.0" : nullptr; }

}  // namespace

int64_t AnalyzeTypeToolObjectBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                                   uint32_t* remaining, uint32_t containerCode) {
  const uint32_t code = kErrTypeToolObjectBlock;
  uint32_t length = 0;
  if (!OpenFixedBlock(a, level, kDeepestContainer, signature, key, remaining, code, containerCode, 56, &length))
    return -1;
  if (length == 0) return 4;
  uint32_t left = length;
  DescriptorMark mark;
  if (!SaveDescriptorMark(a, &mark, "Data", left)) return -1;

  Fields f(a, &left, code, code);
  f.text(When(f.u16("Version") == 1));
  DoublesField(f, "Transform", kTransformParts);
  f.text(When(f.u16("Text descriptor version") == 50));
  f.text(When(f.u32("Descriptor version") == 16));
  if (!f) return -1;
  GuardOutcome text = ParseUnderGuard(a, mark, level + 1, &left, code, kFullForm);
  if (text != GuardOutcome::Parsed) return text == GuardOutcome::Failed ? -1 : BlockResult(length);

  f.need(6);
  f.text(When(f.u16("Wrap descriptor version") == 1));
  f.text(When(f.u32("Descriptor version") == 16));
  if (!f) return -1;
  GuardOutcome warp = ParseUnderGuard(a, mark, level + 1, &left, code, kFullForm);
  if (warp != GuardOutcome::Parsed) return warp == GuardOutcome::Failed ? -1 : BlockResult(length);

  // Text layers as editors write them end in a rectangle of four 4-byte
  // values (shown as bit patterns: readers disagree on their type); a block
  // with room for four doubles is read as doubles.
  if (left >= 32) {
    DoublesField(f, "Wrap rectangle as double", kRectangleParts);
  } else if (f.group("Wrap rectangle", 16)) {
    for (const char* part : kRectangleParts) f.partBits32(part);
  }
  f.unknown("Unkown data", left);
  return f ? BlockResult(length) : -1;
}

}  // namespace zud
