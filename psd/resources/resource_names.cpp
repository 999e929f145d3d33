/*
 * Finds the display name of an image resource ID, by a range test for saved paths and then a
 * binary search over a constant table. NameOf does the lookup for both public functions; a null
 * data pointer, not a length of 0, marks an ID without a name. The table's order is checked at
 * compile time, because the search depends on it.
 */
#include "psd/resources/resource_names.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace zud {

namespace {

struct ResourceName {
  uint16_t id;
  std::string_view name;  // a literal: its length is known at compile time, and it ends in a zero
};

// Names are the same in both message languages. In ID order: the lookup halves the table.
constexpr ResourceName kResourceNames[] = {
    {1000, "Channels,Rows,Columns,Depth,Mode"},
    {1001, "Macintosh print manager print info record"},
    {1003, "Indexed color table"},
    {1005, "ResolutionInfo structure"},
    {1006, "Names of the alpha channels"},
    {1007, "DisplayInfo structure"},
    {1008, "Caption"},
    {1009, "Border information"},
    {1010, "Background color"},
    {1011, "Print flags"},
    {1012, "Grayscale and multichannel halftoning information"},
    {1013, "Color halftoning information"},
    {1014, "Duotone halftoning information"},
    {1015, "Grayscale and multichannel transfer function"},
    {1016, "Color transfer functions"},
    {1017, "Duotone transfer functions"},
    {1018, "Duotone image information"},
    {1019, "Black and white values for the dot range"},
    {1020, "Obsolete"},
    {1021, "EPS option"},
    {1022, "Quick Mask information"},
    {1023, "Obsolete"},
    {1024, "Layer state information"},
    {1025, "Working path"},
    {1026, "Layers group information"},
    {1027, "Obsolete"},
    {1028, "IPTC-NAA record"},
    {1029, "IPTC-NAA record"},
    {1030, "JPEG quality"},
    {1032, "Grid and guides information"},
    {1033, "Thumbnail resource"},
    {1034, "Copyright flag"},
    {1035, "URL. Handle of a text string with uniform resource locator"},
    {1036, "Thumbnail resource"},
    {1037, "Global Angle"},
    {1038, "Color samplers resource"},
    {1039, "ICC Profile"},
    {1040, "Watermark"},
    {1041, "ICC Untagged"},
    {1042, "Effects visible"},
    {1043, "Spot Halftone"},
    {1044, "Document specific IDs,layer IDs"},
    {1045, "Unicode Alpha Names"},
    {1046, "Indexed Color Table Count"},
    {1047, "Transparent Index"},
    {1049, "Global Altitude"},
    {1050, "Slices"},
    {1051, "Workflow URL"},
    {1052, "Jump To XPEP"},
    {1053, "Alpha Identifiers"},
    {1054, "URL List"},
    {1057, "Version Info"},
    {2999, "Name of clipping path"},
    {10000, "Print flags information"},
};

// Saved paths occupy a range of IDs of their own.
constexpr uint32_t kFirstPathId = 2000;
// 2999 lies just outside the range and has a table entry of its own.
constexpr uint32_t kLastPathId = 2998;

}  // namespace

// Compares each entry with the one before it. The test is strict, so a repeated ID also stops the
// build: of two equal IDs the search would only find the first.
constexpr bool InIdOrder() {
  for (size_t i = 1; i < sizeof kResourceNames / sizeof kResourceNames[0]; ++i)
    if (kResourceNames[i - 1].id >= kResourceNames[i].id) return false;
  return true;
}
static_assert(InIdOrder(), "the resource names must stay in ID order");

namespace {
// The name of a resource ID; no text (a null data pointer) when it has none.
std::string_view NameOf(uint32_t id) {
  if (id >= kFirstPathId && id <= kLastPathId) return "Path information";
  const ResourceName* end = std::end(kResourceNames);
  // Finds the first entry whose ID is not below the one asked for, which need not be equal: 1002
  // stops at 1003, and an ID above 10000 reaches the end. The test after it turns both into no
  // name, checking for the end before the entry is read.
  const ResourceName* e = std::lower_bound(std::begin(kResourceNames), end, id,
                                           [](const ResourceName& entry, uint32_t i) { return entry.id < i; });
  return e != end && e->id == id ? e->name : std::string_view();
}
}  // namespace

// The view's data can serve as a C string because each name covers a whole literal with its final
// zero; a view cut from a longer text would break this.
const char* ImageResourceName(uint32_t id) { return NameOf(id).data(); }

bool EmitImageResourceName(PsdAnalyzer& a, uint32_t id) {
  const std::string_view name = NameOf(id);
  return !name.data() || a.Text(Str(name.data(), name.size()));
}

}  // namespace zud
