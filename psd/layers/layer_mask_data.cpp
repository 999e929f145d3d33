#include "psd/layers/layer_mask_data.h"

#include "input/fields.h"
#include "psd/layers/layer_fields.h"

namespace zud {

namespace {

// Rectangle, default color and flags.
constexpr uint32_t kFixedPart = 18;
// The real flags, real background and real rectangle.
constexpr uint32_t kRealPart = 18;
// The largest mask: both parts, all four parameters and their flags, padded.
constexpr uint32_t kLargestSize = 56;
// Flag bit 4: the user or vector mask has parameters, announced by a byte of their own.
constexpr uint8_t kParametersApplied = 0x10;

void Rectangle(Fields& f) {
  f.i32("Top");
  f.i32("Left");
  f.i32("Bottom");
  f.i32("Right");
}

// The parameter flags and the parameters they announce: densities of one
// byte and feathers of 8 (a double), bit 0 first.
void MaskParameters(Fields& f) {
  const uint8_t present = f.u8("Mask parameters");
  NoteSetBits(f, present, {"user mask density", "user mask feather", "vector mask density", "vector mask feather"});
  if (present & 0x01) f.u8("User mask density");
  if (present & 0x02) f.f64("User mask feather");
  if (present & 0x04) f.u8("Vector mask density");
  if (present & 0x08) f.f64("Vector mask feather");
}

}  // namespace

bool AnalyzeLayerMaskData(Fields& extra) {
  if (!extra) return false;
  Fields f = extra.nested(extra.level() + 1, extra.fitCode(), kErrLayerMaskData);
  uint32_t size = 0;
  if (!f.depthFits(13) || !f.read(size) || !f.deduct(size)) return extra.check(false);
  // Every mask is padded to a multiple of 4.
  if (size != 0 && (size < kFixedPart || size > kLargestSize || size % 4 != 0)) {
    f.fail(kErrLayerMaskData);
    return extra.check(false);
  }
  if (!EmitLengthNode(f, f.level(), "Layer mask data", "Size", f.lastOffset(), size))
    return extra.check(false);
  if (size == 0) return true;

  Fields mask = f.nested(f.level(), size, kErrLayerMaskData, kErrLayerMaskData);
  Rectangle(mask);
  mask.u8("Default color");
  const uint8_t flags = mask.u8("Flags");
  NoteSetBits(mask, flags,
              {"position relative to layer", "layer mask disabled", "invert layer mask when blending"});
  // The real flags, background and rectangle come before the parameters; a
  // mask with parameters holds them when it has room for both.
  const bool parameters = (flags & kParametersApplied) != 0;
  if (size >= kFixedPart + kRealPart + (parameters ? 4u : 0u)) {
    mask.u8("Real Flags");
    mask.u8("Real user mask background");
    Rectangle(mask);
  }
  if (parameters) MaskParameters(mask);
  if (!mask) return extra.check(false);
  // What is left pads the mask to a multiple of 4; any more fits no layout.
  const uint32_t left = mask.remaining();
  const uint32_t used = size - left;
  if (left != (4 - used % 4) % 4) mask.fail(kErrLayerMaskData);
  else if (left == 2) mask.u16("Padding");
  else mask.unknown("Padding", left);
  return extra.check(mask.ok());
}

}  // namespace zud
