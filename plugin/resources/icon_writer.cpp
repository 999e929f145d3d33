// Writes a Windows icon file (.ico) with 16-colour images from a text
// drawing: runs on the build machine, so it uses nothing but the standard
// library.
//
//   icon_writer DRAWING.txt OUT.ico
//
// The drawing lists images, each opened by a line "image WIDTH HEIGHT" and
// followed by HEIGHT rows of WIDTH characters: "." is a transparent pixel,
// 0-9 and A-F index the standard 16-colour palette. Lines starting with "#"
// and empty lines outside an image are ignored.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::string> rows;  // top to bottom
};

// The standard 16-colour palette as red, green, blue.
const uint8_t kPalette[16][3] = {
    {0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
};

// Palette index of a drawing character, 0 for transparent, -1 when invalid.
int IndexOf(char c) {
  if (c == '.') return 0;
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Fail(const std::string& message) {
  std::cerr << "icon_writer: " << message << "\n";
  return false;
}

bool ReadDrawing(const char* path, std::vector<Image>& images) {
  std::ifstream in(path);
  if (!in) return Fail(std::string("cannot open ") + path);
  std::string line;
  int lineNo = 0;
  Image* open = nullptr;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = std::string(path) + ":" + std::to_string(lineNo) + ": ";
    if (open && static_cast<int>(open->rows.size()) < open->height) {
      if (static_cast<int>(line.size()) != open->width) return Fail(where + "row width differs from the image width");
      for (char c : line)
        if (IndexOf(c) < 0) return Fail(where + "unknown pixel character '" + std::string(1, c) + "'");
      open->rows.push_back(line);
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string keyword;
    Image image;
    if (!(words >> keyword >> image.width >> image.height) || keyword != "image")
      return Fail(where + "expected \"image WIDTH HEIGHT\"");
    if (image.width < 1 || image.width > 256 || image.height < 1 || image.height > 256)
      return Fail(where + "an icon image is 1 to 256 pixels wide and high");
    images.push_back(image);
    open = &images.back();
  }
  if (images.empty()) return Fail(std::string(path) + ": no image");
  if (static_cast<int>(images.back().rows.size()) < images.back().height)
    return Fail(std::string(path) + ": the last image has too few rows");
  return true;
}

void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Rows of a bitmap are padded to whole 32-bit words.
int RowBytes(int width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

// One image as the icon file stores it: a bitmap header whose height counts
// the colour and the mask bitmaps, the palette, the 4-bit colour rows and the
// 1-bit transparency mask rows, both bottom to top.
std::string EncodeImage(const Image& image) {
  const int colourRow = RowBytes(image.width, 4);
  const int maskRow = RowBytes(image.width, 1);
  std::string out;
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(image.width));
  Put32(out, static_cast<uint32_t>(image.height * 2));
  Put16(out, 1);   // planes
  Put16(out, 4);   // bits per pixel
  Put32(out, 0);   // no compression
  Put32(out, static_cast<uint32_t>((colourRow + maskRow) * image.height));
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 16);  // colours used
  Put32(out, 0);
  for (const auto& rgb : kPalette) {
    out += static_cast<char>(rgb[2]);
    out += static_cast<char>(rgb[1]);
    out += static_cast<char>(rgb[0]);
    out += '\0';
  }
  for (int y = image.height - 1; y >= 0; --y) {
    std::string row(static_cast<size_t>(colourRow), '\0');
    for (int x = 0; x < image.width; ++x) {
      const int index = IndexOf(image.rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
      row[static_cast<size_t>(x / 2)] |= static_cast<char>(x % 2 == 0 ? index << 4 : index);
    }
    out += row;
  }
  for (int y = image.height - 1; y >= 0; --y) {
    std::string row(static_cast<size_t>(maskRow), '\0');
    for (int x = 0; x < image.width; ++x)
      if (image.rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '.')
        row[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    out += row;
  }
  return out;
}

// The icon file: a directory of entries, then the images one after another.
std::string EncodeIcon(const std::vector<Image>& images) {
  std::vector<std::string> encoded;
  for (const Image& image : images) encoded.push_back(EncodeImage(image));
  std::string out;
  Put16(out, 0);
  Put16(out, 1);  // icon
  Put16(out, static_cast<uint32_t>(images.size()));
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    out += static_cast<char>(images[i].width == 256 ? 0 : images[i].width);
    out += static_cast<char>(images[i].height == 256 ? 0 : images[i].height);
    out += static_cast<char>(16);  // colours
    out += '\0';
    Put16(out, 1);  // planes
    Put16(out, 4);  // bits per pixel
    Put32(out, static_cast<uint32_t>(encoded[i].size()));
    Put32(out, offset);
    offset += static_cast<uint32_t>(encoded[i].size());
  }
  for (const std::string& image : encoded) out += image;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: icon_writer DRAWING.txt OUT.ico\n";
    return 2;
  }
  std::vector<Image> images;
  if (!ReadDrawing(argv[1], images)) return 1;
  const std::string icon = EncodeIcon(images);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(icon.data(), static_cast<std::streamsize>(icon.size()));
  out.close();
  if (!out) {
    std::cerr << "icon_writer: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
