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

constexpr uint32_t kColorSize = 10;  // color space and four components

struct EffectRow {
  uint32_t effect;
  EffectAnalyzer analyze;
};

const EffectRow kEffectTable[] = {
    {FourChars("cmnS"), AnalyzeCommonStateEffect}, {FourChars("dsdw"), AnalyzeShadowEffect},
    {FourChars("isdw"), AnalyzeShadowEffect},      {FourChars("oglw"), AnalyzeGlowEffect},
    {FourChars("iglw"), AnalyzeGlowEffect},        {FourChars("bevl"), AnalyzeBevelEffect},
};

EffectAnalyzer AnalyzerOf(uint32_t effect) {
  for (const EffectRow& row : kEffectTable)
    if (row.effect == effect) return row.analyze;
  return AnalyzeOtherEffect;
}

// The opening of every effect record: the size, checked against the block's
// data count (`code` when it does not fit) and deducted from it, then the
// effect's node with its "Size" field. A record that is not empty must hold
// its `fixed` part.
bool OpenEffect(PsdAnalyzer& a, int level, uint32_t effect, uint32_t* data, uint32_t containerCode,
                uint32_t code, uint32_t fixed, uint32_t* size) {
  if (!LevelFits(level, 13)) return false;
  Fields f(a, data, code, code);
  if (!f.need(4, containerCode) || !f.read(*size) || !f.need(*size)) return false;
  *data -= *size;
  if (!a.Node(LayerKeyName(effect), level, f.lastOffset(), *size + 4u) || !f.showU32("Size", *size))
    return false;
  if (*size != 0 && *size < fixed) return f.fail(code);
  return true;
}

// Bytes of a record past its fixed part, and the analyzer's result.
int64_t CloseEffect(Fields& f, uint32_t left, uint32_t size) {
  f.unknown("Unkown data", left);
  return f ? static_cast<int64_t>(size) + 4 : -1;
}

// An effect record of a fixed part: its opening, then `fields` reading that
// part (an empty record has none), then whatever follows it.
template <typename ReadFields>
int64_t FixedEffect(PsdAnalyzer& a, int level, uint32_t effect, uint32_t* data, uint32_t containerCode,
                    uint32_t code, uint32_t fixed, ReadFields fields) {
  uint32_t size = 0;
  if (!OpenEffect(a, level, effect, data, containerCode, code, fixed, &size)) return -1;
  if (size == 0) return 4;
  uint32_t left = size;
  Fields f(a, &left, code, code);
  fields(f);
  return CloseEffect(f, left, size);
}

// A color with its color space, which is read but not shown.
void Color(Fields& f, const char* label, uint32_t code) {
  if (f.need(kColorSize) && f.check(AnalyzeColorWithSpace(f.analyzer(), label, "Color", code) >= 0))
    f.deduct(kColorSize);
}

// A blend mode: one field of 8 bytes whose two values, the signature and the
// key, are shown as numbers with their four characters.
void BlendMode(Fields& f, const char* label) {
  f.group(label, 8);
  f.keyText(f.partU32(nullptr));
  f.keyText(f.partU32(nullptr));
}

}  // namespace

int64_t AnalyzeCommonStateEffect(PsdAnalyzer& a, int level, uint32_t, uint32_t effect, uint32_t* data,
                                 uint32_t containerCode) {
  constexpr uint32_t code = kErrCommonStateEffect;
  return FixedEffect(a, level, effect, data, containerCode, code, kCommonStateSize, [&](Fields& f) {
    f.u32("Version");
    f.u8("Visible");
    f.u16("Unused");
  });
}

int64_t AnalyzeShadowEffect(PsdAnalyzer& a, int level, uint32_t, uint32_t effect, uint32_t* data,
                            uint32_t containerCode) {
  const uint32_t code = effect == FourChars("isdw") ? kErrInnerShadowEffect : kErrDropShadowEffect;
  return FixedEffect(a, level, effect, data, containerCode, code, kShadowSize, [&](Fields& f) {
    f.u32("Version");
    f.u32("Blur(Blur value in pixels)");
    f.u32("Intensity(Intensity as a percent)");
    f.u32("Angle(Angle in degrees)");
    f.u32("Distance(Distance in pixels)");
    Color(f, "Color", code);
    BlendMode(f, "Blend mode");
    f.u8("Enabled");
    f.u8("Use global angle");
    f.u8("Opacity");
  });
}

int64_t AnalyzeGlowEffect(PsdAnalyzer& a, int level, uint32_t, uint32_t effect, uint32_t* data,
                          uint32_t containerCode) {
  const uint32_t code = effect == FourChars("iglw") ? kErrInnerGlowEffect : kErrOuterGlowEffect;
  return FixedEffect(a, level, effect, data, containerCode, code, kGlowSize, [&](Fields& f) {
    f.u32("Version");
    f.u32("Blur(Blur value in pixels)");
    f.u32("Intensity(Intensity as a percent)");
    Color(f, "Color", code);
    BlendMode(f, "Blend mode");
    f.u8("Enabled");
    f.u8("Opacity");
  });
}

int64_t AnalyzeBevelEffect(PsdAnalyzer& a, int level, uint32_t, uint32_t effect, uint32_t* data,
                           uint32_t containerCode) {
  constexpr uint32_t code = kErrBevelEffect;
  return FixedEffect(a, level, effect, data, containerCode, code, kBevelSize, [&](Fields& f) {
    f.u32("Version");
    f.u32("Angle(Angle in degrees)");
    f.u32("strength(Depth in pixels)");
    f.u32("Blur(Blur value in pixels)");
    BlendMode(f, "Highlight blend mode");
    BlendMode(f, "Shadow blend mode");
    Color(f, "Highlight color", code);
    Color(f, "Shadow color", code);
    f.u8("Bevel style");
    f.u8("Highlight opacity");
    f.u8("Shadow opacity");
    f.u8("Enabled");
    f.u8("Use global angle");
    f.u8("Inverted");
  });
}

int64_t AnalyzeOtherEffect(PsdAnalyzer& a, int level, uint32_t, uint32_t effect, uint32_t* data,
                           uint32_t containerCode) {
  constexpr uint32_t code = kErrOtherEffect;
  uint32_t size = 0;
  if (!OpenEffect(a, level, effect, data, containerCode, code, 0, &size)) return -1;
  uint32_t left = size;
  Fields f(a, &left, code, code);
  f.unknown("Data", left);
  return f ? static_cast<int64_t>(size) + 4 : -1;
}

bool AnalyzeEffectsLayerInfo(Fields& f, const char*) {
  PsdAnalyzer& a = f.analyzer();
  const int level = f.level();
  f.u16("Version");
  const uint16_t count = f.u16("Effects count");
  for (uint32_t i = 0; f && i < count; ++i) {
    if (!f.need(kEntryHeaderSize)) break;
    // The entry's two signatures belong to the block's node; its record is a node below it.
    const uint32_t entrySignature = f.sig("Signature");
    const uint32_t effect = f.sig("Effects signature");
    if (!f) break;
    f.check(AnalyzerOf(effect)(a, level + 1, entrySignature, effect, f.count(), kErrEffectsBlock) >= 0);
    f.check(f && a.LevelEnd(level + 1));
  }
  f.closeLevel();
  return f.unknown(f.remaining() < 4 ? "Padding" : "Unkown", f.remaining());
}

}  // namespace zud
