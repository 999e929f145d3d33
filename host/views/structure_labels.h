// The labels the host recognises the plug-in's structures by: the page's
// panels (which get them joined into the page, see host/views/page/), the
// images of --images, the diff's tagged blocks and the tests. A label that ends in '[' stands for the
// start of the labels of numbered items; the plug-in's spelling is kept as it
// is ("infomation"). tests/host/structure_labels_test.cpp fails when the
// plug-in labels one of these structures otherwise.
#pragma once

// One row a label, X(its name, the label): the constant is host::labels::k<name>,
// and the page knows the label by the name itself (labels.FileHeader).
#define ZUD_STRUCTURE_LABELS(X) \
  /* The file header and the color mode data. */ \
  X(FileHeader, "File header section") \
  X(Version, "Version") \
  X(Channels, "Channels") \
  X(Rows, "Rows") \
  X(Columns, "Columns") \
  X(Depth, "Depth") \
  X(Mode, "Mode") \
  X(ColorModeData, "Color mode data section") \
  X(ColorData, "Color data") \
  /* The image resources. */ \
  X(ImageResources, "Image resources section") \
  X(ResourceBlock, "Image resource block[") \
  X(ResourceId, "ID") \
  X(ResourceSize, "Size") \
  /* The layers. */ \
  X(LayerAndMask, "Layer and mask infomation section") \
  X(LayerInfo, "Layer info section") \
  X(LayerStructure, "Layer structure") \
  X(LayerCount, "Count") \
  X(ChannelImageData, "Channel image data") \
  X(LayerRecord, "Layer records[") \
  X(LayerTop, "Layer top") \
  X(LayerLeft, "Layer left") \
  X(LayerBottom, "Layer bottom") \
  X(LayerRight, "Layer right") \
  X(ChannelInfo, "Channel length Info[") \
  X(ChannelId, "Channel ID") \
  X(ChannelLength, "Length") \
  X(LayerFlags, "Flags") \
  X(Opacity, "Opacity") \
  X(BlendModeKey, "Blend mode key") \
  X(LayerMask, "Layer mask data") \
  X(MaskSize, "Size") \
  X(MaskTop, "Top") \
  X(MaskLeft, "Left") \
  X(MaskBottom, "Bottom") \
  X(MaskRight, "Right") \
  X(LayerName, "Layer name") \
  /* A tagged block of a layer: a node with these two fields. */ \
  X(BlockSignature, "Signature") \
  X(BlockKey, "Key") \
  X(UnicodeLayerName, "Unicode layer name") \
  X(SectionType, "Type") \
  /* A tagged block whose key the plug-in does not know. */ \
  X(UnknownKey, "Unkown key") \
  /* The image data. */ \
  X(ImageData, "Image Data Section") \
  X(Compression, "Compression") \
  /* What the plug-in keeps as plain data. */ \
  X(UnknownData, "Unkown") \
  X(PlainData, "Data")

namespace zud {
namespace host {
namespace labels {

#define ZUD_LABEL_CONSTANT(name, label) inline constexpr char k##name[] = label;
ZUD_STRUCTURE_LABELS(ZUD_LABEL_CONSTANT)
#undef ZUD_LABEL_CONSTANT

// Every label with the name the page knows it by, for the tests.
struct LabelRow {
  const char* name;
  const char* label;
};
#define ZUD_LABEL_ROW(name, label) {#name, label},
inline constexpr LabelRow kLabelRows[] = {ZUD_STRUCTURE_LABELS(ZUD_LABEL_ROW)};
#undef ZUD_LABEL_ROW

}  // namespace labels
}  // namespace host
}  // namespace zud
