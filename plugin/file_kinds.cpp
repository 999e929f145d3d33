// The side files by extension.
#include <cstring>

#include "plugin/analysis_run.h"
#include "sidefiles/actions_file.h"
#include "sidefiles/side_files.h"

namespace zud {
namespace {

// The side files, tested in this order: the one list of their extensions.
const SideFileKind kSideFiles[] = {
    {".atn", AnalyzeActionFile, kErrActionFile},
    {".aco", AnalyzeSwatchFile, kErrSwatchFile},
    {".act", AnalyzeColorTableFile, kErrColorTableFile},
    {".acv", AnalyzeCurvesFile, kErrCurvesFile},
    {".crv", AnalyzeCurvesFile, kErrCurvesFile},
    {".ado", AnalyzeDuotoneFile, kErrDuotoneFile},
};

}  // namespace

const SideFileKind* SideFileOf(const char* extension) {
  for (const SideFileKind& kind : kSideFiles)
    if (std::strcmp(extension, kind.extension) == 0) return &kind;
  return nullptr;
}

}  // namespace zud
