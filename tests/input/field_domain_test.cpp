// The field reader in the domains of the two kinds of format: documents
// (32-bit offsets, document codes, code 3 for a read error) and embedded
// JPEG streams (64-bit offsets, JPEG codes, code 5 for a read error).
#include <gtest/gtest.h>

#include <string>

#include "input/fields.h"
#include "jpeg/segment_fields.h"
#include "output/sf_stream.h"
#include "tests/support/harness.h"
#include "tests/support/memory_file.h"

namespace zud {
namespace {

using testing::AnalyzePart;
using testing::ByteBuilder;
using testing::Lines;
using testing::MemoryFile;

constexpr uint32_t kFit = 90;
constexpr uint32_t kShort = 91;

struct Domain {
  const char* what;
  const FieldDomain& domain;
  ErrorDomain errors;
  const char* at;  // how the dump marks an offset of the domain's width
};

const Domain kDomains[] = {
    {"documents", kDocumentDomain, ErrorDomain::Psd, "@"},
    {"JPEG", kJpegDomain, ErrorDomain::Jpeg, "@@"},
};

// Every field shows its offset in the domain's width but for item32; a field
// that does not fit in the count sets the fit code in the domain.
TEST(FieldDomain, OffsetsAndFitOfTheDomain) {
  const ByteBuilder input = ByteBuilder().u8(1).u16(0x0203).u32(9).fill(3, 0x44).u8(5).u8(6);
  for (const Domain& d : kDomains) {
    SCOPED_TRACE(d.what);
    uint32_t left = 0;
    auto r = AnalyzePart(input, [&](PsdAnalyzer& a) {
      a.domain = d.domain;
      Fields f(a, 2, 11u, kFit, kShort);
      f.u8("A");
      f.u16("B");
      f.length("L", 4);
      f.run("C", 3);
      f.item("D", f.lastOffset64(), 4);
      f.item32("E", 3, 3);
      f.run("Empty", 0);
      f.u16("F");  // one byte is left
      left = f.remaining();
      return f ? 1 : -1;
    });
    const std::string at = d.at;
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.domain, d.errors);
    EXPECT_EQ(r.code, kFit);
    EXPECT_EQ(left, 1u);
    EXPECT_EQ(r.position, 10);
    EXPECT_EQ(r.dump, Lines({"F \"A\" " + at + "0 +1 u8:1", "F \"B\" " + at + "1 +2 u16:515",
                             "F \"L\" " + at + "3 +4 u32:9", "F \"C\" " + at + "7 +3", "F \"D\" " + at + "3 +4",
                             "F \"E\" @3 +3", "F \"Empty\" " + at + "10 +0"}));
  }
}

// A cursor without a count reads up to the end of the file, where it sets the
// short-read code in its domain; a failed seek is code 5 in either.
TEST(FieldDomain, EndOfFileAndSeekFailure) {
  for (const Domain& d : kDomains) {
    SCOPED_TRACE(d.what);
    auto r = AnalyzePart(ByteBuilder().u8(7).u8(8), [&](PsdAnalyzer& a) {
      a.domain = d.domain;
      Fields f(a, 1, nullptr, kShort, kShort);
      f.u8("A");
      f.u16("B");
      return f ? 1 : -1;
    });
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.domain, d.errors);
    EXPECT_EQ(r.code, kShort);
    EXPECT_EQ(r.dump, Lines({"F \"A\" " + std::string(d.at) + "0 +1 u8:7"}));

    r = AnalyzePart(ByteBuilder().u8(7).u8(8), [&](PsdAnalyzer& a) {
      a.domain = d.domain;
      Fields f(a, 1, nullptr, kShort, kShort);
      f.u8("A");
      a.file->SeekTo(INT64_MAX - 2);
      f.run("Far", 3);  // shown, then the move past it fails
      return f ? 1 : -1;
    });
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.domain, d.errors);
    EXPECT_EQ(r.code, 5u);
  }
}

// A read error is the domain's code. In a run of bytes that the file gave in
// part before the error, documents take the bytes that came for a run cut
// short, JPEG streams still report the read error.
TEST(FieldDomain, ReadErrors) {
  MemoryFile memory;
  if (!memory.Usable()) GTEST_SKIP() << "/proc/self/mem does not end in a read error here";
  struct Case {
    const char* what;
    int before;  // bytes that arrive before the error
    int width;   // 1 and 2: a number; 4: a run of bytes
    uint32_t document;
    uint32_t jpeg;
  } cases[] = {
      {"a byte at the error", 0, 1, 3, 5},
      {"a number whose second byte fails", 1, 2, 3, 5},
      {"a run at the error", 0, 4, 3, 5},
      {"a run whose third byte fails", 2, 4, kShort, 5},
  };
  for (const Case& c : cases) {
    for (const Domain& d : kDomains) {
      SCOPED_TRACE(std::string(c.what) + ", " + d.what);
      InputFile file;
      ASSERT_TRUE(memory.OpenAt(file, c.before));
      SFStream stream;
      PsdAnalyzer a;
      a.stream = &stream;
      a.file = &file;
      a.domain = d.domain;
      FillFileReader();
      SetPsdError(0);
      Fields f(a, 1, nullptr, kShort, kShort);
      uint8_t bytes[4];
      if (c.width == 1) f.u8("A");
      else if (c.width == 2) f.u16("A");
      else f.readBytes(bytes, 4);
      EXPECT_FALSE(f);
      EXPECT_EQ(CurrentError().domain, d.errors);
      EXPECT_EQ(CurrentError().code, d.errors == ErrorDomain::Jpeg ? c.jpeg : c.document);
      EXPECT_EQ(stream.BytesWritten(), 0u);
    }
  }
}

}  // namespace
}  // namespace zud
