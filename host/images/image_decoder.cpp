/*
 * Produces RGBA pictures of a document's merged image, of one layer or of a layer's mask from the
 * file's bytes. Each path builds a ChannelShape, decodes planes to one byte a pixel, allocates the
 * output and lets ToRgba join the planes. The merged image has one compression word for its planes
 * together, while each layer channel has its own. Alpha corrections come after ToRgba, which would
 * overwrite them. The output is allocated only after decoding has succeeded, so a failure leaves
 * `out` as it was.
 */
#include "host/images/image_decoder.h"

#include "host/images/channel_decoder.h"
#include "host/images/color_convert.h"

namespace zud {
namespace images {
namespace {

bool ShapeOf(const DocumentImages& doc, int64_t width, int64_t height, ChannelShape& shape, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "the image is empty";
    return false;
  }
  // Keeps the narrowing casts below exact. The tighter limit on the sides is applied later, in
  // Justified.
  if (width > UINT32_MAX || height > UINT32_MAX) {
    error = "the rectangle is larger than a document can be";
    return false;
  }
  shape.width = static_cast<uint32_t>(width);
  shape.height = static_cast<uint32_t>(height);
  shape.depth = doc.depth;
  // PackBits row counts take 4 bytes in version 2 and 2 bytes otherwise; a wrong width would
  // misread the whole count table.
  shape.rowCountBytes = doc.version == 2 ? 4 : 2;
  return true;
}

// One stored channel of a layer (compression word and data) to one byte a pixel.
bool DecodeChannel(const ChannelRef& c, const ChannelShape& shape, std::string_view file, std::vector<uint8_t>& plane,
                   std::string& error) {
  // The offset is compared with the file size before the subtraction, which could otherwise wrap.
  // In a file of 1000 bytes, offset 990 with length 20 is refused, as only 10 bytes remain. The
  // length must cover at least the compression word.
  if (c.offset == 0 || c.length < 2 || c.offset > file.size() || file.size() - c.offset < c.length) {
    error = "channel " + std::to_string(c.id) + " lies outside the file";
    return false;
  }
  const uint8_t* at = reinterpret_cast<const uint8_t*>(file.data()) + c.offset;
  const int compression = at[0] << 8 | at[1];
  if (!DecodeEightBit(at + 2, c.length - 2, compression, shape, 1, 1, plane, error)) {
    error = "channel " + std::to_string(c.id) + ": " + error;
    return false;
  }
  return true;
}

// An indexed document's transparent color is clear wherever it is used.
void ClearTransparentIndex(const DocumentImages& doc, const uint8_t* indices, Rgba& out) {
  // `indices` is null when a layer has no channel 0, and then there is nothing to compare.
  if (doc.mode != kIndexed || doc.transparentIndex < 0 || !indices) return;
  const size_t pixels = out.pixels.size() / 4;
  for (size_t i = 0; i < pixels; ++i)
    if (indices[i] == doc.transparentIndex) out.pixels[4 * i + 3] = 0;
}

// The merged image is stored composed over white: its colors are taken back
// to what lies over the transparency (a clear pixel keeps its stored color).
void RemoveWhiteMatte(Rgba& out) {
  const size_t pixels = out.pixels.size() / 4;
  for (size_t i = 0; i < pixels; ++i) {
    uint8_t* p = &out.pixels[4 * i];
    const unsigned a = p[3];
    // Opaque pixels need no change, and an alpha of 0 would divide by zero.
    if (a == 0 || a == 255) continue;
    // Solves stored = color * a / 255 + 255 - a for the color. With a = 128 and a stored 191 this
    // is 64 * 255 / 128 = 127. Values too dark for their alpha become 0, and a stored 255 gives
    // exactly 255, so the result fits a byte.
    for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<uint8_t>(p[ch] + a < 255 ? 0 : (p[ch] + a - 255) * 255 / a);
  }
}

void Allocate(Rgba& out, const ChannelShape& shape) {
  out.width = shape.width;
  out.height = shape.height;
  out.pixels.assign(uint64_t{shape.width} * shape.height * 4, 0);
}

}  // namespace

bool DecodeComposite(const DocumentImages& doc, std::string_view file, Rgba& out, std::string& error) {
  if (!doc.hasComposite || doc.compositeOffset > file.size() || file.size() - doc.compositeOffset < 2) {
    error = "the tree shows no image data";
    return false;
  }
  ChannelShape shape;
  if (!ShapeOf(doc, doc.width, doc.height, shape, error)) return false;
  const uint32_t colors = static_cast<uint32_t>(ColorChannels(doc.mode));
  // Also ensures that `keep` below is not more than doc.channels. DecodeLayer is more lenient and
  // lets ToRgba fill in missing planes.
  if (doc.channels < colors) {
    error = "the document has fewer channels than its color mode needs";
    return false;
  }
  // Transparency is the first plane after the colors, so an RGB document with 5 channels keeps 4
  // and leaves the fifth undecoded.
  const bool alpha = doc.mergedAlpha && doc.channels > colors;
  const uint32_t keep = colors + (alpha ? 1 : 0);
  const uint8_t* at = reinterpret_cast<const uint8_t*>(file.data()) + doc.compositeOffset;
  const int compression = at[0] << 8 | at[1];
  std::vector<uint8_t> planes;
  // No length is passed on for the merged image: its data is taken to run to the end of the file.
  // The full channel count is still needed to step over the PackBits table.
  if (!DecodeEightBit(at + 2, file.size() - doc.compositeOffset - 2, compression, shape, doc.channels, keep, planes,
                      error))
    return false;
  const uint64_t pixels = uint64_t{shape.width} * shape.height;
  const uint8_t* color[4] = {};
  for (uint32_t c = 0; c < colors; ++c) color[c] = planes.data() + c * pixels;
  Allocate(out, shape);
  ToRgba(doc.mode, color, alpha ? planes.data() + colors * pixels : nullptr, doc.palette, pixels, out.pixels.data());
  // Reads the alpha that ToRgba has just written, so it must follow that call.
  if (alpha) RemoveWhiteMatte(out);
  ClearTransparentIndex(doc, color[0], out);
  return true;
}

bool DecodeLayer(const DocumentImages& doc, const LayerRef& layer, std::string_view file, Rgba& out,
                 std::string& error) {
  ChannelShape shape;
  if (!doc.layerProblem.empty()) {
    error = doc.layerProblem;
    return false;
  }
  if (!ShapeOf(doc, layer.rect.Width(), layer.rect.Height(), shape, error)) return false;
  const int colors = ColorChannels(doc.mode);
  // Owns the bytes that `color` and `alpha` point to, so it must live until ToRgba is done.
  std::vector<uint8_t> planes[5];  // the color channels, then transparency
  const uint8_t* color[4] = {};
  const uint8_t* alpha = nullptr;
  for (const ChannelRef& c : layer.channels) {
    // The color channels and the transparency; the others (masks, and
    // channels past the color mode's) are not part of the picture.
    const int slot = c.id == -1 ? 4 : c.id >= 0 && c.id < colors ? c.id : -1;
    if (slot < 0) continue;
    // The first channel with a given id wins. A decoded plane is never empty, as ShapeOf refuses
    // empty rectangles, so this test is enough to spot a repeat.
    if (!planes[slot].empty()) continue;
    // One damaged color or transparency channel fails the whole layer, whereas one that is not
    // listed is filled in by ToRgba, or means opaque for transparency.
    if (!DecodeChannel(c, shape, file, planes[slot], error)) return false;
    if (slot == 4) alpha = planes[4].data();
    else color[slot] = planes[slot].data();
  }
  Allocate(out, shape);
  ToRgba(doc.mode, color, alpha, doc.palette, uint64_t{shape.width} * shape.height, out.pixels.data());
  ClearTransparentIndex(doc, color[0], out);
  return true;
}

bool DecodeMask(const DocumentImages& doc, const LayerRef& layer, std::string_view file, Rgba& out,
                std::string& error) {
  for (const ChannelRef& c : layer.channels) {
    // Only the first channel with id -2 is used, since each path below returns.
    if (c.id != -2) continue;
    ChannelShape shape;
    if (!doc.layerProblem.empty()) {
      error = doc.layerProblem;
      return false;
    }
    if (!layer.hasMask) {
      error = "the layer has a mask channel but no mask rectangle";
      return false;
    }
    // The mask has its own rectangle, so the picture's size can differ from the layer's.
    if (!ShapeOf(doc, layer.mask.Width(), layer.mask.Height(), shape, error)) return false;
    std::vector<uint8_t> plane;
    if (!DecodeChannel(c, shape, file, plane, error)) return false;
    // The other three entries are null, which is enough because gray reads only the first plane.
    const uint8_t* gray[4] = {plane.data()};
    Allocate(out, shape);
    ToRgba(kGrayscale, gray, nullptr, doc.palette, plane.size(), out.pixels.data());
    return true;
  }
  error = "the layer has no user mask";
  return false;
}

}  // namespace images
}  // namespace zud
