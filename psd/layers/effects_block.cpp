// The effects layer info and its effect records: common state, drop and inner
// shadow, outer and inner glow, bevel, and records of other effects, which are
// shown as data.
#include "psd/layers/effects_block.h"

#include "input/fields.h"
#include "psd/layers/block_header.h"
#include "psd/layers/layer_colors.h"
#include "psd/layers/layer_key_table.h"

namespace zud {

namespace {

constexpr uint32_t kEntryHeaderSize = 8;  // signature and effect signature

// The bytes of each record after its size field that its fields take.
constexpr uint32_t kCommonStateSize = 7;
constexpr uint32_t kShadowSize = 41;
constexpr uint32_t kGlowSize = 32;
constexpr uint32_t kBevelSize = 58;

// The row of an effect signature: its analyzer, its code and the least size
// of a record that is not empty (its fixed part).
struct EffectRow {
  uint32_t effect;
  EffectAnalyzer analyze;
  uint32_t code;
  uint32_t fixed;
};

const EffectRow kEffectTable[] = {
    //  effect              analyzer                  code                    fixed
    {FourChars("cmnS"), AnalyzeCommonStateEffect, kErrCommonStateEffect, kCommonStateSize},
    {FourChars("dsdw"), AnalyzeShadowEffect, kErrDropShadowEffect, kShadowSize},
    {FourChars("isdw"), AnalyzeShadowEffect, kErrInnerShadowEffect, kShadowSize},
    {FourChars("oglw"), AnalyzeGlowEffect, kErrOuterGlowEffect, kGlowSize},
    {FourChars("iglw"), AnalyzeGlowEffect, kErrInnerGlowEffect, kGlowSize},
    {FourChars("bevl"), AnalyzeBevelEffect, kErrBevelEffect, kBevelSize},
};

// Effect signatures without an analyzer show their record as data.
constexpr EffectRow kOtherEffects = {0, AnalyzeOtherEffect, kErrOtherEffect, 0};

const EffectRow& RowOf(uint32_t effect) {
  for (const EffectRow& row : kEffectTable)
    if (row.effect == effect) return row;
  return kOtherEffects;
}

// One effect record from its size field on. The size is checked against the
// block's data (the block's code when the size field does not fit, the
// effect's when the record does not) and deducted from it; the effect's node
// shows it as "Size". A record that is not empty must hold its row's fixed
// part; its analyzer gets its bytes, and what it leaves of them is shown.
bool AnalyzeEffectRecord(Fields& block, uint32_t effect) {
  if (!block) return false;
  const EffectRow& row = RowOf(effect);
  Fields f = block.nested(block.level() + 1, row.code, row.code);
  uint32_t size = 0;
  if (!f.depthFits(13) || !f.need(4, block.fitCode()) || !f.read(size) || !f.deduct(size))
    return block.check(false);
  if (!f.node(LayerKeyName(effect), f.level(), f.lastOffset(), size + 4u) || !f.showU32("Size", size))
    return block.check(false);
  if (size != 0 && size < row.fixed) return block.check(f.fail(row.code));
  if (size == 0) return true;
  Fields record = f.nested(f.level(), size, row.code, row.code);
  row.analyze(record);
  record.unknown("Unkown data", record.remaining());
  return block.check(record.ok());
}

// A color with its color space, which is read but not shown; its components are named "Color[k]".
void Color(Fields& f, const char* label) {
  AnalyzeColorWithSpace(f, label, "Color");
}

// A blend mode: one field of 8 bytes whose two values, the signature and the
// key, are shown as numbers with their four characters.
void BlendMode(Fields& f, const char* label) {
  f.group(label, 8);
  f.keyText(f.partU32(nullptr));
  f.keyText(f.partU32(nullptr));
}

}  // namespace

bool AnalyzeCommonStateEffect(Fields& f) {
  f.u32("Version");
  f.u8("Visible");
  f.u16("Unused");
  return f.ok();
}

bool AnalyzeShadowEffect(Fields& f) {
  f.u32("Version");
  f.u32("Blur(Blur value in pixels)");
  f.u32("Intensity(Intensity as a percent)");
  f.u32("Angle(Angle in degrees)");
  f.u32("Distance(Distance in pixels)");
  Color(f, "Color");
  BlendMode(f, "Blend mode");
  f.u8("Enabled");
  f.u8("Use global angle");
  f.u8("Opacity");
  return f.ok();
}

bool AnalyzeGlowEffect(Fields& f) {
  f.u32("Version");
  f.u32("Blur(Blur value in pixels)");
  f.u32("Intensity(Intensity as a percent)");
  Color(f, "Color");
  BlendMode(f, "Blend mode");
  f.u8("Enabled");
  f.u8("Opacity");
  return f.ok();
}

bool AnalyzeBevelEffect(Fields& f) {
  f.u32("Version");
  f.u32("Angle(Angle in degrees)");
  f.u32("strength(Depth in pixels)");
  f.u32("Blur(Blur value in pixels)");
  BlendMode(f, "Highlight blend mode");
  BlendMode(f, "Shadow blend mode");
  Color(f, "Highlight color");
  Color(f, "Shadow color");
  f.u8("Bevel style");
  f.u8("Highlight opacity");
  f.u8("Shadow opacity");
  f.u8("Enabled");
  f.u8("Use global angle");
  f.u8("Inverted");
  return f.ok();
}

bool AnalyzeOtherEffect(Fields& f) { return f.unknown("Data", f.remaining()); }

bool AnalyzeEffectsLayerInfo(Fields& f, const char*) {
  f.u16("Version");
  const uint16_t count = f.u16("Effects count");
  for (uint32_t i = 0; f && i < count; ++i) {
    if (!f.need(kEntryHeaderSize)) break;
    // The entry's two signatures belong to the block's node; its record is a node below it.
    f.sig("Signature");
    const uint32_t effect = f.sig("Effects signature");
    AnalyzeEffectRecord(f, effect);
    f.closeLevel();
  }
  f.closeLevel();
  return f.unknown(f.remaining() < 4 ? "Padding" : "Unkown", f.remaining());
}

}  // namespace zud
