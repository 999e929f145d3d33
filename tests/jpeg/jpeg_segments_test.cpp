// The segments with a layout of their own, each inside the smallest stream
// around it: the start of image at 0, the segment at 2, the end of image after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jpeg/jpeg_analyzer.h"
#include "tests/support/harness.h"
#include "tests/support/jpeg_builder.h"
#include "tests/support/layer_fixtures.h"

namespace zud {
namespace {

using testing::AnalyzePart;
using testing::ByteBuilder;
using testing::JpegEnd;
using testing::JpegSegment;
using testing::JpegStart;
using testing::Lines;
using testing::PartResult;

struct Case {
  const char* what;
  // The whole segment from its 0xFF on, marker and length included, so a row can give a length
  // that disagrees with the bytes behind it.
  ByteBuilder segment;
  uint32_t code;  // 0: the stream ends at its end marker
  // Offsets count from the start of the stream, so the marker is at 2, the length at 4 and the
  // first byte of the body at 6.
  std::vector<std::string> lines;  // those of the segment
};

// Runs the stream around the case and compares its lines with the segment's,
// framed by the start and, on success, the end of image.
void Check(const Case& c) {
  // The checks below fail at the same source lines for every row, so the trace is what tells which
  // row it was.
  SCOPED_TRACE(c.what);
  const ByteBuilder stream = JpegStart().append(c.segment).append(JpegEnd());
  PartResult r = AnalyzePart(stream, [](PsdAnalyzer& a) {
    JpegAnalyzer jpeg;
    // The level 3 comes back as the N3 in front of each marker line; a row that embeds a stream
    // expects N4.
    return jpeg.AnalyzeJpegStream(a.file, a.stream, 3) ? 1 : 0;
  });
  std::vector<std::string> lines = {"N3 \"SOI(Start of Image)\" @@0 +2 u16:65496"};
  lines.insert(lines.end(), c.lines.begin(), c.lines.end());
  // A refused segment ends the walk, so the end marker is expected only on success. It is the last
  // two bytes: the JFIF row of length 16 makes 2 + 18 + 2 = 22 bytes, with the marker at 20.
  if (c.code == 0)
    lines.push_back("N3 \"EOI(End of image)\" @@" + std::to_string(stream.size() - 2) + " +2 u16:65497");
  EXPECT_EQ(r.result, c.code == 0 ? 1 : 0);
  EXPECT_EQ(r.domain, ErrorDomain::Jpeg);
  EXPECT_EQ(r.code, c.code);
  EXPECT_EQ(r.dump, Lines(lines));
}

// The length is written as given and not computed, so a row can state one that is too small for
// the 14 bytes of fields that follow it. Those fields and the length itself add up to 16, the
// smallest length that holds them.
ByteBuilder Jfif(uint16_t length, uint8_t x, uint8_t y, size_t extra) {
  ByteBuilder b;
  b.u8(0xFF).u8(0xE0).u16(length).str("JFIF").u8(0).u16(0x0102).u8(1).u16(72).u16(72).u8(x).u8(y);
  // The filler must not be 0xFF, which the marker search could take for the start of a marker.
  return b.fill(extra, 0x55);
}

const char* const kApp0 = "N3 \"APP0(Application type 0 segment)\" @@2 +2 u16:65504";
const std::vector<std::string> kJfifFields = {
    "F \"Identifier\" @@6 +5 \"JFIF\\x00\"", "F \"Version\" @@11 +2 u16:258",
    "F \"Units\" @@13 +1 u8:1 =\"dots per inch\"", "F \"Xdensity\" @@14 +2 u16:72",
    "F \"Ydensity\" @@16 +2 u16:72"};

// Builds the two lines that open every APP0 row; the caller adds the rest. The length is passed in
// because rows may declare one that does not match their bytes.
std::vector<std::string> App0(uint16_t length, std::vector<std::string> more) {
  std::vector<std::string> lines = {kApp0, "F \"Length\" @@4 +2 u16:" + std::to_string(length)};
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// The thumbnail sizes end at @@19, so lines passed in more start at @@20.
std::vector<std::string> JfifLines(uint16_t length, int x, int y, std::vector<std::string> more) {
  std::vector<std::string> lines = App0(length, kJfifFields);
  lines.push_back("F \"XThumbnail\" @@18 +1 u8:" + std::to_string(x));
  lines.push_back("F \"YThumbnail\" @@19 +1 u8:" + std::to_string(y));
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// JpegSegment counts its own 2 length bytes, so an empty body gives 2 + 5 = 7. The body starts at
// @@11, behind the identifier and its zero byte.
ByteBuilder Jfxx(const ByteBuilder& body) {
  return JpegSegment(0xE0, ByteBuilder().str("JFXX").u8(0).append(body));
}

// A JFIF thumbnail needs 3 bytes a pixel on top of the 16: length 19 holds 1 x 1, while 18 leaves
// 2 bytes and is refused with code 11 after both sizes are shown. At length 15 the refusal comes
// right after the identifier. With any other identifier than JFIF or JFXX, the whole body from @@6
// is shown as application data, identifier included.
TEST(JpegSegments, App0) {
  // Shared by the JFXX rows. Code 0x11 takes a 768-byte palette and one byte a pixel, so 2 x 1
  // gives 2 + 5 + 1 + 2 + 768 + 2 = 780. Code 0x13 takes three bytes a pixel and no palette. An
  // unknown code still succeeds and shows just the code.
  const std::string jfxx = "F \"Identifier\" @@6 +5 \"JFXX\\x00\"";
  const Case cases[] = {
      {"JFIF of length 16", Jfif(16, 0, 0, 0), 0, JfifLines(16, 0, 0, {})},
      // The spare byte is left to the marker search.
      {"JFIF of length 17 without a thumbnail", Jfif(17, 0, 0, 1), 0, JfifLines(17, 0, 0, {})},
      {"JFIF of length 19 with a 1 x 1 thumbnail", Jfif(19, 1, 1, 3), 0,
       JfifLines(19, 1, 1, {"F \"Thumbnail Image\" @@20 +3"})},
      {"JFIF of length 18 with a 1 x 1 thumbnail", Jfif(18, 1, 1, 2), 11, JfifLines(18, 1, 1, {})},
      {"JFIF shorter than its fields", Jfif(15, 0, 0, 0), 11,
       App0(15, {"F \"Identifier\" @@6 +5 \"JFIF\\x00\""})},
      {"another writer's APP0", JpegSegment(0xE0, ByteBuilder().str("Exif").u8(0).u8(1).u8(2).u8(3)), 0,
       App0(10, {"F \"AP(Application data)\" @@6 +8"})},
      // The embedded stream stands one level below the APP0 node.
      {"JFXX with a JPEG thumbnail", Jfxx(ByteBuilder().u8(0x10).append(JpegStart()).append(JpegEnd())), 0,
       App0(12, {jfxx, "F \"Extension_code\" @@11 +1 u8:16 =\"Thumbnail used JPEG\"",
                 "N4 \"SOI(Start of Image)\" @@12 +2 u16:65496", "N4 \"EOI(End of image)\" @@14 +2 u16:65497"})},
      {"JFXX with a palette thumbnail", Jfxx(ByteBuilder().u8(0x11).u8(2).u8(1).fill(768, 7).u8(1).u8(2)), 0,
       App0(780, {jfxx, "F \"Extension_code\" @@11 +1 u8:17 =\"Thumbnail 1byte/pixel\"",
                  "F \"Xthumbnail\" @@12 +1 u8:2", "F \"Ythumbnail\" @@13 +1 u8:1", "F \"Palette\" @@14 +768",
                  "F \"Thumbnail Image\" @@782 +2"})},
      {"JFXX with an RGB thumbnail", Jfxx(ByteBuilder().u8(0x13).u8(1).u8(1).u8(1).u8(2).u8(3)), 0,
       App0(13, {jfxx, "F \"Extension_code\" @@11 +1 u8:19 =\"Thumbnail 3byte/pixel\"",
                 "F \"Xthumbnail\" @@12 +1 u8:1", "F \"Ythumbnail\" @@13 +1 u8:1",
                 "F \"Thumbnail Image\" @@14 +3"})},
      {"JFXX with a palette thumbnail cut short", Jfxx(ByteBuilder().u8(0x11).u8(2).u8(2).fill(10, 7)), 11,
       App0(20, {jfxx, "F \"Extension_code\" @@11 +1 u8:17 =\"Thumbnail 1byte/pixel\"",
                 "F \"Xthumbnail\" @@12 +1 u8:2", "F \"Ythumbnail\" @@13 +1 u8:2"})},
      {"JFXX without a body", Jfxx(ByteBuilder()), 11, App0(7, {jfxx})},
      {"JFXX of an unknown code", Jfxx(ByteBuilder().u8(0x12)), 0,
       App0(8, {jfxx, "F \"Extension_code\" @@11 +1 u8:18 =\"Unkown\""})},
  };
  for (const Case& c : cases) Check(c);
}

TEST(JpegSegments, ApplicationSegments) {
  // The number in the name follows the low four bits of the marker, 0xE1 giving 1 and 0xEF giving
  // 15. An empty body still gets its data line, with length 0.
  const Case cases[] = {
      {"APP1", JpegSegment(0xE1, ByteBuilder().str("Exif")), 0,
       {"N3 \"APP1(Application type 1 segment)\" @@2 +2 u16:65505", "F \"Length\" @@4 +2 u16:6",
        "F \"AP(Application data)\" @@6 +4"}},
      {"APP15", JpegSegment(0xEF, ByteBuilder()), 0,
       {"N3 \"APP15(Application type 15 segment)\" @@2 +2 u16:65519", "F \"Length\" @@4 +2 u16:2",
        "F \"AP(Application data)\" @@6 +0"}},
  };
  for (const Case& c : cases) Check(c);
}

TEST(JpegSegments, QuantizationTables) {
  const char* node = "N3 \"DQT(Define quantization table segment)\" @@2 +2 u16:65499";
  // The high four bits of the first byte are the precision and the low four the table number: 0x12
  // is a 16-bit table 2 of 64 * 2 = 128 bytes. Tables are read until the length is used up, so the
  // second one starts at 7 + 64 = 71. Both refusals come after the precision and number are shown
  // and before the table gets a line.
  const Case cases[] = {
      {"two 8-bit tables", JpegSegment(0xDB, ByteBuilder().u8(0x00).fill(64, 1).u8(0x01).fill(64, 2)), 0,
       {node, "F \"Length\" @@4 +2 u16:132",
        "F \"Precision/Table num\" @@6 +1 \"Precision:0x0(0)\" \"Table num:0x0(0)\"", "F \"QF Table0\" @@7 +64",
        "F \"Precision/Table num\" @@71 +1 \"Precision:0x0(0)\" \"Table num:0x1(1)\"",
        "F \"QF Table1\" @@72 +64"}},
      {"a 16-bit table", JpegSegment(0xDB, ByteBuilder().u8(0x12).fill(128, 1)), 0,
       {node, "F \"Length\" @@4 +2 u16:131",
        "F \"Precision/Table num\" @@6 +1 \"Precision:0x1(1)\" \"Table num:0x2(2)\"",
        "F \"QF Table2\" @@7 +128"}},
      {"table number 4", JpegSegment(0xDB, ByteBuilder().u8(0x04).fill(64, 1)), 12,
       {node, "F \"Length\" @@4 +2 u16:67",
        "F \"Precision/Table num\" @@6 +1 \"Precision:0x0(0)\" \"Table num:0x4(4)\""}},
      {"a table longer than the segment", JpegSegment(0xDB, ByteBuilder().u8(0x00).fill(10, 1)), 12,
       {node, "F \"Length\" @@4 +2 u16:13",
        "F \"Precision/Table num\" @@6 +1 \"Precision:0x0(0)\" \"Table num:0x0(0)\""}},
  };
  for (const Case& c : cases) Check(c);
}

TEST(JpegSegments, FrameHeader) {
  const char* node = "N3 \"SOF0(Start of frame type 0 segment)\" @@2 +2 u16:65472";
  ByteBuilder frame;
  // Six bytes of header and three for each component make 15, and with the length field 17. The
  // last component has the id 9, which is in no name list but does not make the frame fail.
  frame.u8(8).u16(86).u16(115).u8(3).u8(1).u8(0x22).u8(0).u8(2).u8(0x11).u8(1).u8(9).u8(0x11).u8(1);
  // Common to both rows, because the length can be checked against the component count only once
  // that count has been read and shown.
  const std::vector<std::string> head = {"F \"P(Data precision)\" @@6 +1 u8:8",
                                         "F \"Y(Image pixel height)\" @@7 +2 u16:86",
                                         "F \"X(Image pixel width)\" @@9 +2 u16:115",
                                         "F \"Nf(Number of components)\" @@11 +1 u8:3"};
  std::vector<std::string> accepted = {node, "F \"Length\" @@4 +2 u16:17"};
  accepted.insert(accepted.end(), head.begin(), head.end());
  // Components take 3 bytes each, so they start at 12, 15 and 18. The digit in a label is the
  // component's place in the list and not its id: the third is C3 although its id is 9.
  accepted.insert(accepted.end(), {
      "F \"C1\" @@12 +1 u8:1 =\"for Y\"", "F \"H/V Sampling factor1\" @@13 +1 \"H1:0x2(2),V1:0x2(2)\"",
      "F \"Tq1\" @@14 +1 u8:0", "F \"C2\" @@15 +1 u8:2 =\"for Cb\"",
      "F \"H/V Sampling factor2\" @@16 +1 \"H2:0x1(1),V2:0x1(1)\"", "F \"Tq2\" @@17 +1 u8:1",
      "F \"C3\" @@18 +1 u8:9 =\"Unkown\"", "F \"H/V Sampling factor3\" @@19 +1 \"H3:0x1(1),V3:0x1(1)\"",
      "F \"Tq3\" @@20 +1 u8:1"});
  // The length must be exactly 8 + 3 * 3 = 17. One spare byte makes it 18, and the frame is
  // refused before any component is shown.
  std::vector<std::string> refused = {node, "F \"Length\" @@4 +2 u16:18"};
  refused.insert(refused.end(), head.begin(), head.end());
  const Case cases[] = {
      {"three components in 17 bytes", JpegSegment(0xC0, frame), 0, accepted},
      {"three components in 18 bytes", JpegSegment(0xC0, ByteBuilder().append(frame).u8(0)), 13, refused},
  };
  for (const Case& c : cases) Check(c);
}

TEST(JpegSegments, HuffmanTables) {
  const char* node = "N3 \"DHT(Define Huffman table segmet)\" @@2 +2 u16:65476";
  ByteBuilder four;
  // Each table is one class and number byte, 16 counts and a single symbol, 18 bytes in all. Four
  // of them and the length field give 2 + 4 * 18 = 74.
  for (uint8_t table : {0x00, 0x01, 0x10, 0x11}) four.u8(table).u8(1).zeros(15).u8(0x00);
  std::vector<std::string> fourLines = {node, "F \"Length\" @@4 +2 u16:74"};
  int at = 6;
  // These texts must keep the order of the table bytes above, since each is paired with a table
  // only by its position.
  for (const char* texts : {"\"Tc:0x0(0)\" \"Th:0x0(0) DC Table\"", "\"Tc:0x0(0)\" \"Th:0x1(1) DC Table\"",
                            "\"Tc:0x1(1)\" \"Th:0x0(0) AC Table\"", "\"Tc:0x1(1)\" \"Th:0x1(1) AC Table\""}) {
    // The digit in the labels is the table number and not the class, so the DC and the AC table 0
    // both read Table 0. Searching for Th keeps the class text, which can also hold 0x0, from
    // matching.
    const std::string number = std::string(texts).find("Th:0x0") != std::string::npos ? "0" : "1";
    fourLines.push_back("F \"Tc/Th(HT class/HT number)\" @@" + std::to_string(at) + " +1 " + texts);
    fourLines.push_back("F \"Table " + number + ":Number of Symbols\" @@" + std::to_string(at + 1) + " +16");
    fourLines.push_back("F \"Table " + number + ":Symbols\" @@" + std::to_string(at + 17) + " +1");
    // Moves on by 1 + 16 + 1 bytes, so the tables start at 6, 24, 42 and 60.
    at += 18;
  }
  // How far the lines go shows where each check sits. With 11 bytes there is no room for the first
  // byte and the 16 counts, so not even the table byte is shown. Table number 4 gives that line
  // without text, and class 2 gives it with the class alone. A count of 5 with one symbol left
  // fails once the counts are shown.
  const Case cases[] = {
      {"four tables in one segment", JpegSegment(0xC4, four), 0, fourLines},
      {"an empty segment", JpegSegment(0xC4, ByteBuilder()), 0, {node, "F \"Length\" @@4 +2 u16:2"}},
      {"less than a table", JpegSegment(0xC4, ByteBuilder().u8(0).zeros(10)), 14,
       {node, "F \"Length\" @@4 +2 u16:13"}},
      {"class 2", JpegSegment(0xC4, ByteBuilder().u8(0x20).u8(1).zeros(15).u8(0)), 14,
       {node, "F \"Length\" @@4 +2 u16:20", "F \"Tc/Th(HT class/HT number)\" @@6 +1 \"Tc:0x2(2)\""}},
      {"table number 4", JpegSegment(0xC4, ByteBuilder().u8(0x04).u8(1).zeros(15).u8(0)), 14,
       {node, "F \"Length\" @@4 +2 u16:20", "F \"Tc/Th(HT class/HT number)\" @@6 +1"}},
      {"more symbols than the segment holds", JpegSegment(0xC4, ByteBuilder().u8(0x00).u8(5).zeros(15).u8(0)), 14,
       {node, "F \"Length\" @@4 +2 u16:20",
        "F \"Tc/Th(HT class/HT number)\" @@6 +1 \"Tc:0x0(0)\" \"Th:0x0(0) DC Table\"",
        "F \"Table 0:Number of Symbols\" @@7 +16"}},
  };
  for (const Case& c : cases) Check(c);
}

TEST(JpegSegments, ScanHeader) {
  const char* node = "N3 \"SOS(Start of scan segment)\" @@2 +2 u16:65498";
  // Here the digit in a label is the component's id: the only component has id 2 and reads Cs2.
  // The first row's compressed data starts right behind Se at 13 and ends at the end marker at 14.
  // A component count of 0 or 5 is refused once shown, while an Ss of 1 is refused before it gets
  // a line.
  const Case cases[] = {
      // Whatever stands between Ss and Se is shown as Ah/Al, with a 32-bit offset.
      {"bytes before Se", JpegSegment(0xDA, ByteBuilder().u8(1).u8(2).u8(0x10).u8(0).u8(5).u8(6).u8(63)).u8(0), 0,
       {node, "F \"Length\" @@4 +2 u16:9", "F \"Ns(Number of Components in scan)\" @@6 +1 u8:1",
        "F \"Cs2(Scan component selector 2)\" @@7 +1 u8:2 =\"for Cb\"",
        "F \"Td2/Ta2(Huffman table destination selector for DC/AC)\" @@8 +1 \"Td:0x1(1),Ta:0x0(0)\"",
        "F \"Ss(Start of spectral selection)\" @@9 +1 u8:0", "F \"Ah/Al\" @10 +2",
        "F \"Se(End of spectral selection)\" @@12 +1 u8:63", "F \"Compressed image data\" @13 +1"}},
      {"a progressive scan", JpegSegment(0xDA, ByteBuilder().u8(1).u8(1).u8(0x00).u8(1).u8(63).u8(0)), 15,
       {node, "F \"Length\" @@4 +2 u16:8", "F \"Ns(Number of Components in scan)\" @@6 +1 u8:1",
        "F \"Cs1(Scan component selector 1)\" @@7 +1 u8:1 =\"for Y\"",
        "F \"Td1/Ta1(Huffman table destination selector for DC/AC)\" @@8 +1 \"Td:0x0(0),Ta:0x0(0)\""}},
      {"no components", JpegSegment(0xDA, ByteBuilder().u8(0).u8(0).u8(63).u8(0)), 15,
       {node, "F \"Length\" @@4 +2 u16:6", "F \"Ns(Number of Components in scan)\" @@6 +1 u8:0"}},
      {"five components", JpegSegment(0xDA, ByteBuilder().u8(5).zeros(13)), 15,
       {node, "F \"Length\" @@4 +2 u16:16", "F \"Ns(Number of Components in scan)\" @@6 +1 u8:5"}},
  };
  for (const Case& c : cases) Check(c);
}

TEST(JpegSegments, RestartIntervalAndComment) {
  std::string comment;
  // A repeating alphabet makes the expected text depend on position, so a text that starts at the
  // wrong byte would not match.
  for (int i = 0; i < 300; ++i) comment += static_cast<char>('a' + i % 26);
  // The comment's line covers all 300 bytes, but its text stops after 255. An empty comment keeps
  // its line, with an empty text.
  const Case cases[] = {
      {"DRI", JpegSegment(0xDD, ByteBuilder().u16(8)), 0,
       {"N3 \"DRI(Define restart interval)\" @@2 +2 u16:65501", "F \"Length\" @@4 +2 u16:4",
        "F \"Ri\" @@6 +2 u16:8"}},
      {"a comment of 300 bytes", JpegSegment(0xFE, ByteBuilder().str(comment)), 0,
       {"N3 \"COM(Comment segment)\" @@2 +2 u16:65534", "F \"Length\" @@4 +2 u16:302",
        "F \"Cm(Comment data)\" @6 +300 \"" + comment.substr(0, 255) + "\""}},
      {"an empty comment", JpegSegment(0xFE, ByteBuilder()), 0,
       {"N3 \"COM(Comment segment)\" @@2 +2 u16:65534", "F \"Length\" @@4 +2 u16:2",
        "F \"Cm(Comment data)\" @6 +0 \"\""}},
  };
  for (const Case& c : cases) Check(c);
}

// A length below 2 counts as the 16-bit number it wraps to, and the JFIF
// identifier is read whatever the length says, its body counting what the
// length leaves after it, wrapped the same way. The data then runs past the
// end of the file, whose last two bytes end the stream.
TEST(JpegSegments, LengthsBelowWhatTheyCount) {
  std::string comment(300, 'c');
  const std::string shown = comment.substr(0, 255);
  // Length 0 gives 0 - 2 = 65534 and length 1 gives 65535. JFIF takes off 7 for the length field
  // and the identifier, so 6 also wraps to 65535 and its fields count as fitting. The DQT row
  // seems to have bytes left after its table and goes on at 71, where it takes the 0xFF of the end
  // marker for a precision and number of 15 each and fails with 12.
  const Case cases[] = {
      {"a comment of length 0", ByteBuilder().u8(0xFF).u8(0xFE).u16(0).str(comment), 0,
       {"N3 \"COM(Comment segment)\" @@2 +2 u16:65534", "F \"Length\" @@4 +2 u16:0",
        "F \"Cm(Comment data)\" @6 +65534 \"" + shown + "\""}},
      {"a comment of length 1", ByteBuilder().u8(0xFF).u8(0xFE).u16(1).str(comment), 0,
       {"N3 \"COM(Comment segment)\" @@2 +2 u16:65534", "F \"Length\" @@4 +2 u16:1",
        "F \"Cm(Comment data)\" @6 +65535 \"" + shown + "\""}},
      {"APP1 of length 1", ByteBuilder().u8(0xFF).u8(0xE1).u16(1), 0,
       {"N3 \"APP1(Application type 1 segment)\" @@2 +2 u16:65505", "F \"Length\" @@4 +2 u16:1",
        "F \"AP(Application data)\" @@6 +65535"}},
      {"JFIF of length 6", Jfif(6, 0, 0, 0), 0, JfifLines(6, 0, 0, {})},
      {"a DQT of length 1", ByteBuilder().u8(0xFF).u8(0xDB).u16(1).u8(0x01).fill(64, 1), 12,
       {"N3 \"DQT(Define quantization table segment)\" @@2 +2 u16:65499", "F \"Length\" @@4 +2 u16:1",
        "F \"Precision/Table num\" @@6 +1 \"Precision:0x0(0)\" \"Table num:0x1(1)\"", "F \"QF Table1\" @@7 +64",
        "F \"Precision/Table num\" @@71 +1 \"Precision:0xf(15)\" \"Table num:0xf(15)\""}},
  };
  for (const Case& c : cases) Check(c);
}

// A complete baseline stream reads from its start to its end marker.
TEST(JpegSegments, TheTinyBaselineStream) {
  const ByteBuilder tiny = testing::TinyJpeg();
  PartResult r = AnalyzePart(tiny, [](PsdAnalyzer& a) {
    JpegAnalyzer jpeg;
    return jpeg.AnalyzeJpegStream(a.file, a.stream, 1) ? 1 : 0;
  });
  EXPECT_EQ(r.result, 1);
  // The gaps between the offsets can be checked by hand: the DQT takes 2 + 67 = 69 bytes, one
  // 8-bit table, and the SOF0 takes 2 + 11 = 13, one component. Nodes keeps the marker lines
  // alone, so the compressed data is looked up separately.
  EXPECT_EQ(testing::Nodes(r.dump),
            Lines({"N1 \"SOI(Start of Image)\" @@0 +2 u16:65496",
                   "N1 \"APP0(Application type 0 segment)\" @@2 +2 u16:65504",
                   "N1 \"DQT(Define quantization table segment)\" @@20 +2 u16:65499",
                   "N1 \"SOF0(Start of frame type 0 segment)\" @@89 +2 u16:65472",
                   "N1 \"DHT(Define Huffman table segmet)\" @@102 +2 u16:65476",
                   "N1 \"SOS(Start of scan segment)\" @@142 +2 u16:65498",
                   "N1 \"EOI(End of image)\" @@153 +2 u16:65497"}));
  // The data starts at 151, directly behind Se, so its two bytes include the last byte of the scan
  // header. It ends at 153, where the end marker begins.
  EXPECT_EQ(testing::Grep(r.dump, "Compressed"), Lines({"F \"Compressed image data\" @151 +2"}));
  EXPECT_EQ(r.position, static_cast<int64_t>(tiny.size()));
}

}  // namespace
}  // namespace zud
