// A Photoshop document: five sections in file order.
#pragma once
#include <cstdint>

#include "input/four_chars.h"
#include "input/psd_analyzer.h"

namespace zud {

// The signature a document starts with.
constexpr uint32_t kPsdSignature = FourChars("8BPS");
// The extension the plug-in offers documents under (a large document's .psb
// is analysed too when a host passes one).
constexpr char kDocumentExtension[] = ".psd";

// The whole document after its signature was read, and its sections; each
// returns true when it read its part, false with the code set.
bool AnalyzeDocument(PsdAnalyzer& a, int level, uint32_t signature);
bool AnalyzeFileHeader(PsdAnalyzer& a, int level, uint32_t signature);
bool AnalyzeColorModeData(PsdAnalyzer& a, int level);
bool AnalyzeImageResourcesSection(PsdAnalyzer& a, int level);

}  // namespace zud
