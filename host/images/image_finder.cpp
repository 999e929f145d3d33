#include "host/images/image_finder.h"

#include <algorithm>
#include <cstring>

#include "host/views/structure_labels.h"
#include "platform/codepage.h"
#include "record_reader/record_tree.h"

namespace zud {
namespace images {
namespace {

using namespace host::labels;

bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// The plug-in's items as the record reader nests them, with the file's
// bytes at hand. Item 0 is the root, so 0 also stands for "none".
class Tree {
 public:
  Tree(std::string_view analyzed, std::string_view file) : file_(file) {
    std::string error;  // what comes before a fault is read all the same
    tree_.Read(analyzed, error, decode::Tree::LoneEnds::Dropped);
  }

  size_t Root() const { return 0; }
  std::string_view Label(size_t i) const { return tree_.Label(static_cast<uint32_t>(i)); }
  // Whether the item has both an offset and a size.
  bool Placed(size_t i) const { return At(i).hasOffset && At(i).hasSize; }
  uint64_t Offset(size_t i) const { return At(i).offset; }
  uint32_t Size(size_t i) const { return At(i).size; }
  decode::Tree::Children Children(size_t i) const { return tree_.ChildrenOf(static_cast<uint32_t>(i)); }

  // The first child of `parent` whose label starts with `head`, or 0.
  size_t Child(size_t parent, std::string_view head) const {
    if (tree_.empty()) return 0;
    for (uint32_t c : Children(parent))
      if (StartsWith(Label(c), head)) return c;
    return 0;
  }
  // Every item below `from` whose label starts with `head`, in tree order.
  void FindAll(size_t from, std::string_view head, std::vector<size_t>& found) const {
    for (size_t c = from + 1; c < At(from).end; ++c)
      if (StartsWith(Label(c), head)) found.push_back(c);
  }
  // The first item below `from` whose label starts with `head`, or 0.
  size_t Find(size_t from, std::string_view head) const {
    for (size_t c = from + 1; c < At(from).end; ++c)
      if (StartsWith(Label(c), head)) return c;
    return 0;
  }

  // The big-endian number the file holds at field `i` (up to 8 bytes).
  bool Number(size_t i, uint64_t& value) const {
    if (!i || !Placed(i) || Size(i) == 0 || Size(i) > 8 || Offset(i) > file_.size() ||
        file_.size() - Offset(i) < Size(i))
      return false;
    value = 0;
    for (uint32_t b = 0; b < Size(i); ++b) value = value << 8 | static_cast<uint8_t>(file_[Offset(i) + b]);
    return true;
  }
  bool Signed32(size_t i, int32_t& value) const {
    uint64_t v;
    if (!Number(i, v) || Size(i) != 4) return false;
    value = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
  }
  bool Signed16(size_t i, int& value) const {
    uint64_t v;
    if (!Number(i, v) || Size(i) != 2) return false;
    value = static_cast<int16_t>(static_cast<uint16_t>(v));
    return true;
  }
  std::string_view Bytes(size_t i) const {
    if (!i || !Placed(i) || Offset(i) > file_.size()) return {};
    return file_.substr(Offset(i), Size(i));
  }

 private:
  const decode::Tree::Entry& At(size_t i) const { return tree_[static_cast<uint32_t>(i)]; }
  decode::Tree tree_;
  std::string_view file_;
};

bool ReadRect(const Tree& t, size_t parent, const char* top, const char* left, const char* bottom, const char* right,
              Rect& r) {
  return t.Signed32(t.Child(parent, top), r.top) && t.Signed32(t.Child(parent, left), r.left) &&
         t.Signed32(t.Child(parent, bottom), r.bottom) && t.Signed32(t.Child(parent, right), r.right);
}

// UTF-16BE to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view be) {
  std::string out;
  auto unit = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(be[i]) << 8 | static_cast<uint8_t>(be[i + 1])); };
  for (size_t i = 0; i + 1 < be.size(); i += 2) {
    uint32_t c = unit(i);
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < be.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    platform::AppendUtf8(c, out);
  }
  return out;
}

// The keys of the blocks that make a layer an adjustment or fill layer.
constexpr std::string_view kAdjustmentKeys[] = {"levl", "curv", "brit", "blnc", "hue ", "hue2", "selc",
                                                "thrs", "nvrt", "post", "mixr", "grdm", "phfl", "expA",
                                                "vibA", "clrL", "blwh", "SoCo", "GdFl", "PtFl"};

// The tagged blocks of a layer record by key: nodes with a signature and a key.
struct LayerBlocks {
  std::vector<std::pair<std::string_view, size_t>> byKey;
  size_t Of(std::string_view key) const {
    for (const auto& [k, node] : byKey)
      if (k == key) return node;
    return 0;
  }
  bool Has(std::string_view key) const { return Of(key) != 0; }
};

// The type of a section divider block: its "Type", or where the analysis
// does not dissect the block (a nested divider, "lsdk") the first 4 bytes of
// its data.
bool DividerType(const Tree& t, size_t block, uint64_t& type) {
  if (const size_t field = t.Child(block, kSectionType)) return t.Number(field, type);
  const std::string_view data = t.Bytes(t.Child(block, kPlainData));
  if (data.size() < 4) return false;
  type = 0;
  for (size_t b = 0; b < 4; ++b) type = type << 8 | static_cast<uint8_t>(data[b]);
  return true;
}

// A group is a section divider of type 1 or 2 (open or closed folder), its
// end one of type 3; text, a smart object, a shape and adjustments by their
// blocks, by the same rule as the page's Layers panel.
LayerKind KindOf(const Tree& t, const LayerBlocks& blocks) {
  size_t divider = blocks.Of("lsct");
  if (!divider) divider = blocks.Of("lsdk");
  uint64_t type = 0;
  if (divider && DividerType(t, divider, type)) {
    if (type == 1 || type == 2) return LayerKind::Group;
    if (type == 3) return LayerKind::GroupEnd;
  }
  if (blocks.Has("TySh") || blocks.Has("tySh")) return LayerKind::Text;
  if (blocks.Has("SoLd") || blocks.Has("PlLd") || blocks.Has("SoLE")) return LayerKind::SmartObject;
  // A shape layer keeps its fill in its vector stroke content block.
  if (blocks.Has("vscg")) return LayerKind::Shape;
  for (std::string_view key : kAdjustmentKeys)
    if (blocks.Has(key)) return LayerKind::Adjustment;
  return LayerKind::Pixel;
}

// The Pascal name of a layer record; it stands inside the blending ranges.
std::string LayerName(const Tree& t, size_t record) {
  size_t name = t.Find(record, kLayerName);
  std::string_view bytes = t.Bytes(name);
  if (bytes.empty()) return {};
  const size_t n = static_cast<uint8_t>(bytes[0]);
  return std::string(bytes.substr(1, n));
}

// The layer records of one layer info section and where their channels lie.
void ReadLayerInfo(const Tree& t, size_t section, DocumentImages& doc) {
  size_t structure = t.Child(section, kLayerStructure);
  if (!structure) return;
  const size_t data = t.Child(section, kChannelImageData);
  uint64_t at = data && t.Placed(data) ? t.Offset(data) : 0;
  if (!at && doc.layerProblem.empty()) doc.layerProblem = "the tree shows no channel image data";
  int count = 0;
  if (t.Signed16(t.Child(structure, kLayerCount), count) && count < 0) doc.mergedAlpha = true;
  const size_t first = doc.layers.size();
  for (size_t record : t.Children(structure)) {
    const std::string_view label = t.Label(record);
    if (!StartsWith(label, kLayerRecord)) continue;
    LayerRef layer;
    layer.index = std::atoi(std::string(label.substr(sizeof kLayerRecord - 1)).c_str());
    layer.name = LayerName(t, record);
    ReadRect(t, record, kLayerTop, kLayerLeft, kLayerBottom, kLayerRight, layer.rect);
    uint64_t value = 0;
    if (t.Number(t.Child(record, kLayerFlags), value)) layer.visible = (value & 2) == 0;
    if (t.Number(t.Child(record, kOpacity), value)) layer.opacity = static_cast<int>(value);
    layer.blendMode = std::string(t.Bytes(t.Child(record, kBlendModeKey)).substr(0, 4));
    LayerBlocks blocks;
    for (size_t k : t.Children(record)) {
      const size_t key = t.Child(k, kBlockKey);
      if (key && t.Child(k, kBlockSignature) && t.Size(key) == 4) blocks.byKey.emplace_back(t.Bytes(key), k);
    }
    layer.kind = KindOf(t, blocks);
    if (size_t luni = blocks.Of("luni")) {
      const std::string_view bytes = t.Bytes(t.Child(luni, kUnicodeLayerName));
      if (bytes.size() >= 4) {
        const uint64_t units = uint64_t{static_cast<uint8_t>(bytes[0])} << 24 | static_cast<uint8_t>(bytes[1]) << 16 |
                               static_cast<uint8_t>(bytes[2]) << 8 | static_cast<uint8_t>(bytes[3]);
        std::string name = Utf16ToUtf8(bytes.substr(4, static_cast<size_t>(std::min<uint64_t>(units, (bytes.size() - 4) / 2) * 2)));
        while (!name.empty() && name.back() == '\0') name.pop_back();
        layer.unicodeName = std::move(name);
        layer.hasUnicodeName = true;
      }
    }
    for (size_t info : t.Children(record)) {
      if (!StartsWith(t.Label(info), kChannelInfo)) continue;
      ChannelRef c;
      uint64_t length = 0;
      if (!t.Signed16(t.Child(info, kChannelId), c.id) || !t.Number(t.Child(info, kChannelLength), length)) continue;
      c.offset = at;
      c.length = length;
      if (at) at = length > UINT64_MAX - at ? 0 : at + length;
      layer.channels.push_back(c);
    }
    if (size_t mask = t.Child(record, kLayerMask)) {
      uint64_t size = 0;
      layer.hasMask = t.Number(t.Child(mask, kMaskSize), size) && size >= 20 &&
                      ReadRect(t, mask, kMaskTop, kMaskLeft, kMaskBottom, kMaskRight, layer.mask);
    }
    doc.layers.push_back(std::move(layer));
  }
  // Records run from the bottom up: a group's end comes first, its folder
  // after the layers it holds.
  std::vector<int> open;
  for (size_t i = doc.layers.size(); i-- > first;) {
    LayerRef& layer = doc.layers[i];
    if (layer.kind == LayerKind::GroupEnd && !open.empty()) open.pop_back();
    layer.group = open.empty() ? 0 : open.back();
    if (layer.kind == LayerKind::Group) open.push_back(layer.index);
  }
}

int ColorChannelsOf(int mode) { return mode == kRgb || mode == kLab ? 3 : mode == kCmyk ? 4 : 1; }

}  // namespace

const char* LayerKindName(LayerKind kind) {
  switch (kind) {
    case LayerKind::Pixel: return "pixel";
    case LayerKind::Group: return "group";
    case LayerKind::GroupEnd: return "end of group";
    case LayerKind::Text: return "text";
    case LayerKind::Shape: return "shape";
    case LayerKind::SmartObject: return "smart object";
    case LayerKind::Adjustment: return "adjustment";
  }
  return "pixel";
}

bool FindImages(std::string_view analyzed, std::string_view file, DocumentImages& doc, std::string& error) {
  const Tree t(analyzed, file);
  const size_t header = t.Child(t.Root(), kFileHeader);
  uint64_t version, channels, rows, columns, depth, mode;
  if (!header || !t.Number(t.Child(header, kVersion), version) || !t.Number(t.Child(header, kChannels), channels) ||
      !t.Number(t.Child(header, kRows), rows) || !t.Number(t.Child(header, kColumns), columns) ||
      !t.Number(t.Child(header, kDepth), depth) || !t.Number(t.Child(header, kMode), mode)) {
    error = "the tree shows no document header";
    return false;
  }
  doc.version = static_cast<int>(version);
  doc.channels = static_cast<uint32_t>(channels);
  doc.height = static_cast<uint32_t>(rows);
  doc.width = static_cast<uint32_t>(columns);
  doc.depth = static_cast<int>(depth);
  doc.mode = static_cast<int>(mode);
  if (size_t colors = t.Child(t.Root(), kColorModeData)) {
    if (size_t data = t.Child(colors, kColorData)) {
      const std::string_view bytes = t.Bytes(data);
      doc.palette.assign(bytes.begin(), bytes.end());
    }
  }
  // An indexed document's transparent color (the resource's two bytes), and
  // whether resources name or identify the extra channels.
  bool channelsNamed = false;
  if (size_t resources = t.Child(t.Root(), kImageResources)) {
    for (size_t block : t.Children(resources)) {
      uint64_t id = 0, index = 0;
      if (!t.Number(t.Child(block, kResourceId), id)) continue;
      if (id == 1006 || id == 1045 || id == 1053) channelsNamed = true;
      if (id != 1047 || doc.mode != kIndexed) continue;
      // The item after the size.
      const decode::Tree::Children parts = t.Children(block);
      auto size = parts.begin();
      for (const size_t sizeField = t.Child(block, kResourceSize); size != parts.end() && *size != sizeField;) ++size;
      if (!(size != parts.end()) || !(++size != parts.end())) continue;
      const std::string_view bytes = t.Bytes(*size);
      if (bytes.size() < 2) continue;
      index = static_cast<uint8_t>(bytes[0]) << 8 | static_cast<uint8_t>(bytes[1]);
      if (index < 256) doc.transparentIndex = static_cast<int>(index);
    }
  }
  std::vector<size_t> sections;
  if (size_t layers = t.Child(t.Root(), kLayerAndMask)) t.FindAll(layers, kLayerInfo, sections);
  for (size_t s : sections) ReadLayerInfo(t, s, doc);
  if (size_t layers = t.Child(t.Root(), kLayerAndMask)) {
    for (size_t block : t.Children(layers)) {
      const std::string_view key = t.Bytes(t.Child(block, kBlockKey));
      if (key == "Mtrn" || key == "Mt16" || key == "Mt32") doc.mergedAlpha = true;
    }
  }
  if (!channelsNamed && doc.mode != kMultichannel && doc.channels > static_cast<uint32_t>(ColorChannelsOf(doc.mode))) doc.mergedAlpha = true;
  if (size_t image = t.Child(t.Root(), kImageData)) {
    if (size_t compression = t.Child(image, kCompression); compression && t.Placed(compression)) {
      doc.hasComposite = true;
      doc.compositeOffset = t.Offset(compression);
    }
  }
  return true;
}

}  // namespace images
}  // namespace zud
