#include "psd/resources/transfer_functions.h"

#include "errors/error_codes.h"
#include "errors/last_error.h"
#include "input/fields.h"
#include "input/labels.h"
#include "psd/resources/resource_dispatch.h"

namespace zud {

namespace {

constexpr uint32_t kCurveSize = 26;  // 13 points of 16 bits

const char* OverrideName(uint16_t override) {
  switch (override) {
    case 0: return "Let printer supply curve";
    case 1: return "Override printer's default transfer curve";
    default: return nullptr;
  }
}

}  // namespace

int AnalyzeTransferFunctionRecord(PsdAnalyzer& a, int level, Str label, uint32_t* remaining,
                                  uint32_t code) {
  if (label && !LevelFits(level, 13)) return -1;
  if (!remaining) {
    SetPsdError(kErrArgument);
    return -1;
  }
  if (*remaining < kTransferFunctionRecordSize) {
    SetPsdError(code);
    return -1;
  }
  *remaining -= kTransferFunctionRecordSize;
  if (label && !a.Label(label, level)) return -1;
  Fields f(a, code);
  f.unknown("Curve(13 * short vector)", kCurveSize);
  f.text(OverrideName(f.u16("Override")));
  if (!f) return -1;
  if (label && !a.LevelEnd(level)) return -1;
  return static_cast<int>(kTransferFunctionRecordSize);
}

bool AnalyzeTransferFunctions(PsdAnalyzer& a, int level, uint32_t size, uint32_t code) {
  if (!LevelFits(level, 12)) return false;
  if (size == 0 || size % kTransferFunctionRecordSize != 0) return AnalyzeResourceData(a, size);
  for (uint32_t n = 1; size > 0; ++n) {
    char label[40];
    if (AnalyzeTransferFunctionRecord(a, level + 1, NumberedLabel(label, "Transfer function[", n), &size, code) < 0)
      return false;
  }
  return true;
}

}  // namespace zud
