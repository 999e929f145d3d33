/*
 * Takes the layer info from its length field to its end: the layer structure with its records
 * first, then the channel data from what is left of the length, then a move to the declared end.
 * The parts share one cursor, so a failure in one skips those after it.
 */
#include "psd/layers/layer_info.h"

#include "errors/error_codes.h"
#include "input/fields.h"
#include "psd/layers/channels.h"
#include "psd/layers/layer_fields.h"
#include "psd/layers/layer_record.h"

namespace zud {

bool AnalyzeLayerInfo(Fields& container) {
  if (!container) return false;
  Fields f = container.nested(container.level() + 1, container.fitCode(), kErrLayerInfo);
  const int width = f.lengthWidth();
  uint64_t length = 0;
  if (!f.depthFits(12) || !f.readLength(length, width)) return container.check(false);
  const uint32_t offset = f.lastOffset();
  // The node goes out before the deduction, so a length too large for the container is still shown
  // ahead of the failure.
  if (!EmitLengthNode(f, f.level(), "Layer info section", "Length(Length of layers section)", offset, length,
                      width) ||
      !f.deduct(length))
    return container.check(false);
  if (length == 0) return true;

  // fits: deducted from a 32-bit count above
  Fields info = f.nested(f.level(), static_cast<uint32_t>(length), kErrLayerInfo, kErrLayerInfo);
  AnalyzeLayerStructure(info);
  if (info && info.remaining() != 0) AnalyzeChannelImageData(info);
  // With offset 100, width 4 and length 50 the file is placed at 154, even when the parts took
  // fewer bytes.
  if (info) info.seekTo(uint64_t{offset} + static_cast<uint64_t>(width) + length);
  return container.check(info.ok());
}

bool AnalyzeLayerStructure(Fields& info) {
  if (!info) return false;
  // The records' code is the structure's own.
  Fields f = info.nested(info.level() + 1, kErrLayerStructure, kErrLayerStructure);
  if (!f.depthFits(12) || !f.need(2, info.fitCode()) || !f.node("Layer structure", f.level()))
    return info.check(false);
  // A negative count stands for its absolute value; the field shows it as stored.
  const int16_t stored = f.i16("Count");
  // A stored -3 gives three records. The negation is done in 32 bits because -32768 becomes 32768,
  // which int16_t cannot hold.
  const int32_t count = stored < 0 ? -static_cast<int32_t>(stored) : stored;
  for (int32_t i = 1; f && i <= count; ++i) AnalyzeLayerRecord(f, i);
  return info.check(f.ok());
}

}  // namespace zud
