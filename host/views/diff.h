// zudhost --diff A B: the trees of two files compared by structure, not by
// offset (see diff_tree.h for how items are paired). The text is a unified
// listing:
//
//   --- a.psd
//   +++ b.psd
//   @@ /Image resources section/Resource block [2] @@
//      Resource ID  @60 size 2  1011
//   -  Print flags  @72 size 9  ...
//   +  Print flags  @72 size 9  ...
//   ~  later items moved by +4 bytes (@98 in A is @102 in B)
//   3 changed, 1 added, 0 removed
//
// ' ' an item the same in both (context), '-' as it is in A, '+' as it is
// in B; an added or removed node comes with everything below it. Offsets
// that only move are not listed: a '~' line says from where items stand N
// bytes later (or earlier). The exit status is diff's: 0 the same (and
// nothing printed), 1 different, 2 trouble.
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

}  // namespace host
}  // namespace zud
