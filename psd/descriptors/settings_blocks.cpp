// The fill settings of fill layers and the object based effects: versions,
// one descriptor and whatever the descriptor leaves of the block.
#include "input/fields.h"
#include "psd/descriptors/descriptor_blocks.h"
#include "psd/descriptors/descriptor_parser.h"
#include "psd/descriptors/type_codes.h"
#include "psd/layers/block_header.h"

namespace zud {
namespace {

const char* DescriptorVersionText(uint32_t version) { return version == 16 ? "For Photoshop 6.0" : nullptr; }

// The block's descriptor under a guard, then its rest as `restLabel` (chosen
// by the size of the rest). Length + 4, or -1.
int64_t GuardedDescriptorAndRest(PsdAnalyzer& a, int level, uint32_t length, uint32_t* left, uint32_t code,
                                 const char* (*restLabel)(uint32_t rest)) {
  if (*left == 0) return BlockResult(length);
  DescriptorMark mark;
  if (!SaveDescriptorMark(a, &mark, "Descriptor", *left)) return -1;
  switch (ParseUnderGuard(a, mark, level + 1, left, code, kFullForm)) {
    case GuardOutcome::Failed: return -1;
    case GuardOutcome::RolledBack: return BlockResult(length);
    case GuardOutcome::Parsed: break;
  }
  Fields f(a, left, code, code);
  f.unknown(restLabel(*left), *left);
  return f ? BlockResult(length) : -1;
}

const char* UnknownRest(uint32_t) { return "Unkown data"; }
const char* PaddingOrUnknown(uint32_t rest) { return rest < 4 ? "Padding" : "Unkown data"; }

}  // namespace

int64_t AnalyzeDescriptorFillBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                                   uint32_t* remaining, uint32_t ownCode, uint32_t containerCode) {
  uint32_t length = 0;
  if (!OpenFixedBlock(a, level, kDeepestContainer, signature, key, remaining, ownCode, containerCode, 4, &length))
    return -1;
  if (length == 0) return 4;
  uint32_t left = length;
  Fields f(a, &left, ownCode, ownCode);
  f.text(DescriptorVersionText(f.u32("Version")));
  if (!f) return -1;
  return GuardedDescriptorAndRest(a, level, length, &left, ownCode, UnknownRest);
}

int64_t AnalyzeObjectEffectsBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                                  uint32_t* remaining, uint32_t containerCode) {
  const uint32_t code = kErrObjectEffectsBlock;
  uint32_t length = 0;
  if (!OpenFixedBlock(a, level, kDeepestContainer, signature, key, remaining, code, containerCode, 8, &length))
    return -1;
  if (length == 0) return 4;
  uint32_t left = length;
  Fields f(a, &left, code, code);
  f.u32("Object effects version");
  f.text(DescriptorVersionText(f.u32("Descriptor version")));
  if (!f) return -1;
  return GuardedDescriptorAndRest(a, level, length, &left, code, PaddingOrUnknown);
}

}  // namespace zud
