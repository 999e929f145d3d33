// The annotations block: a version, a count and annotations back to back, each
// with its own length.
#include "psd/layers/annotations_block.h"

#include <cstdint>
#include <initializer_list>

#include "errors/error_codes.h"
#include "input/fields.h"
#include "input/input_file.h"
#include "input/labels.h"
#include "input/shared_fields.h"
#include "psd/layers/block_header.h"
#include "psd/layers/layer_colors.h"

namespace zud {

namespace {

constexpr uint32_t kCode = kErrAnnotationsBlock;
constexpr uint32_t kFixedPart = 50;       // type to color
constexpr uint32_t kLengthFieldSize = 4;  // the three-field length counts itself

const char* Photoshop6(bool matches) { return matches ? "For Photoshop 6.0" : nullptr; }

void Rectangle(Fields& f, const char* label) {
  f.group(label, 16);
  for (const char* side : {"Top", "Left", "Bottom", "Right"}) f.partU32(side);
}

// The editor writes annotations in a layout of its own: the annotation length
// counts its own 4 bytes, and the three-field length covers the string too
// (L3 = 12 + SL). An annotation is read in that layout when its bytes say so:
// SL is above 0, L3 = 12 + SL, and the string then ends exactly at the
// annotation's start + its length. Read the common way, such an annotation
// fails unless SL is 4 or less, with SL unknown bytes inside L3 and 4 - SL
// bytes of padding: every other annotation in the common layout reads as it
// always has. Reads ahead inside the annotation and the block only, without
// emitting or failing, and comes back to the byte after the length field.
bool EditorLayout(Fields& f, uint32_t annotationLength, bool& seekFailed) {
  if (annotationLength < kLengthFieldSize || annotationLength - kLengthFieldSize > f.remaining()) return false;
  const uint32_t extent = annotationLength - kLengthFieldSize;
  bool editor = false;
  seekFailed = !f.probe(extent, [&](Fields& p) {
    p.skip(kFixedPart);
    for (int s = 0; s < 3; ++s) {  // Pascal strings padded to even
      uint8_t length = 0;
      p.read(length);
      p.skip(((length + 2u) & ~1u) - 1u);
    }
    const uint32_t threeAt = extent - p.remaining();
    uint32_t three = 0;
    uint32_t stringLength = 0;
    p.read(three);
    p.skip(4);  // the key
    p.read(stringLength);
    editor = p && stringLength > 0 && three == uint64_t{12} + stringLength && uint64_t{threeAt} + three == extent;
  });
  return editor;
}

// The three fields after the strings: their own length L3, then a key and the
// length of the string when L3 leaves room for them. Returns the string's
// length, or 0 when the string lies inside L3 and is shown here.
uint32_t ThreeFields(Fields& f, bool stringInside) {
  f.need(kLengthFieldSize);
  const uint32_t three = f.u32("Length(length of the following three fields including this field)");
  if (!f) return 0;
  // The length counts itself: one below 4 would leave less than nothing.
  if (three < kLengthFieldSize) {
    f.fail(kCode);
    return 0;
  }
  const uint32_t rest = three - kLengthFieldSize;
  if (!f.deduct(rest)) return 0;
  Fields t = f.nested(f.level(), rest, kCode, kCode);
  uint32_t stringLength = 0;
  if (t.remaining() >= 4) t.keyText(t.u32("Key"));
  if (t && t.remaining() >= 4) stringLength = t.u32("Length(length of the next field)");
  if (stringInside && t.unknown("String", stringLength)) stringLength = 0;
  t.unknown("Unkown data", t.remaining());
  f.check(t.ok());
  return stringLength;
}

void Annotation(Fields& f, int level, int32_t number) {
  uint32_t annotationLength = 0;
  if (!f.read(annotationLength)) return;
  bool seekFailed = false;
  const bool editor = EditorLayout(f, annotationLength, seekFailed);
  if (seekFailed) return;  // the probe's seek back set its code
  // The bytes after the length field.
  const uint32_t body = editor ? annotationLength - kLengthFieldSize : annotationLength;
  if (!f.deduct(body)) return;
  if (annotationLength < kFixedPart) {
    f.fail(kCode);
    return;
  }
  char label[32];
  if (!f.node(NumberedLabel(label, "Annotation[", number, "])"), level, f.lastOffset(), body + kLengthFieldSize) ||
      !f.showU32("Length(Length of this annotation)", annotationLength))
    return;
  Fields n = f.nested(level, body, kCode, kCode);
  n.keyText(n.u32("Annotation type"));
  n.u8("Open");
  n.u8("Flag");
  n.text(Photoshop6(n.u16("Optional blocks") == 1));
  Rectangle(n, "Icon rectangle");
  Rectangle(n, "Popup rectangle");
  AnalyzeColorWithSpace(n, "Color", "Color");
  n.pascal("Author", kPadToEven);
  n.pascal("Name", kPadToEven);
  n.pascal("Mod date", kPadToEven);
  const uint32_t stringLength = ThreeFields(n, editor);
  n.unknown("String", stringLength);
  n.unknown("Padding", n.remaining());
  n.endLevel(level);
  f.check(n.ok());
}

}  // namespace

bool AnalyzeAnnotationsBlock(Fields& f, const char*) {
  f.text(Photoshop6(f.u16("Major version") == 2));
  f.text(Photoshop6(f.u16("Minor version") == 1));
  // A count with the top bit set stands for no annotations.
  const int32_t count = static_cast<int32_t>(f.u32("Count(Number of annotations)"));
  for (int32_t k = 1; f && k <= count; ++k) Annotation(f, f.level() + 1, k);
  return f.unknown("Unkown data", f.remaining());
}

}  // namespace zud
