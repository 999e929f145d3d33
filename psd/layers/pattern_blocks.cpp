// Pattern sets ("shpa") and patterns ("Patt"). Neither decodes pixels: a
// pattern's image data, with the color table of an indexed pattern, is one field.
#include "psd/layers/pattern_blocks.h"

#include "input/fields.h"
#include "input/labels.h"
#include "input/shared_fields.h"

namespace zud {

namespace {

constexpr uint32_t kSetHeadSize = 16;     // signature, key, pattern count, copy flag, padding
constexpr uint32_t kPatternHeadSize = 12;  // version, image mode, point
constexpr uint32_t kIndexedMode = 2;

const char* Photoshop6(bool matches) { return matches ? "For Photoshop 6.0" : nullptr; }

// One pattern of a set: its signature, names and unique ID.
void SetPattern(Fields& f, int level, int32_t number) {
  char label[32];
  if (!f.need(4)) return;
  NumberedLabel(label, "Pattern[", number);
  f.node(label, level);
  f.sig("Signature");
  f.pascal("Name", kNoPadding);
  f.unicode("Unicode name of the pattern");
  f.pascal("Unique ID", kNoPadding);
  f.endLevel(level);
}

void PatternSet(Fields& f, int level, int32_t number) {
  char label[32];
  if (!f.need(kSetHeadSize)) return;
  f.node(NumberedLabel(label, "Pattern set[", number), level);
  f.sig("Signature");
  f.sig("Key");
  // A count with the top bit set stands for no patterns.
  const int32_t patterns = static_cast<int32_t>(f.u32("Pattern count"));
  f.u8("Copy on sheet duplication");
  f.unknown("Padding", 3);
  for (int32_t p = 1; f && p <= patterns; ++p) SetPattern(f, level + 1, p);
  f.endLevel(level);
}

// One pattern of "Patt": its length, read ahead of its node, then the
// pattern; the result is the pattern's length.
uint32_t Pattern(Fields& f, int level, uint32_t number) {
  uint32_t patternLength = 0;
  if (!f.read(patternLength) || !f.deduct(patternLength)) return 0;
  char label[32];
  if (!f.node(NumberedLabel(label, "Pattern[", number), level, f.lastOffset(), patternLength + 4u) ||
      !f.showU32("Length(length of this pattern", patternLength))
    return 0;
  if (patternLength < kPatternHeadSize) {
    f.fail(kErrPatternsBlock);
    return 0;
  }
  Fields p = f.nested(level, patternLength, kErrPatternsBlock, kErrPatternsBlock);
  p.text(Photoshop6(p.u32("Version") == 1));
  const uint32_t mode = p.u32("Image mode");
  p.text(ColorModeName(mode));
  p.group("Point", 4);
  p.partU16("Vertical");
  p.partU16("Horizontal");
  p.unicode("unicode string");
  p.pascal("Unique ID", kNoPadding);
  p.unknown(mode == kIndexedMode ? "Index colorTabel & Data" : "Data", p.remaining());
  f.check(p.ok());
  return patternLength;
}

// Writers pad each pattern to a multiple of 4 bytes. The pad after a pattern
// is stepped over while more than 4 bytes of the block remain: the last
// pattern's tail is shown at the block's end instead.
void PatternPadding(Fields& f, uint32_t patternLength) {
  const uint32_t pad = (4 - patternLength % 4) % 4;
  if (pad != 0 && f.remaining() > 4) f.unknown("Padding", pad);
}

}  // namespace

bool AnalyzePatternSetsBlock(Fields& f, const char*) {
  f.text(Photoshop6(f.u32("Version") == 0));
  // A count with the top bit set stands for no sets.
  const int32_t sets = static_cast<int32_t>(f.u32("Count(Number of sets)"));
  for (int32_t s = 1; f && s <= sets; ++s) PatternSet(f, f.level() + 1, s);
  return f.unknown("Unkown data", f.remaining());
}

bool AnalyzePatternsBlock(Fields& f, const char*) {
  for (uint32_t k = 1; f && f.remaining() > 4; ++k) PatternPadding(f, Pattern(f, f.level() + 1, k));
  if (f && f.remaining() != 0) {
    f.closeLevel();
    f.unknown(f.remaining() < 4 ? "Padding" : "Unkown", f.remaining());
  }
  return f.ok();
}

}  // namespace zud
