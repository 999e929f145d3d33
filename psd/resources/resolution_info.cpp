#include "input/fields.h"
#include "input/labels.h"
#include "input/shared_fields.h"
#include "psd/resources/resource_analyzers.h"
#include "psd/resources/resource_dispatch.h"

namespace zud {

namespace {

constexpr uint32_t kResolutionInfoSize = 16;

// A 16.16 fixed-point resolution: a bit pattern with its value as a text.
// Stores the value in `target` once it has been read.
void Resolution(Fields& f, const char* label, float& target) {
  const uint32_t fixed = f.bits32(label);
  if (!f) return;
  target = static_cast<float>(fixed / 65536.0);
  char text[32];
  f.text(FixedPointText(text, "(", fixed, ")"));
}

// A resolution unit code, stored in `target` once it has been read.
void ResolutionUnit(Fields& f, const char* label, int32_t& target) {
  const uint16_t unit = f.u16(label);
  if (!f) return;
  target = unit;
  f.text(ResolutionUnitName(unit));
}

}  // namespace

// The resolution of the document: horizontal, then vertical, each a 16.16
// value with its unit and the unit its size is shown in. The values are kept
// for the report as each is read.
bool AnalyzeResolutionInfo(Fields& f) {
  PsdAnalyzer& a = f.analyzer();  // the resolutions are left in the context for the report
  if (f.remaining() != kResolutionInfoSize) return AnalyzeResourceData(f);
  if (!ResourceNode(f, "ResolutionInfo", kResolutionInfoSize)) return false;
  Resolution(f, "hRes", a.hRes);
  ResolutionUnit(f, "hResUnit", a.hResUnit);
  f.text(LengthUnitName(f.u16("widthUnit")));
  Resolution(f, "vRes", a.vRes);
  ResolutionUnit(f, "vResUnit", a.vResUnit);
  f.text(LengthUnitName(f.u16("heightUnit")));
  return f.ok();
}

}  // namespace zud
