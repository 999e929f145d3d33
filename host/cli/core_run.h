// Runs an analysis with the analysis core linked into zudhost rather than
// through the loaded plug-in, so that a failed run can still show how far it
// got: the plug-in's exports hand out all the data or none.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "host/analysis/analysis.h"

namespace zud {
namespace host {

// `language` 0 Japanese, 1 English; the path should be absolute. The data is
// kept on failure too (Analysis::kept), with the message in `error`.
Analysis AnalyzeKeepingData(const std::string& path, int language, bool wantReport);

// The kept data of a failed run without the fields that the file of
// `fileSize` bytes does not hold whole (those read past its end), so that
// no view shows bytes the file lacks. Nodes stay; so does a cut last record.
std::string WithoutFieldsPastEnd(std::string_view data, uint64_t fileSize);

}  // namespace host
}  // namespace zud
