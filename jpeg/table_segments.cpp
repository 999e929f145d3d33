// The table segments: quantization tables (DQT) and Huffman tables (DHT),
// several to a segment. A table byte is shown by its two halves.
#include <cstdio>

#include "jpeg/jpeg_analyzer.h"
#include "jpeg/jpeg_codes.h"
#include "jpeg/segment_fields.h"

namespace zud {

namespace {

constexpr uint8_t kLastTableNumber = 3;
constexpr uint16_t kHuffmanCounts = 16;

}  // namespace

// Each pass takes one table: its precision and number byte, then its values. A length of 132
// leaves 130 bytes, which is two tables of 1 + 64.
bool JpegAnalyzer::AnalyzeDqtSegment(int level) {
  if (!SegmentNode("DQT(Define quantization table segment)", level, 0xDB)) return false;
  Fields head = Unbounded(level);
  const uint16_t length = head.u16("Length");
  if (!head) return false;
  Fields f = Segment(level, length, 2, kJpegDqt);
  while (f && f.remaining() > 1) {  // a single byte left over stays unread
    uint8_t b = 0;
    f.read(b);
    // The byte 0x12 means precision 1, table 2.
    const int precision = b >> 4;
    const int table = b & 15;
    char text[96];
    f.item("Precision/Table num", f.lastOffset64(), 1);
    f.chars(Printed(text, "Precision:0x%01x(%d)", precision, precision));
    f.chars(Printed(text, "Table num:0x%01x(%d)", table, table));
    if (!f) return false;
    // Tested after the byte has been emitted, so a wrong table number still shows in the output.
    if (table > kLastTableNumber) return f.fail(kJpegDqt);
    // A table has 64 values, of one byte each at precision 0 and two bytes each otherwise.
    const uint32_t size = precision == 0 ? 64 : 128;
    char label[24];
    std::snprintf(label, sizeof label, "QF Table%d", table);
    // Checked before the run, so a table longer than the rest of the segment ends with the DQT
    // code.
    if (!f.need(size, kJpegDqt)) return false;
    f.run(label, size);
  }
  return f.ok();
}

bool JpegAnalyzer::AnalyzeDhtSegment(int level) {
  if (!SegmentNode("DHT(Define Huffman table segmet)", level, 0xC4)) return false;
  Fields head = Unbounded(level);
  const uint16_t length = head.u16("Length");
  if (!head) return false;
  Fields f = Segment(level, length, 2, kJpegDht);
  // Unlike the DQT loop, this one accepts no leftover byte: a remainder of 1 to 16 bytes fails the
  // next check.
  while (f && f.remaining() != 0) {
    // One class and number byte plus 16 counts make 17 bytes.
    if (!f.need(1 + kHuffmanCounts, kJpegDht)) return false;
    uint8_t b = 0;
    f.read(b);
    const int tableClass = b >> 4;
    const int number = b & 15;
    if (!f.item("Tc/Th(HT class/HT number)", f.lastOffset64(), 1)) return false;
    if (number > kLastTableNumber) return f.fail(kJpegDht);
    char text[96];
    f.chars(Printed(text, "Tc:0x%01x(%d)", tableClass, tableClass));
    // Class 0 is a DC table and class 1 an AC table; another class is refused once its Tc text has
    // been emitted.
    if (tableClass == 0) f.chars(Printed(text, "Th:0x%01x(%d) DC Table", number, number));
    else if (tableClass == 1) f.chars(Printed(text, "Th:0x%01x(%d) AC Table", number, number));
    else return f.fail(kJpegDht);

    char label[40];
    std::snprintf(label, sizeof label, "Table %d:Number of Symbols", number);
    // Emitted before the counts are read, so that the offset is that of the first count.
    if (!f.item(label, f.position64(), kHuffmanCounts)) return false;
    uint8_t counts[kHuffmanCounts];
    if (!f.readBytes(counts, kHuffmanCounts)) return false;
    uint32_t symbols = 0;
    // The counts say how many symbols follow, at most 16 * 255 = 4080. Counts of 0, 1, 5, six
    // times 1 and then zeros give 12 symbols, so that table takes 1 + 16 + 12 = 29 bytes.
    for (uint8_t c : counts) symbols += c;
    std::snprintf(label, sizeof label, "Table %d:Symbols", number);
    if (!f.need(symbols, kJpegDht)) return false;
    f.run(label, symbols);
  }
  return f.ok();
}

}  // namespace zud
