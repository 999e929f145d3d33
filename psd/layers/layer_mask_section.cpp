#include "psd/layers/layer_mask_section.h"

#include "plugin/error_codes.h"
#include "plugin/last_error.h"

namespace zud {

// Placeholder until the section analyzer lands.
int AnalyzeLayerMaskSection(PsdAnalyzer&, int) {
  SetPsdError(110);
  return 0;
}

}  // namespace zud
