// The annotations block: a version, a count and annotations back to back, each
// with its own length.
#include "psd/layers/annotations_block.h"

#include <cstdio>

#include "input/fields.h"
#include "input/shared_fields.h"
#include "psd/layers/block_header.h"
#include "psd/layers/layer_colors.h"

namespace zud {

namespace {

constexpr uint32_t kCode = kErrAnnotationsBlock;
constexpr uint32_t kHeadSize = 8;         // versions and count
constexpr uint32_t kFixedPart = 50;       // type to color
constexpr uint32_t kColorSize = 10;       // color space and four components
constexpr uint32_t kLengthFieldSize = 4;  // the three-field length counts itself

const char* Photoshop6(bool matches) { return matches ? "For Photoshop 6.0" : nullptr; }

void Rectangle(Fields& f, const char* label) {
  f.group(label, 16);
  for (const char* side : {"Top", "Left", "Bottom", "Right"}) f.partU32(side);
}

// The three fields after the strings: their own length L3, then a key and the
// length of the string when L3 leaves room for them. Returns the string's length.
uint32_t ThreeFields(Fields& f) {
  PsdAnalyzer& a = f.analyzer();
  f.need(kLengthFieldSize);
  const uint32_t three = f.u32("Length(length of the following three fields including this field)");
  if (!f) return 0;
  // The length counts itself: one below 4 would leave less than nothing.
  if (three < kLengthFieldSize) {
    f.fail(kCode);
    return 0;
  }
  uint32_t rest = three - kLengthFieldSize;
  if (!f.deduct(rest)) return 0;
  Fields t(a, &rest, kCode, kCode);
  uint32_t stringLength = 0;
  if (rest >= 4) t.keyText(t.u32("Key"));
  if (t && rest >= 4) stringLength = t.u32("Length(length of the next field)");
  t.unknown("Unkown data", rest);
  f.check(t.ok());
  return stringLength;
}

void Annotation(Fields& f, int level, int32_t number) {
  PsdAnalyzer& a = f.analyzer();
  uint32_t annotationLength = 0;
  if (!f.read(annotationLength) || !f.deduct(annotationLength)) return;
  if (annotationLength < kFixedPart) {
    f.fail(kCode);
    return;
  }
  char label[32];
  std::snprintf(label, sizeof label, "Annotation[%d])", number);
  if (!f.check(a.Node(label, level, f.lastOffset(), annotationLength + 4u)) ||
      !f.showU32("Length(Length of this annotation)", annotationLength))
    return;
  uint32_t left = annotationLength;
  Fields n(a, &left, kCode, kCode);
  n.keyText(n.u32("Annotation type"));
  n.u8("Open");
  n.u8("Flag");
  n.text(Photoshop6(n.u16("Optional blocks") == 1));
  Rectangle(n, "Icon rectangle");
  Rectangle(n, "Popup rectangle");
  if (n.need(kColorSize) && n.check(AnalyzeColorWithSpace(a, "Color", "Color", kCode) >= 0)) n.deduct(kColorSize);
  n.pascal("Author", kPadToEven);
  n.pascal("Name", kPadToEven);
  n.pascal("Mod date", kPadToEven);
  const uint32_t stringLength = ThreeFields(n);
  n.unknown("String", stringLength);
  n.unknown("Padding", left);
  n.check(n && a.LevelEnd(level));
  f.check(n.ok());
}

}  // namespace

int64_t AnalyzeAnnotationsBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                                uint32_t* remaining, uint32_t containerCode) {
  uint32_t length = 0;
  if (!OpenFixedBlock(a, level, 12, signature, key, remaining, kCode, containerCode, kHeadSize, &length))
    return -1;
  if (length == 0) return 4;
  uint32_t data = length;
  Fields f(a, &data, kCode, kCode);
  f.text(Photoshop6(f.u16("Major version") == 2));
  f.text(Photoshop6(f.u16("Minor version") == 1));
  // A count with the top bit set stands for no annotations.
  const int32_t count = static_cast<int32_t>(f.u32("Count(Number of annotations)"));
  for (int32_t k = 1; f && k <= count; ++k) Annotation(f, level + 1, k);
  f.unknown("Unkown data", data);
  return f ? BlockResult(length) : -1;
}

}  // namespace zud
