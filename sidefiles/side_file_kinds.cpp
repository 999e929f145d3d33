// The side files by extension: the one list of their extensions, in the
// order the plug-in's file pattern names them.
#include <cstring>

#include "sidefiles/actions_file.h"
#include "sidefiles/side_files.h"

namespace zud {
namespace {

// The .acv and .crv rows share one analyzer, code and report line. Lookup takes the first matching
// row, so each extension must stand here once.
const SideFileKind kSideFiles[] = {
    {".atn", AnalyzeActionFile, kErrActionFile, "File format        : Adobe Photoshop action file format\r\n"},
    {".aco", AnalyzeSwatchFile, kErrSwatchFile, "File format        : Adobe Photoshop Color file format\r\n"},
    {".act", AnalyzeColorTableFile, kErrColorTableFile,
     "File format        : Adobe Photoshop Color table file format\r\n"},
    {".acv", AnalyzeCurvesFile, kErrCurvesFile, "File format        : Adobe Photoshop Curve file format\r\n"},
    {".ado", AnalyzeDuotoneFile, kErrDuotoneFile, "File format        : Adobe Photoshop Duotone file format\r\n"},
    {".crv", AnalyzeCurvesFile, kErrCurvesFile, "File format        : Adobe Photoshop Curve file format\r\n"},
};

}  // namespace

const SideFileKind* SideFileKindsBegin() { return kSideFiles; }
const SideFileKind* SideFileKindsEnd() { return kSideFiles + sizeof kSideFiles / sizeof kSideFiles[0]; }

// The comparison is exact, dot and case included: ".aco" finds the swatch row, "aco" and ".ACO"
// give null. The returned pointer refers to the static table, so nobody frees it.
const SideFileKind* SideFileOf(const char* extension) {
  for (const SideFileKind& kind : kSideFiles)
    if (std::strcmp(extension, kind.extension) == 0) return &kind;
  return nullptr;
}

bool AnalyzeSideFile(PsdAnalyzer& a, const SideFileKind& kind, int level) {
  // The kind's code fills both code arguments, so its analyzer needs no code of its own to report.
  Fields file(a, level, a.LeftInFile(), kind.code, kind.code);
  return kind.analyze(file);
}

}  // namespace zud
