// Channels of the layers: the channel length info of a layer record and the
// channel image data that follows all records.
#pragma once
#include <cstdint>

#include "input/fields.h"
#include "input/psd_analyzer.h"

namespace zud {

constexpr uint32_t kErrChannelLengthInfo = 120;
// The compression code of the channel image data is cut short.
constexpr uint32_t kErrChannelImageData = 171;

// The name of a channel ID, or null for IDs without one.
const char* ChannelIdName(int16_t id);

// The bytes of a channel length info: a 16-bit ID and the length of the
// channel's data, 8 bytes wide in a large document.
inline uint32_t ChannelLengthInfoSize(const Fields& f) { return 2u + static_cast<uint32_t>(f.lengthWidth()); }

// Channel `number` (from 1) of a layer record: its ID and the length of its
// data, ChannelLengthInfoSize bytes taken from the record's cursor (its fit
// code when they do not fit), the node one level below the record's.
bool AnalyzeChannelLengthInfo(Fields& record, int number);

// The channel image data of all layers, shown as one piece: its compression
// code and the rest of the layer info's count, which it takes.
bool AnalyzeChannelImageData(Fields& layerInfo);

}  // namespace zud
