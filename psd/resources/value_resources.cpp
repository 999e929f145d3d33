// Resources that hold one value: the target layer, the copyright and
// untagged flags, the global lighting angle and altitude, the document IDs.
#include "input/fields.h"
#include "psd/resources/resource_analyzers.h"
#include "psd/resources/resource_dispatch.h"

namespace zud {

namespace {

// A flag byte and its pad byte; the field covers the flag alone.
bool FlagResource(PsdAnalyzer& a, uint32_t size, const char* label, uint32_t code, const char* textWhenSet) {
  if (size != 2) return AnalyzeResourceData(a, size);
  Fields f(a, &size, code, code);
  uint8_t bytes[2];
  if (!f.readBytes(bytes, 2)) return false;
  if (!a.Item(label, f.lastOffset(), 1, bytes, kUnsigned)) return false;
  return !textWhenSet || bytes[0] != 1 || a.Text(textWhenSet);
}

bool U32Resource(PsdAnalyzer& a, uint32_t size, const char* label, uint32_t code) {
  if (size != 4) return AnalyzeResourceData(a, size);
  Fields f(a, &size, code, code);
  f.u32(label);
  return f.ok();
}

}  // namespace

bool AnalyzeLayerState(PsdAnalyzer& a, int, uint32_t size, uint32_t code) {
  if (size != 2) return AnalyzeResourceData(a, size);
  Fields f(a, &size, code, code);
  f.u16("Index of target layer");
  return f.ok();
}

bool AnalyzeCopyrightFlag(PsdAnalyzer& a, int, uint32_t size, uint32_t code) {
  return FlagResource(a, size, "Copyright flag", code, nullptr);
}

bool AnalyzeIccUntagged(PsdAnalyzer& a, int, uint32_t size, uint32_t code) {
  return FlagResource(a, size, "ICC Untagged", code, "Intentionally untagged");
}

bool AnalyzeGlobalAngle(PsdAnalyzer& a, int, uint32_t size, uint32_t code) {
  return U32Resource(a, size, "Gloval Angle", code);
}

bool AnalyzeGlobalAltitude(PsdAnalyzer& a, int, uint32_t size, uint32_t code) {
  return U32Resource(a, size, "Global Altitude", code);
}

// The value is read but not shown.
bool AnalyzeDocumentIds(PsdAnalyzer& a, int, uint32_t size, uint32_t code) {
  if (size != 4) return AnalyzeResourceData(a, size);
  Fields f(a, &size, code, code);
  uint32_t ids = 0;
  if (!f.read(ids)) return false;
  return a.Item("Document specific IDs", f.lastOffset(), 4);
}

}  // namespace zud
