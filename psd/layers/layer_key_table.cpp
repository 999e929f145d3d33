/*
 * Turns a four-character key into its display name by binary search in one constant table, with a
 * fixed text for keys the table lacks. LookupLayerKey adds a copy into the caller's buffer on top
 * of LayerKeyName, so both give the same answer for a key. The mapping runs one way: "Enmr" and
 * "enum" share the name "Enumerated", and "UnFl" is a key as well as the name of "UntF", so a name
 * cannot be turned back into its key.
 */
#include "psd/layers/layer_key_table.h"

#include <algorithm>
#include <cstring>

namespace zud {

// In key order: the lookup halves the table. The names are the wire format,
// misspellings included (layer_key_table.h): leave them as they are.
const LayerKeyEntry LayerKeyTable[] = {
    {FourChars("Anno"), "Annotations"},
    {FourChars("Clss"), "Class"},
    {FourChars("Enmr"), "Enumerated"},
    {FourChars("GdFl"), "Gradient Fill Setting"},
    {FourChars("GlbC"), "GlobalClass"},
    {FourChars("GlbO"), "GlobalObject"},
    {FourChars("Idnt"), "Identifier"},
    {FourChars("Layr"), "Layer Data"},
    {FourChars("ObAr"), "ObAr"},
    {FourChars("Objc"), "Descriptor"},
    {FourChars("Patt"), "Patterns"},
    {FourChars("PtFl"), "Pattern Fill setting"},
    {FourChars("SoCo"), "Solid Color Sheet setting"},
    {FourChars("TEXT"), "String"},
    {FourChars("TySh"), "Type Tool Object setting"},
    {FourChars("UnFl"), "Unit float"},
    {FourChars("UntF"), "UnFl"},
    {FourChars("VlLs"), "List"},
    {FourChars("alis"), "Alias"},
    {FourChars("bevl"), "Effects layer bevel info"},
    {FourChars("blnc"), "Adjustment layer info(Color balance)"},
    {FourChars("bool"), "Boolean"},
    {FourChars("brit"), "Adjustment layer info(Brightness/contrast)"},
    {FourChars("brst"), "Channel Blending Restrictions setting"},
    {FourChars("clbl"), "Blend clipping elements"},
    {FourChars("cmnS"), "Effects layer common state info"},
    {FourChars("colr"), "color"},
    {FourChars("curv"), "Adjustment layer info(Curves)"},
    {FourChars("dark"), "darken"},
    {FourChars("diff"), "difference"},
    {FourChars("diss"), "dissolve"},
    {FourChars("div "), "color dodge"},
    {FourChars("doub"), "Double"},
    {FourChars("dsdw"), "Effects layer drop shawdow info"},
    {FourChars("enum"), "Enumerated"},
    {FourChars("ffxi"), "Foreign effect ID"},
    {FourChars("fxrp"), "Reference point"},
    {FourChars("grdm"), "Gradient setteings"},
    {FourChars("hLit"), "hard light"},
    {FourChars("hue "), "Adjustment layer info(Old Hue/saturation, Photoshop 4.0)"},
    {FourChars("hue2"), "Adjustment layer info(New Hue/saturation, Photoshop 5.0)"},
    {FourChars("idiv"), "color burn"},
    {FourChars("iglw"), "Effects layer inner glow info"},
    {FourChars("indx"), "Index"},
    {FourChars("infx"), "Blend interior elements"},
    {FourChars("isdw"), "Effects layer inner shawdow info"},
    {FourChars("knko"), "Knockout setting"},
    {FourChars("lclr"), "Sheet Color setting"},
    {FourChars("levl"), "Adjustment layer info(Levels)"},
    {FourChars("lfx2"), "Object Based Effects Layer Info"},
    {FourChars("lite"), "lighten"},
    {FourChars("lnsr"), "Layer Name Source setting"},
    {FourChars("long"), "Integer"},
    {FourChars("lrFX"), "Effects Layer Info"},
    {FourChars("lsct"), "Section Divider setting"},
    {FourChars("lspf"), "Protectid setteing"},
    {FourChars("lum "), "luminosity"},
    {FourChars("luni"), "Unicode Layer Name"},
    {FourChars("lyid"), "Layer ID"},
    {FourChars("mul "), "multiply"},
    {FourChars("name"), "Name"},
    {FourChars("norm"), "normal"},
    {FourChars("nvrt"), "Adjustment layer info(Invert)"},
    {FourChars("obj "), "Reference"},
    {FourChars("oglw"), "Effects layer outer glow info"},
    {FourChars("over"), "overlay"},
    {FourChars("post"), "Adjustment layer info(Posterize)"},
    {FourChars("prop"), "Property"},
    {FourChars("rele"), "Offset"},
    {FourChars("sLit"), "soft light"},
    {FourChars("sat "), "saturation"},
    {FourChars("scrn"), "screen"},
    {FourChars("selc"), "Adjustment layer info(Selective color)"},
    {FourChars("shmd"), "Meta Data setting"},
    {FourChars("shpa"), "Pattern data"},
    {FourChars("smud"), "exlusion"},
    {FourChars("thrs"), "Adjustment layer info(Threshold)"},
    {FourChars("tySh"), "Type Tool Info"},
    {FourChars("type"), "Type"},
    {FourChars("vmsk"), "Vector Mask setting"},
};

// Derived from the array, so a new row is counted without another edit. It is defined here because
// the header declares the array without a bound, and sizeof needs the complete type.
const size_t kLayerKeyCount = sizeof LayerKeyTable / sizeof LayerKeyTable[0];

// The table is in key order, so a key is found by halving.
const char* LayerKeyName(uint32_t key) {
  const LayerKeyEntry* end = LayerKeyTable + kLayerKeyCount;
  // Finds the first entry whose key is not less than the wanted one, which holds only while the
  // rows ascend by numeric key: capitals sort before small letters and a space before both, as in
  // "hue " before "hue2". A row put in the wrong place can hide itself or its neighbours from the
  // search.
  const LayerKeyEntry* e =
      std::lower_bound(LayerKeyTable, end, key, [](const LayerKeyEntry& entry, uint32_t k) { return entry.key < k; });
  // The search returns a neighbour when the key is absent: "blnd" lands on "bool", so equality
  // must be tested. A key above the last row, "vmsk", gives end, which must be ruled out before e
  // is read. The result points to a string constant that stays valid for the whole run and must
  // not be freed.
  return e != end && e->key == key ? e->name : kUnknownKeyName;
}

// A nonzero result does not mean the key was found: an unknown key copies "Unkown key" and returns
// 10.
size_t LookupLayerKey(uint32_t key, char* buffer) {
  if (!buffer) return 0;
  const char* name = LayerKeyName(key);
  const size_t length = std::strlen(name);
  // The buffer's size is not passed in, so the caller must provide kLayerKeyNameSize bytes. The
  // longest name, that of "hue2", has 56 characters and fills all 57 with its zero; a longer name
  // needs a larger constant.
  std::memcpy(buffer, name, length + 1);
  return length;
}

}  // namespace zud
