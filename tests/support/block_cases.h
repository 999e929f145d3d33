// The one runner of block-case tables: a structure's bytes walked by the
// walker that holds such structures, its result, its code and its records
// compared with the case's.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/byte_builder.h"
#include "tests/support/harness.h"

namespace zud {
namespace testing {

// The records a case expects, written as one text or as its lines.
struct ExpectedDump {
  std::string text;
  ExpectedDump(std::string t) : text(std::move(t)) {}
  ExpectedDump(const char* t) : text(t) {}
  ExpectedDump(const std::vector<std::string>& lines) : text(Lines(lines)) {}
};

struct BlockCase {
  const char* what;
  ByteBuilder bytes;
  int result;  // what the walker returns: bytes it consumed, 1, or -1 / 0 after a failure
  uint32_t code;
  ExpectedDump dump;
};

// What the walker did with a case: its run and the count it left of what it was given.
struct CaseWalk {
  PartResult part;
  uint32_t remaining = 0;
};

// Runs each case through `walk` (bytes -> CaseWalk). A case that succeeds
// (`result` above 0) must leave the file at the end of its bytes and nothing
// of its count.
template <typename Walk>
void RunBlockCases(const BlockCase* cases, size_t count, Walk walk) {
  for (size_t i = 0; i < count; ++i) {
    const BlockCase& c = cases[i];
    const CaseWalk w = walk(c.bytes);
    EXPECT_EQ(w.part.result, c.result) << c.what;
    EXPECT_EQ(w.part.code, c.code) << c.what;
    EXPECT_EQ(w.part.dump, c.dump.text) << c.what;
    if (c.result > 0) {
      EXPECT_EQ(w.remaining, 0u) << c.what;
      EXPECT_EQ(w.part.position, static_cast<int64_t>(c.bytes.size())) << c.what;
    }
  }
}
template <typename Walk>
void RunBlockCases(const std::vector<BlockCase>& cases, Walk walk) {
  RunBlockCases(cases.data(), cases.size(), walk);
}
template <size_t N, typename Walk>
void RunBlockCases(const BlockCase (&cases)[N], Walk walk) {
  RunBlockCases(cases, N, walk);
}

}  // namespace testing
}  // namespace zud
