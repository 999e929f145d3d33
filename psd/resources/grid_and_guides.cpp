
#include "input/fields.h"
#include "input/labels.h"
#include "psd/resources/resource_analyzers.h"
#include "psd/resources/resource_dispatch.h"

namespace zud {

namespace {

constexpr uint32_t kGridHeaderSize = 16;
constexpr uint32_t kGuideSize = 5;

void LittleEndian32(uint32_t v, uint8_t* out) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The horizontal and vertical grid cycle as one field of two values.
bool GridCycle(Fields& f) {
  uint32_t horizontal = 0;
  uint32_t vertical = 0;
  const uint32_t offset = f.position();
  if (!f.read(horizontal) || !f.read(vertical)) return false;
  uint8_t h[4];
  uint8_t v[4];
  LittleEndian32(horizontal, h);
  LittleEndian32(vertical, v);
  return f.item("fGridCycle", offset, 8) && f.value(h, 4, kUnsigned) && f.text("X") && f.value(v, 4, kUnsigned) &&
         f.text("Y");
}

}  // namespace

// A header of 16 bytes, then the guides of 5 bytes each, then at most a pad byte.
bool AnalyzeGridAndGuides(Fields& f) {
  if (!f.depthFits(12)) return false;
  if (f.remaining() < kGridHeaderSize) return AnalyzeResourceData(f);
  if (!ResourceNode(f, "Grid and guide header", kGridHeaderSize)) return false;
  f.u32("fVersion");
  GridCycle(f);
  const int32_t count = static_cast<int32_t>(f.u32("fGuideCount"));  // none when 0 or below
  const uint32_t guides = count > 0 ? static_cast<uint32_t>(count) : 0;
  for (uint32_t i = 1; f && i <= guides; ++i) {
    if (!f.need(kGuideSize)) return false;
    char label[40];
    if (!f.node(NumberedLabel(label, "Guide resource block[", i), f.level() + 1, f.position(), kGuideSize))
      return false;
    f.u32("fLocation");
    f.u8("fDirection");
  }
  if (f && f.remaining() == 1) f.u8("Padding");
  else f.unknown("Unkown data", f.remaining());
  return f.ok();
}

}  // namespace zud
