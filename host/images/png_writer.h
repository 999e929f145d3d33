// Writes 8-bit RGBA pixels as a PNG file (libpng).
#pragma once
#include <string>

#include "host/images/image_decoder.h"

namespace zud {
namespace images {

// False with `error` set when the file cannot be written.
bool WritePng(const std::string& path, const Rgba& image, std::string& error);

}  // namespace images
}  // namespace zud
