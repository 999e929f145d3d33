#include "host/images/images_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "host/images/image_decoder.h"
#include "host/images/image_finder.h"
#include "host/images/png_writer.h"

namespace zud {
namespace images {
namespace {

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Writes one image, or says why it cannot be had. False on a failure.
template <typename DecodeFn>
bool Emit(const std::filesystem::path& dir, const std::string& name, const std::string& file, DecodeFn decode) {
  Rgba image;
  std::string error;
  if (!decode(image, error)) {
    if (error == "the image is empty") {
      std::printf("%s: %s empty\n", file.c_str(), name.c_str());
      return true;
    }
    std::fprintf(stderr, "zudhost: %s: %s: %s\n", file.c_str(), name.c_str(), error.c_str());
    return false;
  }
  const std::string path = (dir / (name + ".png")).string();
  if (!WritePng(path, image, error)) {
    std::fprintf(stderr, "zudhost: %s\n", error.c_str());
    return false;
  }
  std::printf("%s: %s %u x %u\n", file.c_str(), name.c_str(), image.width, image.height);
  return true;
}

}  // namespace

bool ImagesAvailable() { return true; }

int WriteImages(const std::string& outDir, const std::vector<std::string>& files,
                const std::function<host::Analysis(const std::string&)>& analyze) {
  int status = 0;
  for (const std::string& file : files) {
    const host::Analysis a = analyze(file);
    if (!a.ok) {
      std::fprintf(stderr, "zudhost: %s: %s\n", file.c_str(), a.error.c_str());
      status = 1;
      continue;
    }
    std::string bytes;
    if (!ReadFile(file, bytes)) {
      std::fprintf(stderr, "zudhost: cannot read %s\n", file.c_str());
      status = 1;
      continue;
    }
    DocumentImages doc;
    std::string error;
    if (!FindImages(a.data, bytes, doc, error)) {
      std::fprintf(stderr, "zudhost: %s: %s\n", file.c_str(), error.c_str());
      status = 1;
      continue;
    }
    const std::filesystem::path dir = std::filesystem::path(outDir) / std::filesystem::path(file).filename();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      std::fprintf(stderr, "zudhost: cannot make %s: %s\n", dir.string().c_str(), ec.message().c_str());
      status = 1;
      continue;
    }
    const std::string_view view(bytes);
    if (doc.hasComposite &&
        !Emit(dir, "composite", file, [&](Rgba& out, std::string& e) { return DecodeComposite(doc, view, out, e); }))
      status = 1;
    for (const LayerRef& layer : doc.layers) {
      const std::string i = std::to_string(layer.index);
      if (!Emit(dir, "layer-" + i, file,
                [&](Rgba& out, std::string& e) { return DecodeLayer(doc, layer, view, out, e); }))
        status = 1;
      for (const ChannelRef& c : layer.channels) {
        if (c.id != -2) continue;
        if (!Emit(dir, "mask-" + i, file,
                  [&](Rgba& out, std::string& e) { return DecodeMask(doc, layer, view, out, e); }))
          status = 1;
        break;
      }
    }
  }
  return status;
}

}  // namespace images
}  // namespace zud
