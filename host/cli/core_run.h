// Runs an analysis with the analysis core linked into zudhost rather than
// through the loaded plug-in, so that a failed run can still show how far it
// got: the plug-in's exports hand out all the data or none.
#pragma once
#include <string>

#include "host/views/analysis.h"

namespace zud {
namespace host {

// `language` 0 Japanese, 1 English; the path should be absolute. The data is
// kept on failure too (Analysis::kept), with the message in `error`.
Analysis AnalyzeKeepingData(const std::string& path, int language, bool wantReport);

}  // namespace host
}  // namespace zud
