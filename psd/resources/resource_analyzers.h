// The analyzers of the individual image resources, in the form the resource
// table calls them: the file at the first data byte and a cursor over the
// padded data whose level is that of the resource's own node and whose codes
// are the resource's. Each returns true after consuming all of the data,
// false after setting its code. Most show a resource of a size they do not
// expect as "Data" instead.
#pragma once
#include <cstdint>

#include "input/fields.h"

namespace zud {

using ResourceAnalyzer = bool (*)(Fields& data);

bool AnalyzeChannelsInfo(Fields& data);
bool AnalyzeResolutionInfo(Fields& data);
bool AnalyzeAlphaChannelNames(Fields& data);
bool AnalyzeDisplayInfo(Fields& data);
bool AnalyzeCaption(Fields& data);
bool AnalyzeLayerState(Fields& data);
bool AnalyzeGridAndGuides(Fields& data);
bool AnalyzeOlderThumbnail(Fields& data);
bool AnalyzeCopyrightFlag(Fields& data);
bool AnalyzeNewerThumbnail(Fields& data);
bool AnalyzeGlobalAngle(Fields& data);
bool AnalyzeIccUntagged(Fields& data);
bool AnalyzeDocumentIds(Fields& data);
bool AnalyzeUnicodeAlphaNames(Fields& data);
bool AnalyzeGlobalAltitude(Fields& data);
bool AnalyzeSlices(Fields& data);
bool AnalyzeWorkflowUrl(Fields& data);
bool AnalyzeVersionInfo(Fields& data);
bool AnalyzePrintFlagsInfo(Fields& data);
bool AnalyzeTransferFunctions(Fields& data);  // 1016 and 1017, in transfer_functions.cpp

// The thumbnail of either kind (`newer` for 1036); it records the kind, the
// compressed size and the dimensions for the report. A JPEG stream that fails
// leaves its JPEG code.
bool AnalyzeThumbnail(Fields& data, bool newer);

}  // namespace zud
