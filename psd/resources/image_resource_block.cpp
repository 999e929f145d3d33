#include "psd/resources/image_resource_block.h"

#include "plugin/error_codes.h"
#include "plugin/last_error.h"

namespace zud {

// Placeholder until the block walker lands: refuses any block.
bool AnalyzeImageResourceBlock(PsdAnalyzer&, int, uint32_t* remaining, uint32_t) {
  if (*remaining == 0) return true;
  SetPsdError(kErrImageResources);
  return false;
}

}  // namespace zud
