#include "psd/document/image_data.h"

#include "plugin/last_error.h"

namespace zud {

// Placeholder until the image data analyzer lands.
int AnalyzeImageData(PsdAnalyzer&, int) {
  SetPsdError(170);
  return 0;
}

}  // namespace zud
