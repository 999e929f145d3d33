// The build without zlib and libpng (the Windows cross build): --images says
// it is not available.
#include "host/images/images_command.h"

namespace zud {
namespace images {

bool ImagesAvailable() { return false; }

std::vector<std::string> FolderNames(const std::vector<std::string>& files) { return files; }

bool WriteDocumentImages(const std::string&, const std::string&, const std::string&, const std::string&,
                         const std::function<void(const std::string&)>& failure) {
  failure("--images is not available in this build (it needs zlib and libpng)");
  return false;
}

}  // namespace images
}  // namespace zud
