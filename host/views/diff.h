// zudhost --diff A B: the trees of two files compared by structure, not by
// offset (see diff_tree.h for how items are paired). The text is a unified
// listing:
//
//   --- a.aco
//   +++ b.aco
//   @@ / @@
//      Version  @0 size 2  1
//   -  Count  @2 size 2  3
//   +  Count  @2 size 2  4
//      Color[1]
//   @@ / @@
//      Color[3]
//   +  Color[4]
//   +    Color space  @34 size 2  0 = RGB
//   +    Color data  @36 size 8  3000 = Red  0 = Green  0 = Blue  0 = Unused
//      Version  @34 → @44 size 2  2
//   ~  later items moved by +10 bytes (@34 in A is @44 in B)
//   1 changed, 1 added, 0 removed
//
// ' ' an item the same in both (context), '-' as it is in A, '+' as it is
// in B; an added or removed node comes with everything below it. Offsets
// that only move are not listed: a '~' line says from where items stand N
// bytes later (or earlier). The exit status is diff's: 0 the same (and
// nothing printed, but for the document of --json), 1 different, 2 trouble.
#pragma once
#include <string>
#include <vector>

#include "host/views/analysis.h"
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
