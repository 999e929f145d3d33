/*
 * Reads the channel entries of a layer record and the pixel data behind the records. Each function
 * works through a nested cursor one level below its container's and ends in the container's
 * check(), which carries a failure outward so that later reads from that container do nothing.
 */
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

bool AnalyzeChannelLengthInfo(Fields& record, int number) {
  if (!record) return false;
  Fields f = record.nested(record.level() + 1, record.fitCode(), kErrChannelLengthInfo);
  const uint32_t size = ChannelLengthInfoSize(f);
  // The size is 2 + 4 = 6 bytes, or 2 + 8 = 10 in a large document. It is tested before the node
  // goes out, so an entry that does not fit leaves no node.
  if (!f.depthFits(13) || !f.need(size)) return record.check(false);
  char label[40];
  if (!f.node(NumberedLabel(label, "Channel length Info[", number), f.level(), f.position(), size))
    return record.check(false);
  const int16_t id = f.i16("Channel ID");
  f.text(ChannelIdName(id));
  f.length("Length(Length of following channel data))");
  return record.check(f.ok());
}

bool AnalyzeChannelImageData(Fields& layerInfo) {
  if (!layerInfo) return false;
  Fields f = layerInfo.nested(layerInfo.level() + 1, layerInfo.fitCode(), kErrChannelImageData);
  if (!f.depthFits(13) || !f.need(2)) return layerInfo.check(false);
  // The node's size is taken before the compression code is read: with 100 bytes remaining the
  // node spans 100 and the image data 98.
  if (!f.node("Channel image data", f.level(), f.position(), f.remaining())) return layerInfo.check(false);
  const uint16_t compression = f.u16("Compression");
  if (!f.text(CompressionName(compression))) return layerInfo.check(false);
  // The pixel data of all channels is skipped as one piece.
  if (f.remaining() > 0) f.unknown("Image data", f.remaining());
  return layerInfo.check(f.ok());
}

}  // namespace zud
