// Application segments. APP0 holds a JFIF header or a JFIF extension (JFXX)
// whose thumbnail may be a JPEG stream of its own; the other application
// segments and APP0 segments of other writers are shown as one run of data.
// Bytes that a length counts beyond what was dissected are left to the
// marker search.
#include <cstdio>
#include <cstring>

#include "jpeg/jpeg_analyzer.h"
#include "jpeg/jpeg_codes.h"
#include "jpeg/segment_fields.h"

namespace zud {

namespace {

constexpr uint32_t kPaletteSize = 768;

const char* UnitsText(uint8_t units) {
  switch (units) {
    case 0: return "no units";
    case 1: return "dots per inch";
    case 2: return "dots per cm";
    default: return "Unkown units";
  }
}

}  // namespace

bool JpegAnalyzer::AnalyzeApp0Segment(int level) {
  if (!SegmentNode("APP0(Application type 0 segment)", level, 0xE0)) return false;
  // The identifier is read whatever the length says.
  Fields head = Unbounded(level);
  const uint16_t length = head.u16("Length");
  uint8_t identifier[5];
  if (!head.readBytes(identifier, sizeof identifier)) return false;
  const bool jfif = std::memcmp(identifier, "JFIF", 5) == 0;  // with its zero byte
  const bool jfxx = std::memcmp(identifier, "JFXX", 5) == 0;
  if (!jfif && !jfxx) {
    // Another writer's segment: its data starts with what was taken for an identifier.
    if (reader().Move(-static_cast<int64_t>(sizeof identifier), SEEK_CUR) < 0) return head.fail(kJpegRead);
    Fields f = Segment(level, length, 2, kJpegApp0);
    return f.run("AP(Application data)", f.remaining());
  }
  if (!head.item("Identifier", head.lastOffset64(), sizeof identifier, identifier, kChars)) return false;
  Fields f = Segment(level, length, 2 + sizeof identifier, kJpegApp0);
  return jfif ? AnalyzeJfifBody(f) : AnalyzeJfxxBody(f);
}

bool JpegAnalyzer::AnalyzeJfifBody(Fields& f) {
  if (!f.need(9, kJpegApp0)) return false;
  f.u16("Version");
  f.text(UnitsText(f.u8("Units")));
  f.u16("Xdensity");
  f.u16("Ydensity");
  const uint32_t x = f.u8("XThumbnail");
  const uint32_t y = f.u8("YThumbnail");
  if (!f) return false;
  const uint32_t thumbnail = 3 * x * y;
  if (f.remaining() == 0 || thumbnail == 0) return true;
  if (f.remaining() != thumbnail) return f.fail(kJpegApp0);
  return f.run("Thumbnail Image", thumbnail);
}

bool JpegAnalyzer::AnalyzeJfxxBody(Fields& f) {
  if (!f.need(1, kJpegApp0)) return false;
  const uint8_t code = f.u8("Extension_code");
  switch (code) {
    case 0x10:
      if (!f.text("Thumbnail used JPEG")) return false;
      if (f.remaining() == 0) return true;
      // The thumbnail's stream is bounded by its own markers.
      return AnalyzeJpegStream(reader().file(), stream(), f.level() + 1);
    case 0x11:
    case 0x13: {
      const bool palette = code == 0x11;
      if (!f.text(palette ? "Thumbnail 1byte/pixel" : "Thumbnail 3byte/pixel")) return false;
      if (!f.need(2, kJpegApp0)) return false;
      const uint32_t x = f.u8("Xthumbnail");
      const uint32_t y = f.u8("Ythumbnail");
      if (!f) return false;
      if (f.remaining() == 0) return true;
      const uint32_t pixels = palette ? x * y : 3 * x * y;
      if (!f.need(pixels + (palette ? kPaletteSize : 0), kJpegApp0)) return false;
      if (palette) f.run("Palette", kPaletteSize);
      f.run("Thumbnail Image", pixels);
      return f.ok();
    }
    default:
      return f.text("Unkown");
  }
}

bool JpegAnalyzer::AnalyzeAppSegment(int level, int n) {
  char label[48];
  std::snprintf(label, sizeof label, "APP%d(Application type %d segment)", n, n);
  if (!SegmentNode(label, level, static_cast<uint8_t>(0xE0 + n))) return false;
  Fields head = Unbounded(level);
  const uint16_t length = head.u16("Length");
  if (!head) return false;
  Fields f = Segment(level, length, 2, kJpegFormat);
  return f.run("AP(Application data)", f.remaining());
}

}  // namespace zud
