// The table segments: quantization tables (DQT) and Huffman tables (DHT),
// several to a segment. A table byte is shown by its two halves.
#include <cstdio>

#include "jpeg/jpeg_analyzer.h"
#include "jpeg/jpeg_codes.h"
#include "jpeg/jpeg_fields.h"

namespace zud {

namespace {

constexpr uint8_t kLastTableNumber = 3;
constexpr uint16_t kHuffmanCounts = 16;

}  // namespace

bool JpegAnalyzer::AnalyzeDqtSegment(int level) {
  if (!SegmentNode("DQT(Define quantization table segment)", level, 0xDB)) return false;
  JpegFields f(*this);
  uint16_t rest = static_cast<uint16_t>(f.u16("Length") - 2);
  while (f && rest > 1) {  // a single byte left over stays unread
    uint8_t b = 0;
    f.read(b);
    const int precision = b >> 4;
    const int table = b & 15;
    f.parts("Precision/Table num");
    f.textValue("Precision:0x%01x(%d)", precision, precision);
    f.textValue("Table num:0x%01x(%d)", table, table);
    if (!f) return false;
    if (table > kLastTableNumber) return f.fail(kJpegDqt);
    const uint16_t size = precision == 0 ? 64 : 128;
    rest = static_cast<uint16_t>(rest - 1);
    if (rest < size) return f.fail(kJpegDqt);
    char label[24];
    std::snprintf(label, sizeof label, "QF Table%d", table);
    f.skip(label, size);
    rest = static_cast<uint16_t>(rest - size);
  }
  return f.ok();
}

bool JpegAnalyzer::AnalyzeDhtSegment(int level) {
  if (!SegmentNode("DHT(Define Huffman table segmet)", level, 0xC4)) return false;
  JpegFields f(*this);
  uint16_t rest = static_cast<uint16_t>(f.u16("Length") - 2);
  while (f && rest != 0) {
    if (rest < 1 + kHuffmanCounts) return f.fail(kJpegDht);
    uint8_t b = 0;
    f.read(b);
    const int tableClass = b >> 4;
    const int number = b & 15;
    if (!f.parts("Tc/Th(HT class/HT number)")) return false;
    if (number > kLastTableNumber) return f.fail(kJpegDht);
    f.textValue("Tc:0x%01x(%d)", tableClass, tableClass);
    if (tableClass == 0) f.textValue("Th:0x%01x(%d) DC Table", number, number);
    else if (tableClass == 1) f.textValue("Th:0x%01x(%d) AC Table", number, number);
    else return f.fail(kJpegDht);

    char label[40];
    std::snprintf(label, sizeof label, "Table %d:Number of Symbols", number);
    if (!f.item64(label, static_cast<uint64_t>(f.position()), kHuffmanCounts)) return false;
    uint8_t counts[kHuffmanCounts];
    if (!f.readBytes(counts, kHuffmanCounts)) return false;
    uint32_t symbols = 0;
    for (uint8_t c : counts) symbols += c;
    rest = static_cast<uint16_t>(rest - (1 + kHuffmanCounts));
    if (rest < symbols) return f.fail(kJpegDht);
    std::snprintf(label, sizeof label, "Table %d:Symbols", number);
    f.skip(label, symbols);
    rest = static_cast<uint16_t>(rest - symbols);
  }
  return f.ok();
}

}  // namespace zud
