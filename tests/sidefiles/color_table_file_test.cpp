/*
 * Feeds color tables to the analyzer as bytes and compares the dump text, returned size and error
 * code. The first test goes through Analyze, whose dump opens with a root line; the second calls
 * the side file entry point through AnalyzePart, whose dump starts at the first field. Together
 * they fix the size rule: 768 bytes are required, a longer file gets one extra field for the rest,
 * and a shorter one fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "sidefiles/side_files.h"
#include "tests/support/harness.h"
#include "tests/support/layer_fixtures.h"
#include "tests/support/sample_side_files.h"

namespace zud {
namespace {

using testing::Analyze;
using testing::ByteBuilder;
using testing::Grep;
using testing::Lines;
using testing::RunResult;

TEST(ColorTableFile, SizesOf767And768And772Bytes) {
  ByteBuilder table = testing::SampleColorTable();
  ASSERT_EQ(table.size(), 768u);

  RunResult exact = Analyze("t.act", table);
  ASSERT_GT(exact.size, 0u);
  // Entry i starts at byte 3 * i, so entry 255 lies at 765 and ends at 768.
  EXPECT_EQ(Grep(exact.dump, "Coror[0]") + Grep(exact.dump, "Coror[1]") + Grep(exact.dump, "Coror[255]"),
            Lines({"F \"Coror[0]\" @0 +3 \"(R,G,B)=(  0,  0,255)\"", "F \"Coror[1]\" @3 +3 \"(R,G,B)=(  1,  1,254)\"",
                   "F \"Coror[255]\" @765 +3 \"(R,G,B)=(255,255,  0)\""}));
  // The root and the 256 entries, all fields: nothing else.
  EXPECT_EQ(Grep(exact.dump, "F \"Coror[").size(), exact.dump.size() - std::string("R \"t.act\"\n").size());
  EXPECT_EQ(std::count(exact.dump.begin(), exact.dump.end(), '\n'), 257);

  RunResult longer = Analyze("t.act", ByteBuilder().append(table).u16(16).u16(0xFFFF));
  ASSERT_GT(longer.size, 0u);
  // Stepping back 3 characters takes in the F, the space and the quote before the name.
  EXPECT_EQ(longer.dump.substr(longer.dump.find("Coror[255]") - 3),
            Lines({"F \"Coror[255]\" @765 +3 \"(R,G,B)=(255,255,  0)\"", "F \"Unkown data\" @768 +4"}));

  RunResult shorter = Analyze("t.act", std::vector<uint8_t>(table.bytes().begin(), table.bytes().end() - 1));
  EXPECT_EQ(shorter.size, 0u);
  EXPECT_EQ(shorter.code, 199u);
}

// The entries are fields under the root, whatever the level.
TEST(ColorTableFile, LevelIsNotUsed) {
  auto r = testing::AnalyzePart(testing::SampleColorTable(),
                                [](PsdAnalyzer& a) { return AnalyzeSideFile(a, *SideFileOf(".act"), 13) ? 1 : 0; });
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.dump.substr(0, 42), "F \"Coror[0]\" @0 +3 \"(R,G,B)=(  0,  0,255)\"");
}

}  // namespace
}  // namespace zud
