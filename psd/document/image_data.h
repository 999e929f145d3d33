// The image data section.
#pragma once
#include "input/psd_analyzer.h"

namespace zud {

bool AnalyzeImageData(PsdAnalyzer& a, int level);

}  // namespace zud
