// The comment segment (COM): its text, of which the first 255 bytes are shown.
#include "jpeg/jpeg_analyzer.h"
#include "jpeg/segment_fields.h"
#include "output/records.h"

namespace zud {

bool JpegAnalyzer::AnalyzeComSegment(int level) {
  if (!SegmentNode("COM(Comment segment)", level, 0xFE)) return false;
  Fields head = Unbounded(level);
  const uint16_t length = head.u16("Length");
  if (!head) return false;
  Fields f = Segment(level, length, 2, kJpegFormat);
  const uint32_t size = f.remaining();
  const uint32_t shown = size < kMaxPayload ? size : kMaxPayload;
  const uint64_t at = f.position64();
  uint8_t comment[kMaxPayload];
  if (!f.readBytes(comment, shown)) return false;
  if (!f.item32("Cm(Comment data)", at, size, comment, kChars)) return false;
  return f.skip(f.remaining());
}

}  // namespace zud
