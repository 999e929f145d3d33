// Actions files: a set of recorded actions, each a list of commands with an
// event, a name and, usually, a descriptor of the command's settings.
// Versions 12 and above share one layout, earlier versions an older one with
// flagged descriptors. A descriptor that cannot be read is replaced by one
// field with a note: in the current layout it ends the analysis (the field
// covers the rest of the file), in the old layout only its command.
#pragma once
#include <cstdint>

#include "input/fields.h"
#include "input/psd_analyzer.h"

namespace zud {

// A file that does not fit its layout, and every read cut short in it.
constexpr uint32_t kErrActionFile = 202;

// The whole file from the current position: action sets as nodes at the
// cursor's level, their commands one level deeper. False with the code set.
bool AnalyzeActionFile(Fields& file);
// The old layout, from the byte after the version to the end of the file.
bool AnalyzeOldActionSets(Fields& file);

}  // namespace zud
