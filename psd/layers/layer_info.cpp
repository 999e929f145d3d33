#include "psd/layers/layer_info.h"

#include "errors/error_codes.h"
#include "input/fields.h"
#include "psd/layers/channels.h"
#include "psd/layers/layer_fields.h"
#include "psd/layers/layer_record.h"

namespace zud {

int64_t AnalyzeLayerInfo(PsdAnalyzer& a, int level, uint32_t* remaining, uint32_t containerCode) {
  if (!LevelFits(level, 12)) return -1;
  Fields f(a, remaining, containerCode, kErrLayerInfo);
  const int width = a.LengthWidth();
  uint64_t length = 0;
  if (!f.readLength(length, width)) return -1;
  const uint32_t offset = f.lastOffset();
  if (!EmitLengthNode(a, level, "Layer info section", "Length(Length of layers section)", offset, length, width) ||
      !f.deduct(length))
    return -1;
  if (length == 0) return width;

  uint32_t own = static_cast<uint32_t>(length);  // fits: deducted from a 32-bit count above
  if (AnalyzeLayerStructure(a, level + 1, &own, kErrLayerInfo) < 0) return -1;
  if (own != 0 && AnalyzeChannelImageData(a, level + 1, &own, kErrLayerInfo) < 0) return -1;
  if (!a.file->SeekTo(static_cast<int64_t>(offset) + width + static_cast<int64_t>(length))) {
    f.fail(kErrRead);
    return -1;
  }
  return static_cast<int64_t>(length) + width;
}

int64_t AnalyzeLayerStructure(PsdAnalyzer& a, int level, uint32_t* remaining, uint32_t containerCode) {
  if (!LevelFits(level, 12)) return -1;
  Fields f(a, remaining, containerCode, kErrLayerStructure);
  if (!f.need(2) || !a.Label("Layer structure", level)) return -1;
  // A negative count stands for its absolute value; the field shows it as stored.
  const int16_t stored = f.i16("Count");
  if (!f) return -1;
  const int32_t count = stored < 0 ? -static_cast<int32_t>(stored) : stored;

  int64_t consumed = 2;
  for (int32_t i = 1; i <= count; ++i) {
    const int64_t record = AnalyzeLayerRecord(a, level + 1, i, remaining, kErrLayerStructure);
    if (record < 0) return -1;
    consumed += record;
  }
  return consumed;
}

}  // namespace zud
