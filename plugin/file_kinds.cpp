// The analyzer of each side file, by extension, tested in this order.
#include <cstring>

#include "plugin/analysis_run.h"
#include "sidefiles/actions_file.h"
#include "sidefiles/side_files.h"

namespace zud {
namespace {

struct SideFileKind {
  const char* extension;
  FileAnalyzer analyzer;  // null until the analyzer of the kind is present
};

const SideFileKind kSideFiles[] = {
    {".atn", AnalyzeActionFile},
    {".aco", AnalyzeSwatchFile},
    {".act", AnalyzeColorTableFile},
    {".acv", AnalyzeCurvesFile},
    {".crv", AnalyzeCurvesFile},
    {".ado", AnalyzeDuotoneFile},
};

}  // namespace

FileAnalyzer SideFileAnalyzer(const char* extension, bool* known) {
  for (const SideFileKind& kind : kSideFiles) {
    if (std::strcmp(extension, kind.extension) == 0) {
      *known = true;
      return kind.analyzer;
    }
  }
  *known = false;
  return nullptr;
}

}  // namespace zud
