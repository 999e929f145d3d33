// The analyzers of the individual image resources, in the form the resource
// table calls them: the file at the first data byte, `level` for the
// resource's own node, `size` the padded data size, `code` the resource's
// code from its row. Each returns true after consuming exactly `size` bytes,
// false after setting its code. Most show a resource of a size they do not
// expect as "Data" instead.
#pragma once
#include <cstdint>

#include "input/psd_analyzer.h"

namespace zud {

using ResourceAnalyzer = bool (*)(PsdAnalyzer& a, int level, uint32_t size, uint32_t code);

bool AnalyzeChannelsInfo(PsdAnalyzer& a, int level, uint32_t size, uint32_t code);
bool AnalyzeResolutionInfo(PsdAnalyzer& a, int level, uint32_t size, uint32_t code);
bool AnalyzeAlphaChannelNames(PsdAnalyzer& a, int level, uint32_t size, uint32_t code);
bool AnalyzeDisplayInfo(PsdAnalyzer& a, int level, uint32_t size, uint32_t code);
bool AnalyzeCaption(PsdAnalyzer& a, int level, uint32_t size, uint32_t code);
bool AnalyzeLayerState(PsdAnalyzer& a, int level, uint32_t size, uint32_t code);
bool AnalyzeGridAndGuides(PsdAnalyzer& a, int level, uint32_t size, uint32_t code);
bool AnalyzeOlderThumbnail(PsdAnalyzer& a, int level, uint32_t size, uint32_t code);
bool AnalyzeCopyrightFlag(PsdAnalyzer& a, int level, uint32_t size, uint32_t code);
bool AnalyzeNewerThumbnail(PsdAnalyzer& a, int level, uint32_t size, uint32_t code);
bool AnalyzeGlobalAngle(PsdAnalyzer& a, int level, uint32_t size, uint32_t code);
bool AnalyzeIccUntagged(PsdAnalyzer& a, int level, uint32_t size, uint32_t code);
bool AnalyzeDocumentIds(PsdAnalyzer& a, int level, uint32_t size, uint32_t code);
bool AnalyzeUnicodeAlphaNames(PsdAnalyzer& a, int level, uint32_t size, uint32_t code);
bool AnalyzeGlobalAltitude(PsdAnalyzer& a, int level, uint32_t size, uint32_t code);
bool AnalyzeSlices(PsdAnalyzer& a, int level, uint32_t size, uint32_t code);
bool AnalyzeWorkflowUrl(PsdAnalyzer& a, int level, uint32_t size, uint32_t code);
bool AnalyzeVersionInfo(PsdAnalyzer& a, int level, uint32_t size, uint32_t code);
bool AnalyzePrintFlagsInfo(PsdAnalyzer& a, int level, uint32_t size, uint32_t code);
// The transfer functions (1016 and 1017) are declared in transfer_functions.h.

// The thumbnail of either kind (`newer` for 1036); it records the kind, the
// compressed size and the dimensions for the report. A JPEG stream that fails
// leaves its JPEG code.
bool AnalyzeThumbnail(PsdAnalyzer& a, int level, uint32_t size, uint32_t code, bool newer);

}  // namespace zud
