// The slices resource: a bounding rectangle, a group name and the slices,
// each with its ID, rectangle, link texts, cell text and colour. Every text is
// a Unicode string whose count is a field of its own. Each part of fixed size
// is checked against what the resource has left before it is read; bytes
// after the last slice are shown as unknown data. Only version 6 has this
// layout; the rest of a resource of another version is shown as unknown data.

#include <initializer_list>

#include "errors/error_codes.h"
#include "input/fields.h"
#include "input/labels.h"
#include "input/shared_fields.h"
#include "psd/resources/resource_analyzers.h"
#include "psd/resources/resource_dispatch.h"

namespace zud {

namespace {

constexpr uint32_t kSlicesHeaderSize = 24;  // version, rectangle, the group name's count
constexpr uint32_t kSlicesVersion = 6;      // later versions hold a descriptor instead
constexpr uint32_t kLayerBasedOrigin = 1;

void LittleEndian32(uint32_t v, uint8_t* out) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The bounding rectangle: one field of four signed values, each with its name.
bool BoundingRect(Fields& f) {
  if (!f.item("Rect", f.position(), 16)) return false;
  for (const char* side : {"Top", "Left", "Bottom", "Right"}) {
    uint32_t v = 0;
    if (!f.read(v)) return false;
    uint8_t b[4];
    LittleEndian32(v, b);
    if (!f.value(b, 4, kSigned) || !f.text(side)) return false;
  }
  return true;
}

// A count field and its string (nothing for a count of 0).
bool CountedText(Fields& f, const char* label) {
  const uint32_t count = f.u32("Length(Unicode string length)");
  return f.unicodeChars(count, label, false);
}

bool Slice(Fields& f, int level, uint32_t index) {
  char label[32];
  if (!f.node(NumberedLabel(label, "Slice[", index), level)) return false;
  if (!f.need(16)) return false;
  f.u32("ID");
  f.u32("GroupID");
  // A slice made from a layer (origin 1) names that layer by its ID.
  if (f.u32("Origin") == kLayerBasedOrigin) f.u32("Associated layer ID");
  CountedText(f, "Unicode string");
  if (!f.need(24)) return false;
  f.u32("Type");
  f.i32("Left");
  f.i32("Top");
  f.i32("Right");
  f.i32("Bottom");
  CountedText(f, "URL(unicode string)");
  for (const char* text : {"Target(unicode string)", "Message(unicode string)", "ALT Tag(unicode string)"}) {
    if (!f.need(4)) return false;
    CountedText(f, text);
  }
  if (!f.need(5)) return false;
  f.u8("Boolean");
  CountedText(f, "Cell Text(unicode string)");
  if (!f.need(12)) return false;
  f.u32("Horizontal alignment");
  f.u32("Vertical alignment");
  f.u8("Alpha");
  f.u8("Red");
  f.u8("Green");
  f.u8("Blue");
  return f.ok();
}

}  // namespace

bool AnalyzeSlices(Fields& f) {
  if (!f.depthFits(12)) return false;
  if (f.remaining() < kSlicesHeaderSize) return AnalyzeResourceData(f);
  if (!ResourceNode(f, "Slice", f.remaining())) return false;
  const uint32_t version = f.u32("Version");
  if (f && version != kSlicesVersion) return f.unknown("Unkown data", f.remaining());
  BoundingRect(f);
  CountedText(f, "Unicode string");
  if (!f.need(4)) return false;
  const int32_t count = static_cast<int32_t>(f.u32("Count(count of slices)"));  // none when 0 or below
  for (int32_t i = 1; f && i <= count; ++i) Slice(f, f.level() + 1, static_cast<uint32_t>(i));
  if (!f.closeLevel()) return false;
  f.unknown("Unkown data", f.remaining());
  return f.ok();
}

}  // namespace zud
