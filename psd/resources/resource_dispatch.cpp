#include "psd/resources/resource_dispatch.h"

#include "errors/error_codes.h"
#include "errors/last_error.h"
#include "psd/resources/resource_analyzers.h"

namespace zud {

namespace {

struct ResourceEntry {
  uint16_t id;
  ResourceAnalyzer analyze;
};

// Resource IDs with an analyzer of their own; every other ID is shown as "Data".
constexpr ResourceEntry kResourceAnalyzers[] = {
    {1000, AnalyzeChannelsInfo},
    {1005, AnalyzeResolutionInfo},
    {1006, AnalyzeAlphaChannelNames},
    {1007, AnalyzeDisplayInfo},
    {1008, AnalyzeCaption},
    {1016, AnalyzeColorTransferFunctions},
    {1017, AnalyzeDuotoneTransferFunctions},
    {1024, AnalyzeLayerState},
    {1032, AnalyzeGridAndGuides},
    {1033, AnalyzeOlderThumbnail},
    {1034, AnalyzeCopyrightFlag},
    {1036, AnalyzeNewerThumbnail},
    {1037, AnalyzeGlobalAngle},
    {1041, AnalyzeIccUntagged},
    {1044, AnalyzeDocumentIds},
    {1045, AnalyzeUnicodeAlphaNames},
    {1049, AnalyzeGlobalAltitude},
    {1050, AnalyzeSlices},
    {1051, AnalyzeWorkflowUrl},
    {1057, AnalyzeVersionInfo},
    {10000, AnalyzePrintFlagsInfo},
};

}  // namespace

bool DispatchImageResource(PsdAnalyzer& a, int level, uint32_t id, uint32_t size) {
  if (!LevelFits(level, 13)) return false;
  for (const ResourceEntry& entry : kResourceAnalyzers)
    if (entry.id == id) return entry.analyze(a, level, size);
  return AnalyzeResourceData(a, size);
}

bool AnalyzeResourceData(PsdAnalyzer& a, uint32_t size) {
  if (size == 0) return true;
  if (!a.Item("Data", a.Position(), size)) return false;
  if (!a.file->SeekRelative(static_cast<int64_t>(size) + (size & 1))) {
    SetPsdError(kErrRead);
    return false;
  }
  return true;
}

}  // namespace zud
