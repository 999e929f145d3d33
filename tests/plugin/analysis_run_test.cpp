#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "errors/last_error.h"
#include "platform/local_memory.h"
#include "plugin/analysis_run.h"
#include "plugin/zud_api.h"
#include "tests/support/harness.h"

namespace zud {
namespace {

using testing::Analyze;
using testing::ByteBuilder;
using testing::Lines;

std::vector<uint8_t> B(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(AnalysisRun, FailureCodes) {
  HLOCAL data = reinterpret_cast<HLOCAL>(0x1234);
  EXPECT_EQ(ZUD_GetHeadAnalyzedData(nullptr, &data, nullptr, 0, 0, nullptr), 0u);
  EXPECT_EQ(CurrentError().domain, ErrorDomain::Psd);
  EXPECT_EQ(CurrentError().code, 1u);
  EXPECT_EQ(data, reinterpret_cast<HLOCAL>(0x1234));  // out-parameters stay as passed

  EXPECT_EQ(ZUD_GetHeadAnalyzedData("/nonexistent/dir/x.psd", &data, nullptr, 0, 0, nullptr), 0u);
  EXPECT_EQ(CurrentError().code, 4u);

  auto r = Analyze("empty.psd", std::vector<uint8_t>());
  EXPECT_EQ(r.size, 0u);
  EXPECT_EQ(r.domain, ErrorDomain::Psd);
  EXPECT_EQ(r.code, 6u);

  r = Analyze("three.psd", B("8BP"));  // the signature cannot be read
  EXPECT_EQ(r.size, 0u);
  EXPECT_EQ(r.code, 5u);
}

TEST(AnalysisRun, WhatTheHostHandlesHoldAfterAFailure) {
  HLOCAL const kUntouched = reinterpret_cast<HLOCAL>(0x1234);
  HLOCAL const kReportUntouched = reinterpret_cast<HLOCAL>(0x5678);
  struct Case {
    const char* what;
    const char* name;
    std::string content;
    bool failAllocation;
    uint32_t code;
    HLOCAL data;  // what the data handle holds afterwards
  } cases[] = {
      {"empty file", "empty.psd", "", false, 6, kUntouched},
      {"signature cut short", "short.psd", "8BP", false, 5, kUntouched},
      {"no memory for the block", "name.psd", "GIF89a", true, 2, nullptr},
  };
  for (const Case& c : cases) {
    std::string path = testing::WriteTemp(c.name, B(c.content));
    HLOCAL data = kUntouched;
    HLOCAL report = kReportUntouched;
    if (c.failAllocation) platform::FailNextLocalAllocs(1);
    EXPECT_EQ(ZUD_GetHeadAnalyzedData(path.c_str(), &data, nullptr, 0, 0, &report), 0u) << c.what;
    platform::FailNextLocalAllocs(0);
    EXPECT_EQ(CurrentError().domain, ErrorDomain::Psd) << c.what;
    EXPECT_EQ(CurrentError().code, c.code) << c.what;
    EXPECT_EQ(data, c.data) << c.what;
    EXPECT_EQ(report, kReportUntouched) << c.what;  // no report without the data
  }
}

// Analyzed data of some megabytes: 60,000 swatches of a version 1 section.
std::vector<uint8_t> ManySwatches() {
  ByteBuilder b;
  b.u16(1).u16(60000);
  for (int i = 0; i < 60000; ++i) b.u16(0).u16(i).u16(i * 3).u16(i * 7).u16(0);
  return b.bytes();
}

TEST(AnalysisRun, LargeDataIsHandedOverWhole) {
  const std::string path = testing::WriteTemp("many.aco", ManySwatches());
  PsdAnalyzer kept;
  KeptRun run;
  ASSERT_EQ(AnalyzeFileKeepingData(kept, path.c_str(), false, &run), 1);
  ASSERT_GT(run.data.size(), 4u << 20);

  HLOCAL data = nullptr;
  const uint32_t size = ZUD_GetHeadAnalyzedData(path.c_str(), &data, nullptr, 0, 0, nullptr);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(size, run.data.size());
  EXPECT_EQ(LocalSize(data), run.data.size());
  const uint8_t* bytes = static_cast<const uint8_t*>(LocalLock(data));
  EXPECT_TRUE(std::equal(run.data.begin(), run.data.end(), bytes));
  LocalUnlock(data);
  LocalFree(data);
}

TEST(AnalysisRun, NoMemoryToGrowTheBlockFailsTheRunAndHandsOutNothing) {
  const std::string path = testing::WriteTemp("many.aco", ManySwatches());
  for (int after : {1, 3}) {  // the first step of growth fails, or a later one
    HLOCAL data = reinterpret_cast<HLOCAL>(0x1234);
    platform::FailNextLocalAllocs(1, after);
    EXPECT_EQ(ZUD_GetHeadAnalyzedData(path.c_str(), &data, nullptr, 0, 0, nullptr), 0u) << after;
    platform::FailNextLocalAllocs(0);
    EXPECT_EQ(data, nullptr) << after;
    EXPECT_EQ(CurrentError().domain, ErrorDomain::Psd);
    EXPECT_EQ(CurrentError().code, 2u) << after;
  }
}

TEST(AnalysisRun, AFileThatIsNoDocumentYieldsItsNameAlone) {
  auto r = Analyze("sample.psd", B("GIF89a"));
  ASSERT_EQ(r.size, 12u);
  EXPECT_EQ(r.data, (std::vector<uint8_t>{0x0A, 0x50, 's', 'a', 'm', 'p', 'l', 'e', '.', 'p', 's', 'd'}));
  // After a successful run the last code is usually the stream's code 0.
  EXPECT_EQ(r.domain, ErrorDomain::Stream);
  EXPECT_EQ(r.code, 0u);
}

TEST(AnalysisRun, ANullReportPointerBuildsNoReportAndChangesNothingElse) {
  auto with = Analyze("sample.psd", B("GIF89a"), true);
  auto without = Analyze("sample.psd", B("GIF89a"), false);
  EXPECT_TRUE(with.hasReport);
  EXPECT_FALSE(without.hasReport);
  EXPECT_EQ(with.size, without.size);
  EXPECT_EQ(with.data, without.data);
}

// A side file that starts with "8BPS" is still read as its kind: the four
// bytes are a swatch or curves header, the first color of a color table, or
// the version of an actions file.
TEST(AnalysisRun, SideFilesAreChosenByExtensionBeforeTheSignature) {
  const std::string table = "8BPS" + std::string(764, '\0');
  const struct {
    const char* name;
    std::string bytes;
    const char* line;  // a line of the dump, or null when the run fails
    uint32_t code;
  } cases[] = {
      {"x.ACO", "8BPS", "F \"Count\" @2 +2 u16:20563", 0},
      {"swatch.aco", "8BPS", "F \"Version\" @0 +2 u16:14402", 0},
      {"t.act", table, "F \"Coror[0]\" @0 +3 \"(R,G,B)=( 56, 66, 80)\"", 0},
      {"c.acv", "8BPS", "F \"Count\" @2 +2 u16:20563", 0},
      {"c.crv", "8BPS", "F \"Count\" @2 +2 u16:20563", 0},
      {"d.ado", "8BPS", nullptr, 201},  // 20,563 inks
      {"a.atn", "8BPS", nullptr, 202},  // a version of the current layout, then nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Analyze(c.name, B(c.bytes));
    if (!c.line) {
      EXPECT_EQ(r.size, 0u);
      EXPECT_EQ(r.code, c.code);
      continue;
    }
    ASSERT_GT(r.size, 0u);
    EXPECT_NE(r.dump.find(std::string(c.line) + "\n"), std::string::npos) << r.dump.substr(0, 300);
    EXPECT_EQ(r.dump.find("File header section"), std::string::npos);
  }
}

TEST(AnalysisRun, ADocumentIsDispatchedBySignatureWhateverItsExtension) {
  ByteBuilder doc;
  doc.str("8BPS").u16(1).zeros(6).u16(3).u32(50).u32(100).u16(8).u16(3);  // the header alone
  for (const char* name : {"x.psd", "x.txt", "noextension"}) {
    auto r = Analyze(name, doc);
    EXPECT_EQ(r.size, 0u) << name;
    EXPECT_EQ(r.code, 13u) << name;  // the color mode data length cannot be read
  }
}

}  // namespace
}  // namespace zud
