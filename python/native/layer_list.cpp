#include "python/native/layer_list.h"

#include "host/views/structure_labels.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace zud {
namespace py {
namespace {

namespace labels = host::labels;

// The keys of the blocks that make a layer an adjustment or fill layer.
const char* const kAdjustments[] = {"levl", "curv", "brit", "blnc", "hue ", "hue2", "selc", "thrs", "nvrt", "post",
                                    "mixr", "grdm", "phfl", "expA", "vibA", "clrL", "blwh", "SoCo", "GdFl", "PtFl"};

class Reader {
 public:
  Reader(const DocumentTree& tree, const host::FileBytes& file) : tree_(tree), file_(file) {}

  // The bytes of a field as the file holds them; empty when it has no range or the file ends.
  std::string_view Bytes(uint32_t i) const {
    if (i == kNoItem) return {};
    const decode::ItemView& v = tree_[i];
    if (!v.hasOffset || !v.hasSize) return {};
    const std::string_view b = file_.At(v.offset, v.size);
    return b.size() == v.size ? b : std::string_view();
  }
  // The big-endian number of up to 8 bytes at a field.
  bool Number(uint32_t i, uint64_t& n) const {
    const std::string_view b = Bytes(i);
    if (b.empty() || b.size() > 8) return false;
    n = 0;
    for (unsigned char c : b) n = n << 8 | c;
    return true;
  }
  // The big-endian number of a field's first 4 bytes.
  bool First32(uint32_t i, uint64_t& n) const {
    const std::string_view b = Bytes(i);
    if (b.size() < 4) return false;
    n = 0;
    for (unsigned char c : b.substr(0, 4)) n = n << 8 | c;
    return true;
  }
  bool Signed32(uint32_t i, int64_t& n) const {
    uint64_t u;
    if (!Number(i, u) || tree_[i].size != 4) return false;
    n = static_cast<int32_t>(static_cast<uint32_t>(u));
    return true;
  }
  std::string FourCc(uint32_t i) const {
    const std::string_view b = Bytes(i);
    return b.size() >= 4 ? std::string(b.substr(0, 4)) : std::string();
  }

 private:
  const DocumentTree& tree_;
  const host::FileBytes& file_;
};

bool StartsWith(std::string_view label, std::string_view head) { return label.substr(0, head.size()) == head; }

// The first item below `i` (at any depth) whose label begins with `head`.
uint32_t Find(const DocumentTree& tree, uint32_t i, std::string_view head) {
  for (uint32_t c : tree.Children(i)) {
    if (tree[c].label.substr(0, head.size()) == head) return c;
    const uint32_t below = Find(tree, c, head);
    if (below != kNoItem) return below;
  }
  return kNoItem;
}

// The name: the Unicode name block's text as the host reads it from the
// file's UTF-16; else the record's own name as the host reads its value.
std::string NameOf(const DocumentTree& tree, uint32_t record, uint32_t luni) {
  const uint32_t field = luni != kNoItem ? tree.Child(luni, labels::kUnicodeLayerName) : kNoItem;
  std::string text;
  if (field != kNoItem && tree.UnicodeText(field, &text)) return text;
  if (field != kNoItem)
    for (const PartText& p : tree.Parts(field))
      if (p.type == "chars") return p.text;
  const uint32_t pascal = Find(tree, record, labels::kLayerName);
  if (pascal != kNoItem)
    for (const PartText& p : tree.Parts(pascal))
      if (p.type == "chars") return p.text;
  return std::string();
}

std::string KindOf(const LayerRecord& layer, const std::map<std::string, uint32_t>& blocks) {
  auto has = [&](const char* key) { return blocks.count(key) != 0; };
  if (layer.section == 1 || layer.section == 2) return "group";
  if (layer.section == 3) return "end of group";
  if (has("TySh") || has("tySh")) return "text";
  if (has("SoLd") || has("PlLd") || has("SoLE")) return "smart object";
  // A shape layer keeps its fill in its vector stroke content block.
  if (has("vscg")) return "shape";
  for (const char* key : kAdjustments)
    if (has(key)) return "adjustment";
  return "pixel";
}

// The type field of a section divider block: its "Type", or where the
// analysis does not dissect the block (a nested divider, "lsdk"), its data,
// whose first 4 bytes are the type.
uint32_t DividerType(const DocumentTree& tree, uint32_t block) {
  const uint32_t type = tree.Child(block, labels::kSectionType);
  return type != kNoItem ? type : tree.Child(block, labels::kPlainData);
}

}  // namespace

std::vector<LayerRecord> FindLayers(const DocumentTree& tree, const host::FileBytes& file) {
  std::vector<LayerRecord> layers;
  if (tree.size() == 0 || tree[0].kind != decode::Item::Root) return layers;
  const Reader read(tree, file);
  const uint32_t section = tree.Child(0, labels::kLayerAndMask);
  if (section == kNoItem) return layers;
  std::vector<uint32_t> infos;
  for (uint32_t k : tree.Children(section)) {
    if (StartsWith(tree[k].label, labels::kLayerInfo)) {
      infos.push_back(k);
      continue;
    }
    for (uint32_t kk : tree.Children(k))
      if (StartsWith(tree[kk].label, labels::kLayerInfo)) infos.push_back(kk);
  }
  for (uint32_t info : infos) {
    const uint32_t structure = tree.Child(info, labels::kLayerStructure);
    if (structure == kNoItem) continue;
    for (uint32_t rec : tree.Children(structure)) {
      const std::string_view label = tree[rec].label;
      if (!StartsWith(label, labels::kLayerRecord)) continue;
      LayerRecord layer;
      layer.record = rec;
      layer.index = std::atoi(std::string(label.substr(sizeof labels::kLayerRecord - 1)).c_str());
      layer.hasRect = read.Signed32(tree.Child(rec, labels::kLayerTop), layer.top) &&
                      read.Signed32(tree.Child(rec, labels::kLayerLeft), layer.left) &&
                      read.Signed32(tree.Child(rec, labels::kLayerBottom), layer.bottom) &&
                      read.Signed32(tree.Child(rec, labels::kLayerRight), layer.right);
      uint64_t n = 0;
      layer.visible = !(read.Number(tree.Child(rec, labels::kLayerFlags), n) && (n & 2) != 0);
      if (read.Number(tree.Child(rec, labels::kOpacity), n)) layer.opacity = static_cast<int>(n);
      layer.blendMode = read.FourCc(tree.Child(rec, labels::kBlendModeKey));
      // Tagged blocks: nodes with a signature and a key.
      std::map<std::string, uint32_t> blocks;
      for (uint32_t k : tree.Children(rec)) {
        const uint32_t key = tree.Child(k, labels::kBlockKey);
        if (key != kNoItem && tree.Child(k, labels::kBlockSignature) != kNoItem) blocks[read.FourCc(key)] = k;
      }
      auto block = [&](const char* key) {
        auto it = blocks.find(key);
        return it == blocks.end() ? kNoItem : it->second;
      };
      layer.name = NameOf(tree, rec, block("luni"));
      const uint32_t divider = block("lsct") != kNoItem ? block("lsct") : block("lsdk");
      if (divider != kNoItem && read.First32(DividerType(tree, divider), n)) layer.section = static_cast<int>(n);
      layer.kind = KindOf(layer, blocks);
      layers.push_back(std::move(layer));
    }
  }
  return layers;
}

}  // namespace py
}  // namespace zud
