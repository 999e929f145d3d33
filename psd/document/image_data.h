// The image data section.
#pragma once
#include "input/psd_analyzer.h"

namespace zud {

int AnalyzeImageData(PsdAnalyzer& a, int level);

}  // namespace zud
