// Resources that hold one value: the target layer, the copyright and
// untagged flags, the global lighting angle and altitude, the document IDs.
#include "input/fields.h"
#include "psd/resources/resource_analyzers.h"
#include "psd/resources/resource_dispatch.h"

namespace zud {

namespace {

// A flag byte and its pad byte; the field covers the flag alone.
bool FlagResource(Fields& f, const char* label, const char* textWhenSet) {
  if (f.remaining() != 2) return AnalyzeResourceData(f);
  uint8_t bytes[2];
  if (!f.readBytes(bytes, 2) || !f.item(label, f.lastOffset(), 1, bytes, kUnsigned)) return false;
  return bytes[0] != 1 || f.text(textWhenSet);
}

bool U32Resource(Fields& f, const char* label) {
  if (f.remaining() != 4) return AnalyzeResourceData(f);
  f.u32(label);
  return f.ok();
}

}  // namespace

bool AnalyzeLayerState(Fields& f) {
  if (f.remaining() != 2) return AnalyzeResourceData(f);
  f.u16("Index of target layer");
  return f.ok();
}

bool AnalyzeCopyrightFlag(Fields& f) {
  return FlagResource(f, "Copyright flag", nullptr);
}

bool AnalyzeIccUntagged(Fields& f) {
  return FlagResource(f, "ICC Untagged", "Intentionally untagged");
}

bool AnalyzeGlobalAngle(Fields& f) {
  return U32Resource(f, "Gloval Angle");
}

bool AnalyzeGlobalAltitude(Fields& f) {
  return U32Resource(f, "Global Altitude");
}

// The value is read but not shown.
bool AnalyzeDocumentIds(Fields& f) {
  if (f.remaining() != 4) return AnalyzeResourceData(f);
  uint32_t ids = 0;
  if (!f.read(ids)) return false;
  return f.item("Document specific IDs", f.lastOffset(), 4);
}

}  // namespace zud
