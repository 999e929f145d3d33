// The comment segment (COM): its text, of which the first 255 bytes are shown.
#include "jpeg/jpeg_analyzer.h"
#include "jpeg/jpeg_fields.h"
#include "output/records.h"

namespace zud {

bool JpegAnalyzer::AnalyzeComSegment(int level) {
  if (!SegmentNode("COM(Comment segment)", level, 0xFE)) return false;
  JpegFields f(*this);
  const uint16_t size = static_cast<uint16_t>(f.u16("Length") - 2);
  const uint16_t shown = size < kMaxPayload ? size : kMaxPayload;
  const int64_t at = f.position();
  uint8_t comment[kMaxPayload];
  if (!f.readBytes(comment, shown)) return false;
  if (!f.item32("Cm(Comment data)", static_cast<uint64_t>(at), size, comment, kChars)) return false;
  if (size > shown) f.move(size - shown);
  return f.ok();
}

}  // namespace zud
