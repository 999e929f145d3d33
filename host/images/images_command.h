// zudhost --images OUTDIR FILE...: the pixels of each document as PNG files
// in a folder of its own below OUTDIR (composite.png, layer-<i>.png,
// mask-<i>.png) with layers.json, the index of its layers.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace zud {
namespace images {

// Whether this build decodes images (it needs zlib and libpng).
bool ImagesAvailable();

// The folder of each input below OUTDIR, in order: its file name; an input
// whose name an earlier one has taken gets "<name>-2", "<name>-3" ... (the
// first not taken by another input either).
std::vector<std::string> FolderNames(const std::vector<std::string>& files);

// Writes the images of the document `file` from its tree `analyzed`
// (English labels) into OUTDIR/`folder`, with the index layers.json, and
// prints one line per image to stdout. Whatever cannot be had is passed to
// `failure` ("composite: channel 0: ..."), the other images are still
// written. False when anything failed.
bool WriteDocumentImages(const std::string& outDir, const std::string& folder, const std::string& file,
                         const std::string& analyzed, const std::function<void(const std::string&)>& failure);

}  // namespace images
}  // namespace zud
