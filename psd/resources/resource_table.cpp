/*
 * Holds the constant table that ties an image resource ID to its name, analyzer and error code,
 * and looks rows up in it. The block reader finds a row once and passes it on, first to show the
 * name and then to the dispatcher, so both work from one lookup. Rows are constants handed out by
 * pointer: they stay valid for the whole run and nobody frees them. A new row must go in at its
 * ID's place, or the build stops.
 */
#include "psd/resources/resource_table.h"

#include <algorithm>
#include <iterator>

#include "errors/error_codes.h"
#include "psd/resources/transfer_functions.h"

namespace zud {

namespace {

// A row without an analyzer, so the dispatcher shows the data as one field. That path builds no
// cursor from the row, so the code given here plays no part in it.
constexpr ImageResourceRow Named(uint16_t id, std::string_view name, uint32_t code = 0) {
  return {id, name, nullptr, code};
}
// The code has no default here: the dispatcher hands it to the analyzer's cursor as the code for
// its failures.
constexpr ImageResourceRow Dissected(uint16_t id, std::string_view name, ResourceAnalyzer f, uint32_t code) {
  return {id, name, f, code};
}

// Names are the same in both message languages. Every ID without an analyzer
// shows its data as "Data". In ID order: the lookup halves the table. Names
// and labels are the analyzed data's wire format, misspellings included
// ("Unkown data", "Gloval Angle"): a host matches them byte for byte.
constexpr ImageResourceRow kImageResources[] = {
    Dissected(1000, "Channels,Rows,Columns,Depth,Mode", AnalyzeChannelsInfo, kErrChannelsInfo),
    Named(1001, "Macintosh print manager print info record", kErrPrintInfoRecord),
    Named(1003, "Indexed color table", kErrIndexedColorTable),
    Dissected(1005, "ResolutionInfo structure", AnalyzeResolutionInfo, kErrResolutionInfo),
    Dissected(1006, "Names of the alpha channels", AnalyzeAlphaChannelNames, kErrAlphaChannelNames),
    Dissected(1007, "DisplayInfo structure", AnalyzeDisplayInfo, kErrDisplayInfo),
    Dissected(1008, "Caption", AnalyzeCaption, kErrCaption),
    Named(1009, "Border information", kErrBorderInfo),
    Named(1010, "Background color"),
    Named(1011, "Print flags"),
    Named(1012, "Grayscale and multichannel halftoning information"),
    Named(1013, "Color halftoning information"),
    Named(1014, "Duotone halftoning information"),
    Named(1015, "Grayscale and multichannel transfer function"),
    Dissected(1016, "Color transfer functions", AnalyzeTransferFunctions, kErrColorTransferFunctions),
    Dissected(1017, "Duotone transfer functions", AnalyzeTransferFunctions, kErrDuotoneTransferFunctions),
    Named(1018, "Duotone image information"),
    Named(1019, "Black and white values for the dot range"),
    Named(1020, "Obsolete"),
    Named(1021, "EPS option"),
    Named(1022, "Quick Mask information"),
    Named(1023, "Obsolete"),
    Dissected(1024, "Layer state information", AnalyzeLayerState, kErrLayerState),
    Named(1025, "Working path"),
    Named(1026, "Layers group information"),
    Named(1027, "Obsolete"),
    Named(1028, "IPTC-NAA record"),
    Named(1029, "IPTC-NAA record"),
    Named(1030, "JPEG quality"),
    Dissected(1032, "Grid and guides information", AnalyzeGridAndGuides, kErrGridAndGuides),
    Dissected(1033, "Thumbnail resource", AnalyzeOlderThumbnail, kErrThumbnail),
    Dissected(1034, "Copyright flag", AnalyzeCopyrightFlag, kErrCopyrightFlag),
    Named(1035, "URL. Handle of a text string with uniform resource locator"),
    Dissected(1036, "Thumbnail resource", AnalyzeNewerThumbnail, kErrThumbnail),
    Dissected(1037, "Global Angle", AnalyzeGlobalAngle, kErrGlobalAngle),
    Named(1038, "Color samplers resource"),
    Named(1039, "ICC Profile"),
    Named(1040, "Watermark"),
    Dissected(1041, "ICC Untagged", AnalyzeIccUntagged, kErrIccUntagged),
    Named(1042, "Effects visible"),
    Named(1043, "Spot Halftone"),
    Dissected(1044, "Document specific IDs,layer IDs", AnalyzeDocumentIds, kErrDocumentIds),
    Dissected(1045, "Unicode Alpha Names", AnalyzeUnicodeAlphaNames, kErrUnicodeAlphaNames),
    Named(1046, "Indexed Color Table Count"),
    Named(1047, "Transparent Index"),
    Dissected(1049, "Global Altitude", AnalyzeGlobalAltitude, kErrGlobalAltitude),
    Dissected(1050, "Slices", AnalyzeSlices, kErrSlices),
    Dissected(1051, "Workflow URL", AnalyzeWorkflowUrl, kErrWorkflowUrl),
    Named(1052, "Jump To XPEP"),
    Named(1053, "Alpha Identifiers"),
    Named(1054, "URL List"),
    Dissected(1057, "Version Info", AnalyzeVersionInfo, kErrVersionInfo),
    Named(2999, "Name of clipping path"),
    Dissected(10000, "Print flags information", AnalyzePrintFlagsInfo, kErrPrintFlagsInfo),
};

// Saved paths occupy a range of IDs of their own.
constexpr uint32_t kFirstPathId = 2000;
constexpr uint32_t kLastPathId = 2998;
// One row stands for all 999 IDs from 2000 to 2998, so its id reads 2000 even when 2500 was asked
// for. Take the ID from the block, not from this row.
constexpr ImageResourceRow kSavedPath = Named(kFirstPathId, "Path information");

// The IDs must rise strictly, so a duplicate fails as well as a misplaced row.
constexpr bool InIdOrder() {
  for (size_t i = 1; i < std::size(kImageResources); ++i)
    if (kImageResources[i - 1].id >= kImageResources[i].id) return false;
  return true;
}
static_assert(InIdOrder(), "the image resources must stay in ID order");

}  // namespace

const ImageResourceRow* FindImageResource(uint32_t id) {
  // Tested apart from the search, as the table has no rows in this range: a search for 2500 would
  // stop at 2999 and give null.
  if (id >= kFirstPathId && id <= kLastPathId) return &kSavedPath;
  const ImageResourceRow* end = std::end(kImageResources);
  const ImageResourceRow* e = std::lower_bound(std::begin(kImageResources), end, id,
                                               [](const ImageResourceRow& row, uint32_t i) { return row.id < i; });
  // The search gives the first row not below the ID, so 1031 lands on 1032 and becomes null here.
  // Above 10000 it gives the end, which must not be read, hence the order of the two tests.
  return e != end && e->id == id ? e : nullptr;
}

// These two bound kImageResources alone. The saved path row lies outside it, so a walk over the
// rows does not meet it.
const ImageResourceRow* ImageResourceRowsBegin() { return std::begin(kImageResources); }
const ImageResourceRow* ImageResourceRowsEnd() { return std::end(kImageResources); }

const char* ImageResourceName(uint32_t id) {
  const ImageResourceRow* row = FindImageResource(id);
  // Usable as a C string only because each name is a whole literal that ends in a zero.
  return row ? row->name.data() : nullptr;
}

bool EmitImageResourceName(PsdAnalyzer& a, const ImageResourceRow* row) {
  return !row || a.Text(Str(row->name.data(), row->name.size()));
}

}  // namespace zud
