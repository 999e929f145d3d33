// The fill settings of fill layers and the object based effects: versions,
// one descriptor and whatever the descriptor leaves of the block.
#include "input/fields.h"
#include "psd/descriptors/descriptor_blocks.h"
#include "psd/descriptors/descriptor_parser.h"
#include "psd/descriptors/type_codes.h"

namespace zud {
namespace {

const char* DescriptorVersionText(uint32_t version) { return version == 16 ? "For Photoshop 6.0" : nullptr; }

// The block's descriptor under a guard, then its rest as `restLabel` (chosen
// by the size of the rest).
bool GuardedDescriptorAndRest(Fields& f, const char* (*restLabel)(uint32_t rest)) {
  if (f.remaining() == 0) return true;
  PsdAnalyzer& a = f.analyzer();  // the guard marks and cuts back the context's stream
  DescriptorMark mark;
  if (!SaveDescriptorMark(a, &mark, "Descriptor", f.remaining())) return false;
  switch (ParseUnderGuard(a, mark, f.level() + 1, f.count(), f.fitCode(), kFullForm)) {
    case GuardOutcome::Failed: return false;
    case GuardOutcome::RolledBack: return true;
    case GuardOutcome::Parsed: break;
  }
  return f.unknown(restLabel(f.remaining()), f.remaining());
}

const char* UnknownRest(uint32_t) { return "Unkown data"; }
const char* PaddingOrUnknown(uint32_t rest) { return rest < 4 ? "Padding" : "Unkown data"; }

}  // namespace

bool AnalyzeDescriptorFillBlock(Fields& f, const char*) {
  f.text(DescriptorVersionText(f.u32("Version")));
  return f && GuardedDescriptorAndRest(f, UnknownRest);
}

bool AnalyzeObjectEffectsBlock(Fields& f, const char*) {
  f.u32("Object effects version");
  f.text(DescriptorVersionText(f.u32("Descriptor version")));
  return f && GuardedDescriptorAndRest(f, PaddingOrUnknown);
}

}  // namespace zud
