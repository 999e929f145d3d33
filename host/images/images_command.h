// zudhost --images OUTDIR FILE...: the pixels of each document as PNG files,
// OUTDIR/<file name>/composite.png, layer-<i>.png and mask-<i>.png.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/views/analysis.h"

namespace zud {
namespace images {

// Whether this build decodes images (it needs zlib and libpng).
bool ImagesAvailable();

// Analyses each file with `analyze` (English labels), writes its images and
// prints one line per image to stdout and a message per image that could not
// be decoded to stderr. Returns the exit status: 0, or 1 when a file could not
// be analysed or read or an image could not be written or decoded.
int WriteImages(const std::string& outDir, const std::vector<std::string>& files,
                const std::function<host::Analysis(const std::string&)>& analyze);

}  // namespace images
}  // namespace zud
