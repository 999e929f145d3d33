// The frame header (SOF0), the scan header (SOS) and the restart interval
// (DRI). The scan header ends where the entropy-coded data begins; that data
// is shown when the next marker is found.
#include <cstdio>

#include "jpeg/jpeg_analyzer.h"
#include "jpeg/jpeg_codes.h"
#include "jpeg/segment_fields.h"

namespace zud {

namespace {

constexpr uint8_t kMaxScanComponents = 4;
constexpr uint8_t kSpectralEnd = 0x3F;

const char* ComponentText(uint8_t id) {
  switch (id) {
    case 1: return "for Y";
    case 2: return "for Cb";
    case 3: return "for Cr";
    case 4: return "for I";
    case 5: return "for Q";
    default: return "Unkown";
  }
}

}  // namespace

// The frame header's fields are read before its length is checked against them.
bool JpegAnalyzer::AnalyzeSof0Segment(int level) {
  if (!SegmentNode("SOF0(Start of frame type 0 segment)", level, 0xC0)) return false;
  Fields f = Unbounded(level);
  const uint16_t length = f.u16("Length");
  f.u8("P(Data precision)");
  f.u16("Y(Image pixel height)");
  f.u16("X(Image pixel width)");
  const int components = f.u8("Nf(Number of components)");
  if (!f) return false;
  if (length != 3 * components + 8) return f.fail(kJpegSof0);
  for (int i = 1; f && i <= components; ++i) {
    char label[32];
    std::snprintf(label, sizeof label, "C%d", i);
    f.text(ComponentText(f.u8(label)));
    uint8_t sampling = 0;
    f.read(sampling);
    const int h = sampling >> 4;
    const int v = sampling & 15;
    std::snprintf(label, sizeof label, "H/V Sampling factor%d", i);
    f.item(label, f.lastOffset64(), 1);
    char text[96];
    f.chars(Printed(text, "H%d:0x%01x(%d),V%d:0x%01x(%d)", i, h, h, i, v, v));
    std::snprintf(label, sizeof label, "Tq%d", i);
    f.u8(label);
  }
  return f.ok();
}

// The scan header is read up to the end of its spectral selection, whatever its length says.
bool JpegAnalyzer::AnalyzeSosSegment(int level) {
  if (!SegmentNode("SOS(Start of scan segment)", level, 0xDA)) return false;
  Fields f = Unbounded(level);
  f.u16("Length");
  const uint8_t components = f.u8("Ns(Number of Components in scan)");
  if (!f) return false;
  if (components == 0 || components > kMaxScanComponents) return f.fail(kJpegSos);
  for (int i = 0; f && i < components; ++i) {
    uint8_t selector = 0;
    f.read(selector);
    char label[64];
    std::snprintf(label, sizeof label, "Cs%d(Scan component selector %d)", selector, selector);
    f.item(label, f.lastOffset64(), 1, &selector);
    f.text(ComponentText(selector));
    uint8_t tables = 0;
    f.read(tables);
    const int dc = tables >> 4;
    const int ac = tables & 15;
    std::snprintf(label, sizeof label, "Td%d/Ta%d(Huffman table destination selector for DC/AC)", selector,
                  selector);
    f.item(label, f.lastOffset64(), 1);
    char text[96];
    f.chars(Printed(text, "Td:0x%01x(%d),Ta:0x%01x(%d)", dc, dc, ac, ac));
  }
  uint8_t start = 0;
  if (!f.read(start)) return false;
  if (start != 0) return f.fail(kJpegSos);
  if (!f.item("Ss(Start of spectral selection)", f.lastOffset64(), 1, &start)) return false;

  // Whatever stands between Ss and the byte 0x3F is shown as Ah/Al.
  const uint64_t afterStart = f.position64();
  uint8_t b = 0;
  while (f.read(b) && b != kSpectralEnd) {
  }
  if (!f) return false;
  const uint64_t end = f.lastOffset64();
  if (end > afterStart) f.item32("Ah/Al", afterStart, static_cast<uint32_t>(end - afterStart));
  if (!f.item("Se(End of spectral selection)", end, 1, &b)) return false;
  BeginScan(static_cast<uint32_t>(end + 1));
  return true;
}

bool JpegAnalyzer::AnalyzeDriSegment(int level) {
  if (!SegmentNode("DRI(Define restart interval)", level, 0xDD)) return false;
  Fields f = Unbounded(level);
  f.u16("Length");
  f.u16("Ri");
  return f.ok();
}

}  // namespace zud
