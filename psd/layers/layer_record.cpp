#include "psd/layers/layer_record.h"

#include "errors/error_codes.h"
#include "input/fields.h"
#include "input/labels.h"
#include "input/shared_fields.h"
#include "psd/layers/blending_ranges.h"
#include "psd/layers/channels.h"
#include "psd/layers/layer_fields.h"
#include "psd/layers/layer_mask_data.h"
#include "psd/layers/tagged_blocks.h"

namespace zud {

namespace {

// Bytes of a record besides its channel length infos and its extra data.
constexpr uint32_t kFixedPart = 34;

// Reads ahead to the channel count and the extra data size and comes back to
// the record's start, so that the record's node can carry its size. The whole
// record must lie inside the layer info: a record that ran past it would make
// every later read leave the layer info.
bool LookAhead(Fields& record, uint32_t containerCode, uint16_t& channels, uint32_t& extraSize) {
  const uint32_t remaining = record.remaining();
  const uint32_t channelInfoSize = ChannelLengthInfoSize(record);
  return record.lookAhead(kErrLayerRecord, [&](Fields& f) {
    if (remaining < 18) return f.fail(containerCode);
    if (!f.skip(16) || !f.read(channels)) return false;
    const uint64_t fixed = static_cast<uint64_t>(channelInfoSize) * channels + kFixedPart;
    if (remaining < fixed) return f.fail(containerCode);
    if (!f.skip(channelInfoSize * channels + 12u) || !f.read(extraSize)) return false;
    return remaining >= fixed + extraSize || f.fail(containerCode);
  });
}

// The extra data, read from a cursor of its own over its size: mask, blending
// ranges, name and tagged blocks; whatever follows them is shown as unknown.
// The record takes the whole size once the parts are read.
bool AnalyzeExtraData(Fields& record, uint32_t extraSize) {
  Fields extra = record.nested(record.level(), extraSize, kErrLayerRecord, kErrLayerRecord);
  AnalyzeLayerMaskData(extra);
  AnalyzeBlendingRanges(extra);
  extra.pascal("Layer name", kPadToFour);
  AnalyzeRecordLayerBlocks(extra);
  if (extra.remaining() != 0) {
    extra.closeLevel();
    extra.unknown("Unkown", extra.remaining());
  }
  return record.check(extra.ok()) && record.deduct(extraSize);
}

}  // namespace

const char* ClippingName(uint8_t clipping) {
  switch (clipping) {
    case 0: return "base";
    case 1: return "non-base";
    default: return nullptr;
  }
}

bool AnalyzeLayerRecord(Fields& structure, int number) {
  if (!structure) return false;
  Fields f = structure.nested(structure.level() + 1, kErrLayerRecord, kErrLayerRecord);
  if (!f.depthFits(12)) return structure.check(false);
  const uint32_t start = f.position();
  uint16_t channels = 0;
  uint32_t extraSize = 0;
  if (!LookAhead(f, structure.fitCode(), channels, extraSize)) return structure.check(false);
  const uint32_t size = ChannelLengthInfoSize(f) * channels + kFixedPart + extraSize;  // fits: checked above

  char label[40];
  if (!f.node(NumberedLabel(label, "Layer records[", number), f.level(), start, size))
    return structure.check(false);
  f.i32("Layer top");
  f.i32("Layer left");
  f.i32("Layer bottom");
  f.i32("Layer right");
  f.u16("Number of channel");
  for (int c = 1; f && c <= channels; ++c) AnalyzeChannelLengthInfo(f, c);
  f.closeLevel();
  f.need(16);

  // Blend mode signature and key are shown as they stand, without a check or a name.
  f.sig("Blend mode signature");
  f.sig("Blend mode key");
  f.u8("Opacity");
  f.text(ClippingName(f.u8("Clipping")));
  NoteSetBits(f, f.u8("Flags"), {"transparency protected", "visible", "obsolete"});
  f.u8("filler(padding 0)");
  f.u32("Extra data size");
  if (f) AnalyzeExtraData(f, extraSize);
  return structure.check(f.ok());
}

}  // namespace zud
