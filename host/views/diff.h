// zudhost --diff A B: the trees of two files compared by structure, not by
// offset (see diff_tree.h for how items are paired, diff_identity.h for what
// identifies them). The text is a unified listing:
//
//   --- a.psd
//   +++ b.psd
//   @@ /Image resources section @@
//      Image resource 1005 (ResolutionInfo structure)  @34 size 28
//   -  Image resource 1037 (Global Angle)  @62 size 16
//   -    ID  @66 size 2  1037 = Global Angle
//      Image resource 1024 (Layer state information)  @78 → @62 size 14
//   ~  later items moved by -16 bytes (@78 in A is @62 in B)
//   @@ /Layer and mask infomation section/Layer info section/Layer structure @@
//      Layer record "Back"  @86 size 90
//   >  Layer record "Front"  @266 → @176  moved from place 3 to 2
//      Layer record "Middle"  @176 → @266 size 90
//   @@ /Layer and mask infomation section/Layer info section/Channel image data @@
//   -  Image data  @358 size 406
//   +  Image data  @358 size 406  [bytes differ: 256 of 406, first at +136]
//   1 changed, 0 added, 1 removed, 1 moved
//
// ' ' an item the same in both (context), '-' as it is in A, '+' as it is
// in B; an added or removed node comes with everything below it; '>' an
// item the identity table names that changed place. A node is shown by its
// name where it has one. Offsets that only move are not listed: a '~' line
// says from where items stand N bytes later (or earlier). The exit status is
// diff's: 0 the same (and nothing printed, but for the document of --json),
// 1 different, 2 trouble.
#pragma once
#include <string>
#include <vector>

#include "host/analysis/analysis.h"
#include "host/views/summary.h"

namespace zud {
namespace host {

struct DiffSide {
  std::string file;  // as given
  int support = 0;   // what the plug-in's support test said: 1 document, 2 side file
  Analysis analysis;
  std::string shown;    // the name the listing gives it, when not `file`
  bool absent = false;  // no file on this side (git's /dev/null): everything is added or removed
};

struct DiffOutcome {
  int status = 2;
  std::string out;  // the listing or the JSON document
  std::string err;  // why a file could not be compared
};

// The comparison of two analyses; `json` for one JSON document instead of
// the listing.
DiffOutcome DiffFiles(const DiffSide& a, const DiffSide& b, bool json, bool japanese);

// Analyses both files and prints the comparison; returns the exit status.
int RunDiff(const std::string& fileA, const std::string& fileB, bool json, bool japanese,
            const SupportedFn& supported, const AnalyzeFn& analyze);

class DiffTree;
// What a line shows of an item: a node by its name where the identity table
// has one, else its label; and its values, texts and notes ("  value",
// " = text", " ! note"), or the text zudhost read from the file (with the
// words that say so when `marked`).
std::string ItemLabel(const DiffTree& t, uint32_t i);
std::string ItemParts(const DiffTree& t, uint32_t i, bool marked = true);

}  // namespace host
}  // namespace zud
