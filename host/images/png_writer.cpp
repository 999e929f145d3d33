/*
 * Hands the pixels to libpng row by row; a libpng error jumps back to the setjmp, so success and
 * failure share one cleanup.
 */
#include "host/images/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace zud {
namespace images {

bool WritePng(const std::string& path, const Rgba& image, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Set to true only after the last call that can jump, since a plain local changed between setjmp
  // and longjmp has no reliable value.
  bool ok = false;
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    // Speed over size: these are views, not archives.
    png_set_compression_level(png, 1);
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The offset is computed in 64 bits: 40000 x 40000 pixels take 6.4 billion bytes, more than
    // uint32_t holds.
    for (uint32_t y = 0; y < image.height; ++y)
      png_write_row(png, image.pixels.data() + uint64_t{y} * image.width * 4);
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fclose(file) != 0) ok = false;
  if (!ok) error = "cannot write " + path;
  return ok;
}

}  // namespace images
}  // namespace zud
