// The type tool info: a head with a transform, then font information (faces),
// style information (styles), text information (lines of double-byte
// characters) and the text's color. Every part is checked against the bytes
// of the block's data not yet consumed.
#include "psd/layers/type_tool_block.h"

#include <initializer_list>

#include "errors/error_codes.h"
#include "input/fields.h"
#include "input/labels.h"
#include "input/shared_fields.h"
#include "psd/layers/block_header.h"

namespace zud {

namespace {

constexpr uint32_t kFontInfoSize = 4;
constexpr uint32_t kFaceHeadSize = 6;
constexpr uint32_t kFaceTailSize = 10;  // room asked for script and design axes count (6 bytes)
constexpr uint32_t kStyleSize = 25;  // up to the auto kern byte
constexpr uint32_t kTextInfoSize = 28;
constexpr uint32_t kLineHeadSize = 8;
constexpr uint32_t kColorSize = 11;

// Styles carry an extra byte up to this font information version.
constexpr uint16_t kLastVersionWithExtra = 5;

const char* Photoshop5(bool matches) { return matches ? "for Photoshop 5.0" : nullptr; }

void Transform(Fields& f) {
  f.group("Transform", 48);
  for (const char* name : {"xx", "xy", "yx", "yy", "tx", "ty"}) f.partF64(name);
}

// A face: mark, font type, three names, script and its design vector.
void Face(Fields& f, int level, uint32_t number) {
  char label[32];
  if (!f.need(kFaceHeadSize)) return;
  f.node(NumberedLabel(label, "Face[", number), level);
  f.u16("Mark");
  f.u32("Font type");
  f.pascal("Name", kNoPadding);
  f.pascal("Family name", kNoPadding);
  f.pascal("Style name", kNoPadding);
  if (!f.need(kFaceTailSize)) return;
  f.u16("Script");
  const int32_t axes = static_cast<int32_t>(f.u32("Count(number of design axes vector)"));
  // Each vector is checked against the data like every other field: a count
  // that runs past the block fails with the block's code.
  for (int32_t k = 1; f && k <= axes; ++k) {
    NumberedLabel(label, "Design vector[", k);
    f.u32(label);
  }
  f.endLevel(level);
}

void Style(Fields& f, int level, uint32_t number, uint16_t fontVersion) {
  char label[32];
  if (!f.need(kStyleSize)) return;
  NumberedLabel(label, "Style[", number);
  f.node(label, level);
  f.u16("Mark");
  f.u16("Face mark");
  f.u32("Size");
  f.u32("Tracking");
  f.u32("Kerning");
  f.u32("Leading");
  f.u32("Base shift");
  f.u8("Auto kern");
  if (fontVersion <= kLastVersionWithExtra) f.u8("Extra");
  f.u8("Rotate");
  f.endLevel(level);
}

void Line(Fields& f, int level, uint32_t number) {
  char label[32];
  if (!f.need(kLineHeadSize)) return;
  f.node(NumberedLabel(label, "Line[", number), level);
  const uint32_t characters = f.u32("Character count");
  f.u16("Orientation");
  f.u16("Alignment");
  f.wideChars(characters, "Double byte character");
  f.u16("Style");
  f.endLevel(level);
}

}  // namespace

bool AnalyzeTypeToolBlock(Fields& f, const char*) {
  const int level = f.level();
  const uint64_t end = f.position64() + f.remaining();
  f.text(Photoshop5(f.u16("Version") == 1));
  Transform(f);

  f.node("Font information", level + 1);
  f.need(kFontInfoSize);
  const uint16_t fontVersion = f.u16("Version");
  f.text(Photoshop5(fontVersion == 6));
  const uint16_t faces = f.u16("Count(count of faces)");
  for (uint32_t k = 1; f && k <= faces; ++k) Face(f, level + 2, k);

  f.node("Style information", level + 1);
  const uint16_t styles = f.u16("Count(number of styles)");
  for (uint32_t k = 1; f && k <= styles; ++k) Style(f, level + 2, k, fontVersion);

  f.node("Text information", level + 1);
  f.need(kTextInfoSize);
  f.u16("Type");
  f.u32("Scaling factor");
  f.u32("Char count");
  f.u32("Horizontal");
  f.u32("Vertical");
  f.u32("Select start");
  f.u32("Select end");
  const uint16_t lines = f.u16("Line count");
  for (uint32_t k = 1; f && k <= lines; ++k) Line(f, level + 2, k);

  f.endLevel(level + 1);
  f.need(kColorSize);
  f.u16("Color space");
  f.bits64("Color data");
  f.u8("Anti alias");
  if (f && f.remaining() != 0) {
    f.closeLevel();
    f.unknown("Unkown", f.remaining());
  }
  f.seekTo(end);
  return f.ok();
}

}  // namespace zud
