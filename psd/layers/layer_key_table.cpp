#include "psd/layers/layer_key_table.h"

#include <algorithm>
#include <cstring>

namespace zud {

// In key order: the lookup halves the table.
const LayerKeyEntry LayerKeyTable[] = {
    {LayerKey("Anno"), "Annotations"},
    {LayerKey("Clss"), "Class"},
    {LayerKey("Enmr"), "Enumerated"},
    {LayerKey("GdFl"), "Gradient Fill Setting"},
    {LayerKey("GlbC"), "GlobalClass"},
    {LayerKey("GlbO"), "GlobalObject"},
    {LayerKey("Idnt"), "Identifier"},
    {LayerKey("Layr"), "Layer Data"},
    {LayerKey("ObAr"), "ObAr"},
    {LayerKey("Objc"), "Descriptor"},
    {LayerKey("Patt"), "Patterns"},
    {LayerKey("PtFl"), "Pattern Fill setting"},
    {LayerKey("SoCo"), "Solid Color Sheet setting"},
    {LayerKey("TEXT"), "String"},
    {LayerKey("TySh"), "Type Tool Object setting"},
    {LayerKey("UnFl"), "Unit float"},
    {LayerKey("UntF"), "UnFl"},
    {LayerKey("VlLs"), "List"},
    {LayerKey("alis"), "Alias"},
    {LayerKey("bevl"), "Effects layer bevel info"},
    {LayerKey("blnc"), "Adjustment layer info(Color balance)"},
    {LayerKey("bool"), "Boolean"},
    {LayerKey("brit"), "Adjustment layer info(Brightness/contrast)"},
    {LayerKey("brst"), "Channel Blending Restrictions setting"},
    {LayerKey("clbl"), "Blend clipping elements"},
    {LayerKey("cmnS"), "Effects layer common state info"},
    {LayerKey("colr"), "color"},
    {LayerKey("curv"), "Adjustment layer info(Curves)"},
    {LayerKey("dark"), "darken"},
    {LayerKey("diff"), "difference"},
    {LayerKey("diss"), "dissolve"},
    {LayerKey("div "), "color dodge"},
    {LayerKey("doub"), "Double"},
    {LayerKey("dsdw"), "Effects layer drop shawdow info"},
    {LayerKey("enum"), "Enumerated"},
    {LayerKey("ffxi"), "Foreign effect ID"},
    {LayerKey("fxrp"), "Reference point"},
    {LayerKey("grdm"), "Gradient setteings"},
    {LayerKey("hLit"), "hard light"},
    {LayerKey("hue "), "Adjustment layer info(Old Hue/saturation, Photoshop 4.0)"},
    {LayerKey("hue2"), "Adjustment layer info(New Hue/saturation, Photoshop 5.0)"},
    {LayerKey("idiv"), "color burn"},
    {LayerKey("iglw"), "Effects layer inner glow info"},
    {LayerKey("indx"), "Index"},
    {LayerKey("infx"), "Blend interior elements"},
    {LayerKey("isdw"), "Effects layer inner shawdow info"},
    {LayerKey("knko"), "Knockout setting"},
    {LayerKey("lclr"), "Sheet Color setting"},
    {LayerKey("levl"), "Adjustment layer info(Levels)"},
    {LayerKey("lfx2"), "Object Based Effects Layer Info"},
    {LayerKey("lite"), "lighten"},
    {LayerKey("lnsr"), "Layer Name Source setting"},
    {LayerKey("long"), "Integer"},
    {LayerKey("lrFX"), "Effects Layer Info"},
    {LayerKey("lsct"), "Section Divider setting"},
    {LayerKey("lspf"), "Protectid setteing"},
    {LayerKey("lum "), "luminosity"},
    {LayerKey("luni"), "Unicode Layer Name"},
    {LayerKey("lyid"), "Layer ID"},
    {LayerKey("mul "), "multiply"},
    {LayerKey("name"), "Name"},
    {LayerKey("norm"), "normal"},
    {LayerKey("nvrt"), "Adjustment layer info(Invert)"},
    {LayerKey("obj "), "Reference"},
    {LayerKey("oglw"), "Effects layer outer glow info"},
    {LayerKey("over"), "overlay"},
    {LayerKey("post"), "Adjustment layer info(Posterize)"},
    {LayerKey("prop"), "Property"},
    {LayerKey("rele"), "Offset"},
    {LayerKey("sLit"), "soft light"},
    {LayerKey("sat "), "saturation"},
    {LayerKey("scrn"), "screen"},
    {LayerKey("selc"), "Adjustment layer info(Selective color)"},
    {LayerKey("shmd"), "Meta Data setting"},
    {LayerKey("shpa"), "Pattern data"},
    {LayerKey("smud"), "exlusion"},
    {LayerKey("thrs"), "Adjustment layer info(Threshold)"},
    {LayerKey("tySh"), "Type Tool Info"},
    {LayerKey("type"), "Type"},
    {LayerKey("vmsk"), "Vector Mask setting"},
};

const size_t kLayerKeyCount = sizeof LayerKeyTable / sizeof LayerKeyTable[0];

// The table is in key order, so a key is found by halving.
const char* LayerKeyName(uint32_t key) {
  const LayerKeyEntry* end = LayerKeyTable + kLayerKeyCount;
  const LayerKeyEntry* e =
      std::lower_bound(LayerKeyTable, end, key, [](const LayerKeyEntry& entry, uint32_t k) { return entry.key < k; });
  return e != end && e->key == key ? e->name : kUnknownKeyName;
}

size_t LookupLayerKey(uint32_t key, char* buffer) {
  if (!buffer) return 0;
  const char* name = LayerKeyName(key);
  const size_t length = std::strlen(name);
  std::memcpy(buffer, name, length + 1);
  return length;
}

}  // namespace zud
