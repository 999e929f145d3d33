/*
 * Tests the walk over the image resources section at three depths: one block, the whole section,
 * and the table that ties a resource ID to its name, analyzer and error code. The block walker
 * gets the number of bytes left in the section through a pointer and lowers it by what it
 * consumed; the section walker repeats this until nothing is left. Results are compared as a text
 * dump of nodes and fields, along with the result, the error code and the file position. Broken
 * input must fail before the offending block adds anything to the dump.
 */
#include "psd/resources/image_resource_block.h"

#include <gtest/gtest.h>

#include "errors/error_codes.h"
#include "errors/messages.h"
#include "psd/resources/resource_dispatch.h"
#include "psd/document/document.h"
#include "psd/resources/resource_table.h"
#include "tests/support/block_cases.h"
#include "tests/support/harness.h"
#include "tests/support/sample_document.h"

namespace zud {
namespace {

using testing::AnalyzePart;
using testing::ByteBuilder;
using testing::Lines;
using testing::PartResult;
using testing::ResourceBlock;

// Having no analyzer, its contents appear as one plain "Data" field, which keeps these tests on
// the block's own layout.
constexpr uint16_t kBackgroundColor = 1010;  // a resource without an analyzer of its own

// One call of the walker on `bytes` with `remaining` bytes left in the section.
struct BlockRun {
  // Holds the outcome, error code, dump and final file position of the call.
  PartResult part;
  uint32_t remaining;
};
// The count is set before the call and updated in place by the walker, so afterwards it holds what
// the walker left over.
BlockRun RunBlock(const ByteBuilder& bytes, uint32_t remaining, int level = 2, uint32_t index = 1) {
  BlockRun run;
  run.remaining = remaining;
  run.part = AnalyzePart(bytes, [&](PsdAnalyzer& a) {
    return AnalyzeImageResourceBlock(a, level, &run.remaining, index) ? 1 : 0;
  });
  return run;
}

// A block header written field by field, for headers the helper would not write.
ByteBuilder Header(const std::string& signature, uint16_t id, const std::string& name, uint32_t dataSize) {
  ByteBuilder b;
  // Writes the size as a bare number and appends no data, so a header can claim more than follows.
  // The name is a length byte plus its characters, padded to an even total. A std::string
  // signature may contain a zero byte.
  b.str(signature).u16(id).pascal(name, 2).u32(dataSize);
  return b;
}

using testing::BlockCase;

// A block walked with more of the section after it: the walker takes only its own block.
testing::CaseWalk WalkWithMoreAfter(const ByteBuilder& block) {
  ByteBuilder bytes = block;
  bytes.zeros(100);
  const BlockRun run = RunBlock(bytes, static_cast<uint32_t>(block.size()) + 100);
  // Taking off the 100 extra bytes leaves 0 exactly when the walker consumed its own block. If it
  // took more, the unsigned result wraps to a huge number and the case fails.
  return {run.part, run.remaining - 100};
}

// The name counts its length byte: "" takes 1 byte padded to 2, "a" takes 2, and "ab" takes 3
// padded to 4. Odd data gets a pad byte as well, which belongs to what the walker consumes.
TEST(ImageResourceBlock, NamesAndDataArePaddedToEvenSizes) {
  // In a dump line, N and a digit are a node and its level, F is a field, @ is the offset and +
  // the byte count. The first case adds up to 4 + 2 + 2 + 4 + 4 = 16. With 5 data bytes the node
  // shows 12 + 5 = 17 while the data field shows 6, and 18 bytes are consumed.
  BlockCase cases[] = {
      {"empty name, even data", ResourceBlock(kBackgroundColor, ByteBuilder().zeros(4)),
       1, 0, Lines({"N2 \"Image resource block[1]\" @0 +16",
              "F \"Type\" @0 +4 x32:0x3842494D =\"8BIM\"",
              "F \"ID\" @4 +2 u16:1010 =\"Background color\"",
              "F \"Name\" @6 +2 \"\"",
              "F \"Size\" @8 +4 u32:4",
              "F \"Data\" @12 +4"})},
      {"one character needs no pad", ResourceBlock(kBackgroundColor, ByteBuilder().zeros(2), "a"),
       1, 0, Lines({"N2 \"Image resource block[1]\" @0 +14",
              "F \"Type\" @0 +4 x32:0x3842494D =\"8BIM\"",
              "F \"ID\" @4 +2 u16:1010 =\"Background color\"",
              "F \"Name\" @6 +2 \"a\"",
              "F \"Size\" @8 +4 u32:2",
              "F \"Data\" @12 +2"})},
      {"two characters take a pad byte", ResourceBlock(kBackgroundColor, ByteBuilder().zeros(2), "ab"),
       1, 0, Lines({"N2 \"Image resource block[1]\" @0 +16",
              "F \"Type\" @0 +4 x32:0x3842494D =\"8BIM\"",
              "F \"ID\" @4 +2 u16:1010 =\"Background color\"",
              "F \"Name\" @6 +4 \"ab\"",
              "F \"Size\" @10 +4 u32:2",
              "F \"Data\" @14 +2"})},
      {"odd data: the node counts the declared size, the data field the padded one",
       ResourceBlock(kBackgroundColor, ByteBuilder().fill(5, 7)),
       1, 0, Lines({"N2 \"Image resource block[1]\" @0 +17",
              "F \"Type\" @0 +4 x32:0x3842494D =\"8BIM\"",
              "F \"ID\" @4 +2 u16:1010 =\"Background color\"",
              "F \"Name\" @6 +2 \"\"",
              "F \"Size\" @8 +4 u32:5",
              "F \"Data\" @12 +6"})},
      {"no data: no data field", ResourceBlock(kBackgroundColor, ByteBuilder()),
       1, 0, Lines({"N2 \"Image resource block[1]\" @0 +12",
              "F \"Type\" @0 +4 x32:0x3842494D =\"8BIM\"",
              "F \"ID\" @4 +2 u16:1010 =\"Background color\"",
              "F \"Name\" @6 +2 \"\"",
              "F \"Size\" @8 +4 u32:0"})},
      {"any signature is dissected alike", Header("MeSa", 7002, "", 2).u16(0),
       1, 0, Lines({"N2 \"Image resource block[1]\" @0 +14",
              "F \"Type\" @0 +4 x32:0x4D655361 =\"MeSa\"",
              "F \"ID\" @4 +2 u16:7002",
              "F \"Name\" @6 +2 \"\"",
              "F \"Size\" @8 +4 u32:2",
              "F \"Data\" @12 +2"})},
      {"a zero byte ends the signature text", Header(std::string("8B\0M", 4), 1010, "", 0),
       1, 0, Lines({"N2 \"Image resource block[1]\" @0 +12",
              "F \"Type\" @0 +4 x32:0x3842004D =\"8B\"",
              "F \"ID\" @4 +2 u16:1010 =\"Background color\"",
              "F \"Name\" @6 +2 \"\"",
              "F \"Size\" @8 +4 u32:0"})},
  };
  testing::RunBlockCases(cases, WalkWithMoreAfter);
}

TEST(ImageResourceBlock, TheBlockIndexNumbersTheNode) {
  // The 12 bytes left are exactly one header with an empty name and no data, so the count has to
  // end at 0.
  BlockRun run = RunBlock(ResourceBlock(kBackgroundColor, ByteBuilder()), 12, 3, 27);
  EXPECT_EQ(run.part.result, 1);
  EXPECT_EQ(run.part.dump.substr(0, run.part.dump.find('\n')), "N3 \"Image resource block[27]\" @0 +12");
  EXPECT_EQ(run.remaining, 0u);
}

TEST(ImageResourceBlock, NothingLeftMeansNothingRead) {
  // Level 13 would be refused if there were anything to read. Success here shows that the check
  // for an empty rest comes before the level check.
  BlockRun run = RunBlock(ResourceBlock(kBackgroundColor, ByteBuilder()), 0, 13);
  EXPECT_EQ(run.part.result, 1);
  EXPECT_EQ(run.part.dump, "");
  EXPECT_EQ(run.part.position, 0);
}

TEST(ImageResourceBlock, LevelsDeeperThanTwelveAreRefused) {
  // Twelve is the last level accepted: the same block fails at 13 and passes at 12.
  BlockRun run = RunBlock(ResourceBlock(kBackgroundColor, ByteBuilder()), 12, 13);
  EXPECT_EQ(run.part.result, 0);
  EXPECT_EQ(run.part.code, kErrLevelTooDeep);
  EXPECT_EQ(run.part.dump, "");
  run = RunBlock(ResourceBlock(kBackgroundColor, ByteBuilder()), 12, 12);
  EXPECT_EQ(run.part.result, 1);
}

// Each row combines the bytes in the file with the count the section claims to have left. Rows
// that test the end of the file use 100, so the section's limit cannot be what stops them.
struct BrokenCase {
  const char* what;
  ByteBuilder bytes;
  uint32_t remaining;
  uint32_t code;
};

// A header cut short by the end of the file, or a block that does not fit in
// what the section has left: the block fails before anything of it is shown.
TEST(ImageResourceBlock, BrokenBlocksFailBeforeEmitting) {
  // The limits are missed narrowly. The name "abcde" makes a header of 4 + 2 + 6 + 4 = 16 against
  // 12 left. Eight data bytes need 20 against 18. Five data bytes end at 17, but their pad byte is
  // the 18th. A size of 0xFFFFFFFF rounded up to even would wrap to 0 in 32 bits and seem to fit.
  BrokenCase cases[] = {
      {"file ends inside the signature", ByteBuilder().str("8BI"), 100, kErrImageResources},
      {"file ends inside the ID", ByteBuilder().str("8BIM").u8(3), 100, kErrImageResources},
      {"file ends inside the name", ByteBuilder().str("8BIM").u16(1010).u8(5).str("ab"), 100,
       kErrImageResources},
      {"file ends inside the data size", ByteBuilder().str("8BIM").u16(1010).u16(0).u16(0), 100,
       kErrImageResources},
      {"header longer than the section's rest", ResourceBlock(kBackgroundColor, ByteBuilder().zeros(4)), 8,
       kErrImageResources},
      {"name longer than the section's rest", ResourceBlock(kBackgroundColor, ByteBuilder(), "abcde"), 12,
       kErrImageResources},
      {"data longer than the section's rest", ResourceBlock(kBackgroundColor, ByteBuilder().zeros(8)), 18,
       kErrImageResources},
      {"pad byte of odd data outside the section", ResourceBlock(kBackgroundColor, ByteBuilder().zeros(5)), 17,
       kErrImageResources},
      {"a data size whose padded size needs 33 bits", Header("8BIM", kBackgroundColor, "", 0xFFFFFFFFu),
       0xFFFFFFFFu, kErrImageResources},
  };
  for (BrokenCase& c : cases) {
    BlockRun run = RunBlock(c.bytes, c.remaining);
    EXPECT_EQ(run.part.result, 0) << c.what;
    EXPECT_EQ(run.part.code, c.code) << c.what;
    EXPECT_EQ(run.part.dump, "") << c.what;
  }
}

// A reader that reads the signature and then reports an error, as a failing
// disk would: the header is a stream error, not a broken block.
int readsBeforeError = 0;
// Passes the set number of calls on to the real reader and then returns -1 on each later one. That
// is a different outcome from a file that ends early, which the cases above expect to be reported
// as a broken block.
int ReadU32ThenFail(InputFile& f, uint32_t* v) { return readsBeforeError-- > 0 ? ReadU32(f, v) : -1; }

TEST(ImageResourceBlock, AReadErrorInTheHeaderIsAStreamError) {
  for (int good : {0, 1}) {  // the signature, then the data size
    uint32_t remaining = 100;
    auto r = AnalyzePart(ResourceBlock(kBackgroundColor, ByteBuilder().zeros(4)), [&](PsdAnalyzer& a) {
      // Set inside the callback so that the count starts with the walker's own reads. With 0 the
      // signature read fails; with 1 the signature succeeds and the data size fails.
      readsBeforeError = good;
      Readers().readU32 = ReadU32ThenFail;
      return AnalyzeImageResourceBlock(a, 2, &remaining, 1) ? 1 : 0;
    });
    EXPECT_EQ(r.result, 0) << good;
    EXPECT_EQ(r.code, kErrStream) << good;
    EXPECT_EQ(r.dump, "") << good;
    // A failed block must leave the caller's count as it was.
    EXPECT_EQ(remaining, 100u) << good;
  }
}

// The walk through the section: a block that claims more than the section
// holds ends the analysis there, instead of reading the next section as blocks.
TEST(ImageResourcesSection, ABlockOverrunningTheSectionEndsTheWalk) {
  ByteBuilder b;
  // Reserves four bytes for the length; patch32 later fills in the number of bytes written since.
  // Here that is 14 + 12 + 8 = 34, and the section node adds the length field itself to reach 38.
  const size_t length = b.mark32();
  b.append(ResourceBlock(kBackgroundColor, ByteBuilder().zeros(2)));
  b.append(Header("8BIM", 1039, "", 40)).zeros(8);  // 8 of the 40 data bytes are in the section
  b.patch32(length);
  b.u32(0);  // what follows the section: an empty layer and mask section
  // Gives the file enough bytes for the 40 that the second block claims, so only the section's
  // limit can stop it: 20 bytes are left there and the block needs 52.
  b.append(ResourceBlock(kBackgroundColor, ByteBuilder().zeros(40)));
  auto r = AnalyzePart(b, [](PsdAnalyzer& a) { return AnalyzeImageResourcesSection(a, 1); });
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.code, kErrImageResources);
  // The section node and the first block stay in the dump after the failure; nothing of the second
  // block appears.
  EXPECT_EQ(r.dump, Lines({"N1 \"Image resources section\" @0 +38",
                           "F \"Length(Length of Image resources section)\" @0 +4 u32:34",
                           "N2 \"Image resource block[1]\" @4 +14",
                           "F \"Type\" @4 +4 x32:0x3842494D =\"8BIM\"",
                           "F \"ID\" @8 +2 u16:1010 =\"Background color\"",
                           "F \"Name\" @10 +2 \"\"",
                           "F \"Size\" @12 +4 u32:2",
                           "F \"Data\" @16 +2"}));
}

TEST(ImageResourcesSection, BytesTooFewForAHeaderAtTheEndFailTheWalk) {
  ByteBuilder b;
  const size_t length = b.mark32();
  // The length becomes 14 + 6 = 20. After the first block 6 bytes are left, fewer than the 12 of
  // the shortest header, and they count as an error, not as padding.
  b.append(ResourceBlock(kBackgroundColor, ByteBuilder().zeros(2))).zeros(6);
  b.patch32(length);
  // More bytes follow the section, so the failure cannot come from the end of the file.
  b.append(ResourceBlock(kBackgroundColor, ByteBuilder().zeros(40)));
  auto r = AnalyzePart(b, [](PsdAnalyzer& a) { return AnalyzeImageResourcesSection(a, 1); });
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.code, kErrImageResources);
  EXPECT_EQ(r.dump.find("Image resource block[2]"), std::string::npos);
}

TEST(ImageResourcesSection, WalksEveryBlockToTheSectionEnd) {
  ByteBuilder b;
  const size_t length = b.mark32();
  // The three blocks take 14, 20 and 18 bytes with their padding, which gives the length of 52 and
  // the start offsets 4, 18 and 38. This ID has an analyzer, so its byte appears as a named field
  // where the other two blocks show "Data".
  b.append(ResourceBlock(1034, ByteBuilder().u8(1)));            // odd: a pad byte follows
  b.append(ResourceBlock(2001, ByteBuilder().zeros(3), "Path"));  // a saved path
  b.append(ResourceBlock(2999, ByteBuilder().pascal("Path")));
  b.patch32(length);
  b.u32(0xDEADBEEF);  // the next section, never read as a block
  auto r = AnalyzePart(b, [](PsdAnalyzer& a) { return AnalyzeImageResourcesSection(a, 1); });
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.dump, Lines({"N1 \"Image resources section\" @0 +56",
                           "F \"Length(Length of Image resources section)\" @0 +4 u32:52",
                           "N2 \"Image resource block[1]\" @4 +13",
                           "F \"Type\" @4 +4 x32:0x3842494D =\"8BIM\"",
                           "F \"ID\" @8 +2 u16:1034 =\"Copyright flag\"",
                           "F \"Name\" @10 +2 \"\"",
                           "F \"Size\" @12 +4 u32:1",
                           "F \"Copyright flag\" @16 +1 u8:1",
                           "N2 \"Image resource block[2]\" @18 +19",
                           "F \"Type\" @18 +4 x32:0x3842494D =\"8BIM\"",
                           "F \"ID\" @22 +2 u16:2001 =\"Path information\"",
                           "F \"Name\" @24 +6 \"Path\"",
                           "F \"Size\" @30 +4 u32:3",
                           "F \"Data\" @34 +4",
                           "N2 \"Image resource block[3]\" @38 +17",
                           "F \"Type\" @38 +4 x32:0x3842494D =\"8BIM\"",
                           "F \"ID\" @42 +2 u16:2999 =\"Name of clipping path\"",
                           "F \"Name\" @44 +2 \"\"",
                           "F \"Size\" @46 +4 u32:5",
                           "F \"Data\" @50 +6"}));
  // The 4 length bytes plus 52, so the next section's first byte is the next one to be read.
  EXPECT_EQ(r.position, 56);
}

// The sample document that whole-run tests use: every block and resource
// node in order, and the file left at the section end.
TEST(ImageResourcesSection, TheSampleDocumentsResources) {
  const ByteBuilder doc = testing::SampleDocument();
  // Starts at offset 30, where the section's length field lies after the 26-byte header and the
  // 4-byte length of an empty colour mode section.
  auto r = AnalyzePart(doc, [](PsdAnalyzer& a) { return AnalyzeImageResourcesSection(a, 1); }, 30);
  EXPECT_EQ(r.result, 1);
  std::string nodes;
  // Goes through the dump line by line, keeps the node lines and cuts them at " @", so the list
  // checks names, levels and order but not offsets. It relies on each dump line ending in a
  // newline.
  for (size_t at = 0; at < r.dump.size();) {
    const size_t end = r.dump.find('\n', at);
    const std::string line = r.dump.substr(at, end - at);
    if (line[0] == 'N') nodes += line.substr(0, line.find(" @")) + "\n";
    at = end + 1;
  }
  EXPECT_EQ(nodes, Lines({"N1 \"Image resources section\"", "N2 \"Image resource block[1]\"",
                          "N3 \"ResolutionInfo\"", "N2 \"Image resource block[2]\"",
                          "N2 \"Image resource block[3]\"", "N3 \"Grid and guide header\"",
                          "N4 \"Guide resource block[1]\"", "N4 \"Guide resource block[2]\"",
                          "N4 \"Guide resource block[3]\"", "N2 \"Image resource block[4]\"",
                          "N3 \"Print flags information\"", "N2 \"Image resource block[5]\"",
                          "N3 \"Version Info\"", "N2 \"Image resource block[6]\"",
                          "N3 \"Thumbnail resource header\"", "N4 \"Thumbnail image data(Jpeg image)\"",
                          "N5 \"SOI(Start of Image)\"", "N5 \"APP0(Application type 0 segment)\"",
                          "N5 \"DQT(Define quantization table segment)\"",
                          "N5 \"SOF0(Start of frame type 0 segment)\"", "N5 \"DHT(Define Huffman table segmet)\"",
                          "N5 \"SOS(Start of scan segment)\"", "N5 \"EOI(End of image)\""}));
  // The file has to stand at the section's end. The layer and mask section's 4-byte length lies
  // between there and the image data.
  EXPECT_EQ(r.position, static_cast<int64_t>(testing::SampleImageDataOffset() - 4));
}

TEST(ImageResourceNames, PathsRangeAndGaps) {
  // A null name marks an ID without an entry. The rows around 2000 to 2999 test the edges of the
  // path range: 1999 and 3000 lie outside it, 2998 is the last path, and 2999 has a name of its
  // own.
  struct {
    uint32_t id;
    const char* name;
  } cases[] = {
      {999, nullptr},
      {1000, "Channels,Rows,Columns,Depth,Mode"},
      {1002, nullptr},
      {1004, nullptr},
      {1005, "ResolutionInfo structure"},
      {1031, nullptr},
      {1035, "URL. Handle of a text string with uniform resource locator"},
      {1037, "Global Angle"},
      {1044, "Document specific IDs,layer IDs"},
      {1048, nullptr},
      {1055, nullptr},
      {1056, nullptr},
      {1057, "Version Info"},
      {1999, nullptr},
      {2000, "Path information"},
      {2998, "Path information"},
      {2999, "Name of clipping path"},
      {3000, nullptr},
      {10000, "Print flags information"},
  };
  for (const auto& c : cases) {
    const char* name = ImageResourceName(c.id);
    // A null expectation is compared as a pointer, not as text.
    if (c.name) EXPECT_STREQ(name, c.name) << c.id;
    else EXPECT_EQ(name, nullptr) << c.id;
  }
}

// Each resource's row ties its ID to its code: the code's message names that
// resource, and a failure inside the resource's analyzer reports that code.
TEST(ImageResourceRows, CodeMessageNamesTheResource) {
  int dissected = 0;
  for (const ImageResourceRow* row = ImageResourceRowsBegin(); row != ImageResourceRowsEnd(); ++row) {
    // A row without an error code has only a name to offer, so it must not have an analyzer
    // either: a failure inside one would have no code to report.
    if (!row->code) {
      EXPECT_EQ(row->analyze, nullptr) << row->id;
      continue;
    }
    const std::string& english = MessageText(ErrorDomain::Psd, row->code, 1);
    // Messages normally name the resource by number, such as "(ID1005)" for row 1005; the
    // thumbnail's message uses words instead.
    const std::string expected = row->code == kErrThumbnail ? "(Thumbnail resource)"
                                                            : "(ID" + std::to_string(row->id) + ")";
    EXPECT_NE(english.find("Wrong image resource" + expected + " block!"), std::string::npos)
        << row->id << ": " << english;
    EXPECT_FALSE(MessageText(ErrorDomain::Psd, row->code, 0).empty()) << row->id;
    if (row->analyze) ++dissected;
  }
  // The loop accepts a row that has a code but no analyzer, so this total is what notices a lost
  // one. It has to be raised when an analyzer is added.
  EXPECT_EQ(dissected, 21);
}

TEST(ImageResourceRows, CutShortResourceFailsWithItsRowsCode) {
  // A resource of exactly its record size whose data ends early: the row's code.
  struct {
    uint32_t id;
    uint32_t size;
    uint32_t code;
  } cases[] = {
      {1000, 10, kErrChannelsInfo}, {1005, 16, kErrResolutionInfo}, {1007, 14, kErrDisplayInfo},
      {1016, 28, kErrColorTransferFunctions}, {1017, 28, kErrDuotoneTransferFunctions},
      {1024, 2, kErrLayerState}, {1037, 4, kErrGlobalAngle}, {1049, 4, kErrGlobalAltitude},
      {10000, 10, kErrPrintFlagsInfo},
  };
  for (const auto& c : cases) {
    // The declared size is right, so a size check passes, but the file holds only half of it:
    // resource 1005 claims 16 bytes and finds 8. The failure therefore comes from reading the
    // record's fields.
    const PartResult r = AnalyzePart(ByteBuilder().zeros(c.size / 2), [&](PsdAnalyzer& a) {
      return DispatchImageResource(a, 2, c.id, c.size) ? 1 : 0;
    });
    EXPECT_EQ(r.result, 0) << c.id;
    EXPECT_EQ(r.code, c.code) << c.id;
  }
}

}  // namespace
}  // namespace zud
