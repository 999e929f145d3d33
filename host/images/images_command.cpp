/*
 * Turns one document into a folder of PNG files and a layers.json that lists them.
 * WriteDocumentImages reads the file into memory, has FindImages locate the images through the
 * analyzed tree, then sends the composite, each layer and each mask through Emit, which decodes to
 * RGBA and writes the PNG. The Outcome that Emit returns decides both whether the index names the
 * file and whether the whole run counts as failed. FolderNames works on the full list of inputs,
 * since a folder name depends on the names of the others.
 */
#include "host/images/images_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/images/image_decoder.h"
#include "host/images/image_finder.h"
#include "host/images/png_writer.h"
#include "host/views/file_text.h"
#include "host/views/json_text.h"

namespace zud {
namespace images {
namespace {

using Failure = std::function<void(const std::string&)>;

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Empty is kept apart from Failed so that an image without pixels gets a printed line but neither
// a call of `failure` nor a false result for the document.
enum class Outcome { Written, Empty, Failed };

// Writes one image, or says why it cannot be had.
template <typename DecodeFn>
Outcome Emit(const std::filesystem::path& dir, const std::string& name, const std::string& file,
                 const Failure& failure, DecodeFn decode) {
  Rgba image;
  std::string error;
  const std::string shown = host::TerminalUtf8(file);
  if (!decode(image, error)) {
    // The decoder reports emptiness only through this exact text. If its wording changes there and
    // not here, empty images turn into failures.
    if (error == "the image is empty") {
      std::printf("%s: %s empty\n", shown.c_str(), name.c_str());
      return Outcome::Empty;
    }
    failure(name + ": " + error);
    return Outcome::Failed;
  }
  const std::string path = (dir / (name + ".png")).string();
  if (!WritePng(path, image, error)) {
    // The message already holds the full path, so the image name is not put before it as it is for
    // a decoding error.
    failure(error);
    return Outcome::Failed;
  }
  std::printf("%s: %s %u x %u\n", shown.c_str(), name.c_str(), image.width, image.height);
  return Outcome::Written;
}

// 8-bit text by the host's rule.
std::string Decoded(std::string_view bytes) {
  host::Encoding used;
  return host::DecodeChars(bytes, false, &used);
}

// A layer's name as a person reads it: the Unicode name when there is one,
// else the Pascal name's bytes by the host's rule for 8-bit text.
std::string ShownName(const LayerRef& layer) {
  if (layer.hasUnicodeName) return layer.unicodeName;
  return Decoded(layer.name);
}

const char* ModeName(int mode) {
  switch (mode) {
    case kBitmap: return "bitmap";
    case kGrayscale: return "grayscale";
    case kIndexed: return "indexed";
    case kRgb: return "rgb";
    case kCmyk: return "cmyk";
    case kMultichannel: return "multichannel";
    case kDuotone: return "duotone";
    case kLab: return "lab";
  }
  return "unknown";
}

}  // namespace

bool ImagesAvailable() { return true; }

std::vector<std::string> FolderNames(const std::vector<std::string>& files) {
  std::set<std::string> own;  // the inputs' own names, which later duplicates must not take
  for (const std::string& f : files) own.insert(std::filesystem::path(f).filename().string());
  std::set<std::string> taken;
  std::vector<std::string> folders;
  for (const std::string& f : files) {
    const std::string name = std::filesystem::path(f).filename().string();
    std::string folder = name;
    // With inputs a/x.psd, b/x.psd and c/x.psd-2, the second tries "x.psd-2", finds it among the
    // inputs' own names and falls back to the taken "x.psd", which keeps the loop going to
    // "x.psd-3". The third then still gets "x.psd-2".
    for (int n = 2; taken.count(folder); ++n) {
      folder = name + "-" + std::to_string(n);
      if (own.count(folder)) folder = name;  // try the next number
    }
    taken.insert(folder);
    folders.push_back(folder);
  }
  return folders;
}

bool WriteDocumentImages(const std::string& outDir, const std::string& folder, const std::string& file,
                         const std::string& analyzed, const Failure& failure) {
  std::string bytes;
  if (!ReadFile(file, bytes)) {
    failure("cannot read it again");
    return false;
  }
  DocumentImages doc;
  std::string error;
  // This comes before the folder is made, so a document without a readable header leaves no empty
  // folder behind.
  if (!FindImages(analyzed, bytes, doc, error)) {
    failure(error);
    return false;
  }
  const std::filesystem::path dir = std::filesystem::path(outDir) / folder;
  std::error_code ec;
  // A folder that already exists is no error here, so a repeated run writes into the same one.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    failure("cannot make " + dir.string() + ": " + ec.message());
    return false;
  }
  bool ok = true;
  // The view borrows from `bytes`, which therefore has to stay alive and unchanged until the last
  // decode below.
  const std::string_view view(bytes);
  nlohmann::ordered_json index;
  index["file"] = Decoded(file);
  index["width"] = doc.width;
  index["height"] = doc.height;
  index["depth"] = doc.depth;
  index["mode"] = ModeName(doc.mode);
  // ordered_json keeps the order of insertion, so the null holds the key's place; it stays when
  // the composite is missing, empty or failed.
  index["composite"] = nullptr;
  if (doc.hasComposite) {
    const Outcome r =
        Emit(dir, "composite", file, failure, [&](Rgba& out, std::string& e) { return DecodeComposite(doc, view, out, e); });
    ok = ok && r != Outcome::Failed;
    if (r == Outcome::Written) index["composite"] = "composite.png";
  }
  index["mergedTransparency"] = doc.mergedAlpha;
  index["transparentIndex"] = doc.transparentIndex >= 0 ? nlohmann::ordered_json(doc.transparentIndex)
                                                        : nlohmann::ordered_json(nullptr);
  nlohmann::ordered_json layers = nlohmann::ordered_json::array();
  for (const LayerRef& layer : doc.layers) {
    const std::string i = std::to_string(layer.index);
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    const Outcome r =
        Emit(dir, "layer-" + i, file, failure, [&](Rgba& out, std::string& e) { return DecodeLayer(doc, layer, view, out, e); });
    ok = ok && r != Outcome::Failed;
    if (r == Outcome::Written) files.push_back("layer-" + i + ".png");
    for (const ChannelRef& c : layer.channels) {
      // DecodeMask takes the layer and not a channel, so one channel with ID -2 is enough to ask
      // for it. The break keeps a second such channel from writing the same mask file again.
      if (c.id != -2) continue;
      const Outcome m =
          Emit(dir, "mask-" + i, file, failure, [&](Rgba& out, std::string& e) { return DecodeMask(doc, layer, view, out, e); });
      ok = ok && m != Outcome::Failed;
      if (m == Outcome::Written) files.push_back("mask-" + i + ".png");
      break;
    }
    nlohmann::ordered_json l;
    l["index"] = layer.index;
    l["name"] = ShownName(layer);
    l["rect"] = {{"top", layer.rect.top}, {"left", layer.rect.left}, {"bottom", layer.rect.bottom}, {"right", layer.rect.right}};
    l["visible"] = layer.visible;
    l["opacity"] = layer.opacity;
    l["blendMode"] = Decoded(layer.blendMode);
    l["kind"] = LayerKindName(layer.kind);
    // Group 0 means the layer is at the top level, which the index shows as null.
    l["group"] = layer.group ? nlohmann::ordered_json(layer.group) : nlohmann::ordered_json(nullptr);
    l["files"] = std::move(files);
    layers.push_back(std::move(l));
  }
  index["layers"] = std::move(layers);
  const std::string path = (dir / "layers.json").string();
  std::ofstream out(path, std::ios::binary);
  out << host::JsonText(index) << '\n';
  out.close();
  // Checked after close, because buffered text may reach the disk only then. A failed open or
  // write also leaves the stream in a failed state, so this one test covers them all.
  if (!out) {
    failure("cannot write " + path);
    return false;
  }
  std::printf("%s: layers.json %zu layers\n", host::TerminalUtf8(file).c_str(), doc.layers.size());
  // False can go with a complete layers.json: the index is written even when images failed, and
  // lists only the files that were written.
  return ok;
}

}  // namespace images
}  // namespace zud
