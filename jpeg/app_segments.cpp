// Application segments. APP0 holds a JFIF header or a JFIF extension (JFXX)
// whose thumbnail may be a JPEG stream of its own; the other application
// segments and APP0 segments of other writers are shown as one run of data.
// Bytes that a length counts beyond what was dissected are left to the
// marker search.
#include <cstdio>
#include <cstring>

#include "jpeg/jpeg_analyzer.h"
#include "jpeg/jpeg_codes.h"
#include "jpeg/jpeg_fields.h"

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
  JpegFields f(*this);
  const uint16_t length = f.u16("Length");
  uint8_t identifier[5];
  if (!f.readBytes(identifier, sizeof identifier)) return false;
  const bool jfif = std::memcmp(identifier, "JFIF", 5) == 0;  // with its zero byte
  const bool jfxx = std::memcmp(identifier, "JFXX", 5) == 0;
  if (!jfif && !jfxx) {
    f.move(-5);
    f.skip("AP(Application data)", static_cast<uint16_t>(length - 2));
    return f.ok();
  }
  if (!f.item64("Identifier", f.lastOffset(), 5, identifier, kChars)) return false;
  const uint16_t rest = static_cast<uint16_t>(length - 7);
  return jfif ? AnalyzeJfifBody(rest) : AnalyzeJfxxBody(level, rest);
}

bool JpegAnalyzer::AnalyzeJfifBody(uint16_t rest) {
  JpegFields f(*this);
  if (rest < 9) return f.fail(kJpegApp0);
  f.u16("Version");
  f.text(UnitsText(f.u8("Units")));
  f.u16("Xdensity");
  f.u16("Ydensity");
  const uint32_t x = f.u8("XThumbnail");
  const uint32_t y = f.u8("YThumbnail");
  if (!f) return false;
  const uint32_t thumbnail = 3 * x * y;
  const uint32_t left = rest - 9u;
  if (left == 0 || thumbnail == 0) return true;
  if (left != thumbnail) return f.fail(kJpegApp0);
  return f.skip("Thumbnail Image", thumbnail);
}

bool JpegAnalyzer::AnalyzeJfxxBody(int level, uint16_t rest) {
  JpegFields f(*this);
  if (rest == 0) return f.fail(kJpegApp0);
  const uint8_t code = f.u8("Extension_code");
  uint32_t left = rest - 1u;
  switch (code) {
    case 0x10:
      if (!f.text("Thumbnail used JPEG")) return false;
      if (left == 0) return true;
      return AnalyzeJpegStream(reader().file(), stream(), level + 1);
    case 0x11:
    case 0x13: {
      const bool palette = code == 0x11;
      if (!f.text(palette ? "Thumbnail 1byte/pixel" : "Thumbnail 3byte/pixel")) return false;
      if (left < 2) return f.fail(kJpegApp0);
      const uint32_t x = f.u8("Xthumbnail");
      const uint32_t y = f.u8("Ythumbnail");
      if (!f) return false;
      left -= 2;
      if (left == 0) return true;
      const uint32_t pixels = palette ? x * y : 3 * x * y;
      if (left < pixels + (palette ? kPaletteSize : 0)) return f.fail(kJpegApp0);
      if (palette) f.skip("Palette", kPaletteSize);
      f.skip("Thumbnail Image", pixels);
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
  JpegFields f(*this);
  const uint16_t length = f.u16("Length");
  f.skip("AP(Application data)", static_cast<uint16_t>(length - 2));
  return f.ok();
}

}  // namespace zud
