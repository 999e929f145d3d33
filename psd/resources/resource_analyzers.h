// The analyzers of the individual image resources, in the form the dispatch
// table calls them: the file at the first data byte, `level` for the
// resource's own node, `size` the padded data size. Each returns true after
// consuming exactly `size` bytes, false after setting its code. Most show a
// resource of a size they do not expect as "Data" instead.
#pragma once
#include <cstdint>

#include "input/psd_analyzer.h"

namespace zud {

using ResourceAnalyzer = bool (*)(PsdAnalyzer& a, int level, uint32_t size);

bool AnalyzeChannelsInfo(PsdAnalyzer& a, int level, uint32_t size);             // 1000
bool AnalyzeResolutionInfo(PsdAnalyzer& a, int level, uint32_t size);           // 1005
bool AnalyzeAlphaChannelNames(PsdAnalyzer& a, int level, uint32_t size);        // 1006
bool AnalyzeDisplayInfo(PsdAnalyzer& a, int level, uint32_t size);              // 1007
bool AnalyzeCaption(PsdAnalyzer& a, int level, uint32_t size);                  // 1008
bool AnalyzeColorTransferFunctions(PsdAnalyzer& a, int level, uint32_t size);   // 1016
bool AnalyzeDuotoneTransferFunctions(PsdAnalyzer& a, int level, uint32_t size); // 1017
bool AnalyzeLayerState(PsdAnalyzer& a, int level, uint32_t size);               // 1024
bool AnalyzeGridAndGuides(PsdAnalyzer& a, int level, uint32_t size);            // 1032
bool AnalyzeOlderThumbnail(PsdAnalyzer& a, int level, uint32_t size);           // 1033
bool AnalyzeCopyrightFlag(PsdAnalyzer& a, int level, uint32_t size);            // 1034
bool AnalyzeNewerThumbnail(PsdAnalyzer& a, int level, uint32_t size);           // 1036
bool AnalyzeGlobalAngle(PsdAnalyzer& a, int level, uint32_t size);              // 1037
bool AnalyzeIccUntagged(PsdAnalyzer& a, int level, uint32_t size);              // 1041
bool AnalyzeDocumentIds(PsdAnalyzer& a, int level, uint32_t size);              // 1044
bool AnalyzeUnicodeAlphaNames(PsdAnalyzer& a, int level, uint32_t size);        // 1045
bool AnalyzeGlobalAltitude(PsdAnalyzer& a, int level, uint32_t size);           // 1049
bool AnalyzeSlices(PsdAnalyzer& a, int level, uint32_t size);                   // 1050
bool AnalyzeWorkflowUrl(PsdAnalyzer& a, int level, uint32_t size);              // 1051
bool AnalyzeVersionInfo(PsdAnalyzer& a, int level, uint32_t size);              // 1057
bool AnalyzePrintFlagsInfo(PsdAnalyzer& a, int level, uint32_t size);           // 10000

// The thumbnail of either kind (`newer` for 1036); it records the kind, the
// compressed size and the dimensions for the report. A JPEG stream that fails
// leaves its JPEG code.
bool AnalyzeThumbnail(PsdAnalyzer& a, int level, uint32_t size, bool newer);

}  // namespace zud
