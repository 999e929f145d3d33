// The analyzer of each side file, by extension, tested in this order.
#include <cstring>

#include "plugin/analysis_run.h"
#include "sidefiles/actions_file.h"

namespace zud {
namespace {

struct SideFileKind {
  const char* extension;
  FileAnalyzer analyzer;  // null until the analyzer of the kind is present
};

const SideFileKind kSideFiles[] = {
    {".atn", AnalyzeActionFile},
    {".aco", nullptr},  // color swatches
    {".act", nullptr},  // color table
    {".acv", nullptr},  // curves
    {".crv", nullptr},  // curves
    {".ado", nullptr},  // duotone options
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
