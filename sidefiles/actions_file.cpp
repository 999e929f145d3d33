// Actions files of version 12 and above, and the choice of the layout by the version.
#include "sidefiles/actions_file.h"
#include "sidefiles/side_files.h"

#include "errors/error_codes.h"
#include "errors/last_error.h"
#include "input/fields.h"
#include "input/shared_fields.h"
#include "psd/descriptors/descriptor_parser.h"
#include "psd/descriptors/type_codes.h"
#include "sidefiles/action_fields.h"

namespace zud {
namespace {

const char* VersionText(uint32_t version) {
  switch (version) {
    case 7: return "For Photoshop 4.0";
    case 12: return "For Photoshop 5.0";
    case 16: return "For Photoshop 6.0";
    case 17: return "For Photoshop 7.0";
    default: return nullptr;
  }
}

// A u32 count of UTF-16 units shown as "Length of unicode string", then the units.
bool UnicodeName(Fields& f, const char* label) {
  const uint32_t units = f.u32("Length of unicode string");
  return f.unicodeChars(units, label, false);
}

enum class Command { Read, RolledBack, Failed };

// One command: its opening, the dictionary name and the descriptor, under a
// guard that covers the rest of the file.
Command AnalyzeCommand(Fields& f, uint32_t* left, int level, int number, uint32_t version) {
  PsdAnalyzer& a = f.analyzer();  // the guard marks and cuts back the context's stream
  CommandOpening(f, level + 1, number, "itemID");
  LengthAndByteString(f, "Dictionary name");
  const int32_t hasDescriptor = f.i32("Has descriptor");
  if (!f) return Command::Failed;
  DescriptorMark mark;
  if (!SaveDescriptorMark(a, &mark, "Unanalyzed data", *left)) return Command::Failed;
  if (hasDescriptor != -1) return Command::Read;
  const int form = version >= 16 ? kFullForm : kCompactForm;
  switch (ParseUnderGuard(a, mark, level + 2, left, kErrActionFile, form, true)) {
    case GuardOutcome::Parsed: return Command::Read;
    case GuardOutcome::RolledBack: return Command::RolledBack;
    case GuardOutcome::Failed: break;
  }
  return Command::Failed;
}

}  // namespace

bool AnalyzeActionFile(Fields& f) {
  const int level = f.level();
  const uint32_t version = f.u32("Version");
  f.text(VersionText(version));
  if (!f) return false;
  if (version < 12) return AnalyzeOldActionSets(f);

  UnicodeName(f, "Actions set name(unicode string)");
  f.need(5);
  f.u8("Expanded");
  const int32_t actions = static_cast<int32_t>(f.u32("Set children(number of action set)"));
  for (int32_t i = 1; f && i <= actions; ++i) {
    if (!ActionSetNode(f, level, i)) break;
    f.need(10);
    f.u16("Index of action set");
    f.u8("Shift key");
    f.u8("Command key");
    f.u16("Color index");
    UnicodeName(f, "Actions name(unicode string)");
    f.need(5);
    f.u8("Expanded");
    const int32_t commands = static_cast<int32_t>(f.u32("Children(number of items)"));
    for (int32_t c = 1; f && c <= commands; ++c) {
      switch (AnalyzeCommand(f, f.count(), level, c, version)) {
        case Command::Read: break;
        case Command::RolledBack: return true;  // the guard's field covers the rest of the file
        case Command::Failed: return false;
      }
    }
  }
  f.unknown("Unkown data", f.remaining());
  return f.ok();
}

}  // namespace zud
