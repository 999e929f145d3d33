#include "psd/descriptors/descriptor_nodes.h"

#include "errors/error_codes.h"
#include "errors/last_error.h"
#include "psd/descriptors/descriptor_values.h"

namespace zud {

bool OpenDescriptorNode(PsdAnalyzer& a, Str label, int level, int deepest, const uint32_t* count) {
  if (!count) {
    SetPsdError(kErrArgument);
    return false;
  }
  if (!label) return true;
  return LevelFits(level, deepest) && a.Label(label, level);
}

int64_t CloseDescriptorNode(Fields& f, Str label, int level, uint32_t before, const uint32_t* count) {
  if (!f) return -1;
  if (label && !f.analyzer().LevelEnd(level)) return -1;
  return static_cast<int64_t>(before) - *count;
}

bool IdStringField(Fields& f, Str label, uint32_t* count, uint32_t code) {
  return f && f.check(AnalyzeIdString(f.analyzer(), label, count, code) >= 0);
}

bool ClassNameField(Fields& f, Str label, uint32_t* count, uint32_t code) {
  return f && f.check(AnalyzeClassName(f.analyzer(), label, count, code) >= 0);
}

}  // namespace zud
