// The pixels of a document found in its tree: the composite of the image data
// section, each layer's color and transparency channels at its rectangle, and
// each layer's user mask, as 8-bit RGBA.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/images/image_finder.h"

namespace zud {
namespace images {

struct Rgba {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;  // 4 bytes a pixel, rows top down
};

// Each false with `error` set when the image cannot be decoded (empty,
// damaged or unsupported); `file` is the whole file.
bool DecodeComposite(const DocumentImages& doc, std::string_view file, Rgba& out, std::string& error);
bool DecodeLayer(const DocumentImages& doc, const LayerRef& layer, std::string_view file, Rgba& out,
                 std::string& error);
// The user mask (channel -2) as gray.
bool DecodeMask(const DocumentImages& doc, const LayerRef& layer, std::string_view file, Rgba& out,
                std::string& error);

}  // namespace images
}  // namespace zud
