#include "psd/layers/channels.h"

#include <cstdio>

#include "input/fields.h"
#include "input/labels.h"
#include "input/shared_fields.h"

namespace zud {

namespace {

struct ChannelIdText {
  int16_t id;
  const char* name;
};

constexpr ChannelIdText kChannelIds[] = {
    {-2, "user supplied layer mask"},
    {-1, "transparency mask"},
    {0, "red"},
    {1, "green"},
    {2, "blue"},
};

}  // namespace

const char* ChannelIdName(int16_t id) {
  for (const ChannelIdText& c : kChannelIds)
    if (c.id == id) return c.name;
  return nullptr;
}

int64_t AnalyzeChannelLengthInfo(PsdAnalyzer& a, int level, int number, uint32_t* remaining,
                                 uint32_t containerCode) {
  if (!LevelFits(level, 13)) return -1;
  Fields f(a, remaining, containerCode, kErrChannelLengthInfo);
  const uint32_t size = ChannelLengthInfoSize(a);
  if (!f.need(size)) return -1;
  char label[40];
  if (!a.Node(NumberedLabel(label, "Channel length Info[", number), level, a.Position(), size)) return -1;
  const int16_t id = f.i16("Channel ID");
  f.text(ChannelIdName(id));
  f.length("Length(Length of following channel data))");
  return f ? size : -1;
}

int64_t AnalyzeChannelImageData(PsdAnalyzer& a, int level, uint32_t* remaining, uint32_t containerCode) {
  if (!LevelFits(level, 13)) return -1;
  Fields f(a, remaining, containerCode, kErrChannelImageData);
  if (!f.need(2)) return -1;
  const uint32_t received = *remaining;
  if (!a.Node("Channel image data", level, a.Position(), received)) return -1;
  const uint16_t compression = f.u16("Compression");
  if (!f || !EmitCompressionName(a, compression)) return -1;
  // The pixel data of all channels is skipped as one piece.
  if (*remaining > 0 && !f.unknown("Image data", *remaining)) return -1;
  return received;
}

}  // namespace zud
