/*
 * Shows a resource as a run of equal records, each a curve kept as one block of bytes and a 16-bit
 * override value. Data that is empty or not a whole number of records is shown as plain data
 * instead.
 */
#include "psd/resources/transfer_functions.h"

#include "errors/error_codes.h"
#include "input/fields.h"
#include "input/labels.h"
#include "psd/resources/resource_analyzers.h"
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

bool AnalyzeTransferFunctionRecord(Fields& f, Str label) {
  if (label && !f.depthFits(13)) return false;
  if (!f.count()) return f.fail(kErrArgument);
  if (!f.need(kTransferFunctionRecordSize) || !f.openNode(label, 13)) return false;
  f.unknown("Curve(13 * short vector)", kCurveSize);
  f.text(OverrideName(f.u16("Override")));
  return f.closeNode(label);
}

bool AnalyzeTransferFunctions(Fields& data) {
  if (!data.depthFits(12)) return false;
  const uint32_t size = data.remaining();
  if (size == 0 || size % kTransferFunctionRecordSize != 0) return AnalyzeResourceData(data);
  Fields records = data.nested(data.level() + 1, data.fitCode(), data.fitCode());
  for (uint32_t n = 1; records && records.remaining() > 0; ++n) {
    char label[40];
    // The record's own result is not tested: the loop stops on the state of the nested cursor,
    // which also gives the return value.
    AnalyzeTransferFunctionRecord(records, NumberedLabel(label, "Transfer function[", n));
  }
  return records.ok();
}

}  // namespace zud
