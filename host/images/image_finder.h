// Finds the images of a document in the plug-in's tree: the header's size,
// depth and color mode, the palette of the color mode data, every layer
// record's rectangle, channels and mask, where each channel's stored bytes
// lie, and the image data section. The format is not parsed a second time:
// values are read from the file at the offsets of the tree's fields.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zud {
namespace images {

enum ColorMode : int {
  kBitmap = 0, kGrayscale = 1, kIndexed = 2, kRgb = 3, kCmyk = 4, kMultichannel = 7, kDuotone = 8, kLab = 9
};

struct Rect {
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  int64_t Width() const { return int64_t{right} - left; }
  int64_t Height() const { return int64_t{bottom} - top; }
};

// A channel of a layer: its ID and where its compression word and data lie.
struct ChannelRef {
  int id = 0;
  uint64_t offset = 0;  // the compression word
  uint64_t length = 0;  // with the compression word
};

// What a layer is, as its record and tagged blocks say.
enum class LayerKind { Pixel, Group, GroupEnd, Text, Shape, SmartObject, Adjustment };
// "pixel", "group", "end of group", "text", "shape", "smart object", "adjustment"
const char* LayerKindName(LayerKind kind);

struct LayerRef {
  int index = 0;  // the N of "Layer records[N]"
  std::string name;         // the Pascal name, as its bytes stand
  std::string unicodeName;  // the Unicode name (luni) in UTF-8, when there is one
  bool hasUnicodeName = false;
  Rect rect;
  bool visible = true;
  int opacity = 255;
  std::string blendMode;  // the blend mode key, 4 characters
  LayerKind kind = LayerKind::Pixel;
  int group = 0;  // the record index of the group the layer is in, 0 at the top
  bool hasMask = false;
  Rect mask;
  std::vector<ChannelRef> channels;
};

struct DocumentImages {
  int version = 1;  // 2: large document
  uint32_t channels = 0, width = 0, height = 0;
  int depth = 0;
  int mode = 0;
  std::vector<uint8_t> palette;  // the color mode data
  // Whether the first channel of the image data after the color channels is
  // the merged image's transparency: a negative layer count says so, as does
  // a block of merged transparency (Mtrn, Mt16, Mt32), or an extra channel
  // that no resource names or identifies as an alpha channel.
  bool mergedAlpha = false;
  int transparentIndex = -1;  // an indexed document's transparent color (resource 1047), or -1
  std::vector<LayerRef> layers;
  bool hasComposite = false;
  uint64_t compositeOffset = 0;  // the compression word of the image data section
  // Why the layers' channel data could not be placed, if so.
  std::string layerProblem;
};

// Reads the tree `analyzed` (English labels) of the file `file`. False with
// `error` set when the tree has no file header.
bool FindImages(std::string_view analyzed, std::string_view file, DocumentImages& doc, std::string& error);

}  // namespace images
}  // namespace zud
