// Actions files below version 12: sets with byte-string names, and commands
// whose size precedes a flagged descriptor.
#include "input/fields.h"
#include "input/shared_fields.h"
#include "psd/descriptors/descriptor_parser.h"
#include "psd/descriptors/type_codes.h"
#include "sidefiles/action_fields.h"
#include "sidefiles/actions_file.h"
#include "sidefiles/side_files.h"

namespace zud {
namespace {

// The size of the rest of a command and its descriptor, which a guard covers
// alone: a descriptor that cannot be read costs only its command.
bool CommandDescriptor(Fields& f, uint32_t* left, int level) {
  PsdAnalyzer& a = f.analyzer();  // the guard marks and cuts back the context's stream
  uint32_t size = f.u32("Size(this action item size to follow)");
  if (!f.need(size) || size == 0) return f.ok();
  if (size < 4) return f.fail(kErrActionFile);
  f.u32("Unkown(maybe descriptor version)");
  size -= 4;
  DescriptorMark mark;
  if (!f || !f.check(SaveDescriptorMark(a, &mark, "Unanalyzed data", size))) return false;
  if (size == 0) return true;
  *left -= size;  // the descriptor reads from its own count
  switch (ParseUnderGuard(a, mark, level + 2, &size, kErrActionFile, kFlaggedForm)) {
    case GuardOutcome::Parsed: break;
    case GuardOutcome::RolledBack: return true;
    case GuardOutcome::Failed: return f.check(false);
  }
  return f.check(AnalyzeUnknownData(a, "Unkown data", size) >= 0);
}

}  // namespace

bool AnalyzeOldActionSets(Fields& f) {
  const int level = f.level();
  const int32_t sets = static_cast<int32_t>(f.u32("Number of action sets)"));
  for (int32_t s = 1; f && s <= sets; ++s) {
    if (!ActionSetNode(f, level, s)) break;
    f.need(8);
    f.u32("Unkown data");
    LengthAndByteString(f, "Actions set name");
    f.need(5);
    f.u8("Expanded");
    const int32_t commands = static_cast<int32_t>(f.u32("Children(number of items)"));
    for (int32_t c = 1; f && c <= commands; ++c) {
      CommandOpening(f, level + 1, c, "Event");
      LengthAndByteString(f, "Action item name");
      CommandDescriptor(f, f.count(), level);
    }
  }
  if (!f || f.remaining() == 0) return f.ok();
  return f.endLevel(level + 1) && f.unknown("Unkown data(Allways 0x0000000100000000)", f.remaining());
}

}  // namespace zud
