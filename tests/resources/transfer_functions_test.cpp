/*
 * Checks the reading of 28-byte transfer function records, a curve of 13 shorts and a 2-byte
 * override each, first singly and then as the run that fills a resource. The single-record tests
 * go through TakenBy, which ties a Fields reader to a remaining count held by the test, so that
 * result, count, dump and code can be compared after a failure as well as after a success.
 */
#include "psd/resources/resource_analyzers.h"
#include "psd/resources/transfer_functions.h"

#include <gtest/gtest.h>

#include "errors/error_codes.h"
#include "tests/support/harness.h"

namespace zud {
namespace {

using testing::AnalyzePart;
using testing::ByteBuilder;
using testing::Lines;
using testing::TakenBy;

// Passed in as the code for data that runs short, so finding it in a result shows that the
// caller's code was the one reported.
constexpr uint32_t kCode = 90;

struct RecordCase {
  const char* what;
  ByteBuilder bytes;
  int level;
  const char* label;
  uint32_t remaining;
  // The bytes taken, 28 for a whole record, or -1 on failure.
  int result;
  // Lowered field by field, not by whole records: 28 - 26 = 2 when only the curve could be read.
  uint32_t remainingAfter;
  std::string dump;
  uint32_t code;
};

TEST(TransferFunctionRecord, Cases) {
  const ByteBuilder record = ByteBuilder().fill(26, 0x20).u16(1).u16(0xFFFF);  // more follows
  RecordCase cases[] = {
      {"a group with a label", record, 4, "Curve", 40, 28, 12,
       Lines({"N4 \"Curve\"", "F \"Curve(13 * short vector)\" @0 +26",
              "F \"Override\" @26 +2 u16:1 =\"Override printer's default transfer curve\"", "E4"}),
       0},
      {"fields in the caller's node without a label", record, 14, nullptr, 28, 28, 0,
       Lines({"F \"Curve(13 * short vector)\" @0 +26",
              "F \"Override\" @26 +2 u16:1 =\"Override printer's default transfer curve\""}),
       0},
      {"fewer than 28 bytes left", record, 4, "Curve", 27, -1, 27, "", kCode},
      {"a label deeper than 13", record, 14, "Curve", 28, -1, 28, "", kErrLevelTooDeep},
      // The curve was read and taken from the count before the file ended.
      {"the file ends inside the override", ByteBuilder().zeros(27), 3, "Curve", 28, -1, 2,
       Lines({"N3 \"Curve\"", "F \"Curve(13 * short vector)\" @0 +26"}), kCode},
  };
  for (RecordCase& c : cases) {
    // A copy for each case, since the call lowers it through the pointer.
    uint32_t remaining = c.remaining;
    auto r = AnalyzePart(c.bytes, [&](PsdAnalyzer& a) {
      return TakenBy(a, c.level, &remaining, kCode, [&](Fields& f) { return AnalyzeTransferFunctionRecord(f, c.label); });
    });
    EXPECT_EQ(r.result, c.result) << c.what;
    EXPECT_EQ(remaining, c.remainingAfter) << c.what;
    EXPECT_EQ(r.dump, c.dump) << c.what;
    EXPECT_EQ(r.code, c.code) << c.what;
  }
}

TEST(TransferFunctionRecord, NoRemainingCountIsAWrongArgument) {
  auto r = AnalyzePart(ByteBuilder().zeros(28), [](PsdAnalyzer& a) {
    return TakenBy(a, 3, nullptr, kCode, [](Fields& f) { return AnalyzeTransferFunctionRecord(f, nullptr); });
  });
  EXPECT_EQ(r.result, -1);
  EXPECT_EQ(r.code, kErrArgument);
}

TEST(TransferFunctions, GroupsStandOneLevelBelowTheResource) {
  auto r = AnalyzePart(ByteBuilder().zeros(26).u16(0).zeros(26).u16(1), [](PsdAnalyzer& a) {
    // The 56 bytes are two records of 28, so the second curve starts at 28 and its override at 28
    // + 26 = 54.
    Fields data(a, 5, 56, kCode, kCode);
    return AnalyzeTransferFunctions(data) ? 1 : 0;
  });
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.dump, Lines({"N6 \"Transfer function[1]\"", "F \"Curve(13 * short vector)\" @0 +26",
                           "F \"Override\" @26 +2 u16:0 =\"Let printer supply curve\"", "E6",
                           "N6 \"Transfer function[2]\"", "F \"Curve(13 * short vector)\" @28 +26",
                           "F \"Override\" @54 +2 u16:1 =\"Override printer's default transfer curve\"",
                           "E6"}));
  EXPECT_EQ(r.position, 56);
}

}  // namespace
}  // namespace zud
