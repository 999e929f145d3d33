// The build without zlib and libpng (the Windows cross build): --images says
// it is not available.
#include <cstdio>

#include "host/images/images_command.h"

namespace zud {
namespace images {

bool ImagesAvailable() { return false; }

int WriteImages(const std::string&, const std::vector<std::string>&,
                const std::function<host::Analysis(const std::string&)>&) {
  std::fprintf(stderr, "zudhost: --images is not available in this build (it needs zlib and libpng)\n");
  return 1;
}

}  // namespace images
}  // namespace zud
