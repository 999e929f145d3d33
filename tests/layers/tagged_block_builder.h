// Tagged layer blocks for tests, and the two walkers run on them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "psd/layers/block_header.h"
#include "psd/layers/tagged_blocks.h"
#include "tests/support/layer_fixtures.h"
#include "tests/support/block_cases.h"
#include "tests/support/harness.h"

namespace zud {
namespace testing {

inline std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The bytes of `b` without its last `n`.
inline ByteBuilder WithoutLast(const ByteBuilder& b, size_t n) {
  return ByteBuilder().raw(std::vector<uint8_t>(b.bytes().begin(), b.bytes().end() - static_cast<long>(n)));
}

// "8BIM", the key, `length` and the data (the length need not match the data).
inline ByteBuilder BlockWithLength(const std::string& key, uint32_t length, const ByteBuilder& data) {
  ByteBuilder b;
  b.str("8BIM").str(key).u32(length).append(data);
  return b;
}

// The lines of a block's node and its three header fields (the signature
// stands at `at`), followed by `fields`.
inline std::vector<std::string> HeaderLines(int level, const std::string& name, uint32_t at,
                                            const std::string& key, uint32_t length,
                                            const std::vector<std::string>& fields = {}) {
  char line[160];
  std::vector<std::string> out;
  std::snprintf(line, sizeof line, "N%d \"%s\" @%u +%u", level, name.c_str(), at, length + 12);
  out.push_back(line);
  out.push_back("F \"Signature\" @" + std::to_string(at) + " +4 x32:0x3842494D =\"8BIM\"");
  const uint32_t k = static_cast<uint32_t>(static_cast<uint8_t>(key[0])) << 24 |
                     static_cast<uint32_t>(static_cast<uint8_t>(key[1])) << 16 |
                     static_cast<uint32_t>(static_cast<uint8_t>(key[2])) << 8 | static_cast<uint8_t>(key[3]);
  std::snprintf(line, sizeof line, "F \"Key\" @%u +4 x32:0x%08X =\"%s\"", at + 4, k, key.c_str());
  out.push_back(line);
  std::snprintf(line, sizeof line, "F \"Length\" @%u +4 u32:%u", at + 8, length);
  out.push_back(line);
  return Concat(out, fields);
}

// The lines of items laid back to back from a file offset, for the expected
// dump of a block's data:
//
//   FieldRun r(12);
//   r.field("Version", 2, "u16:0").node(6, "Face[1]", 10).label(6, "Style information").end(6);
//
// A field advances the offset by its size; nodes, labels and level ends do not.
class FieldRun {
 public:
  explicit FieldRun(uint32_t at) : at_(at) {}
  FieldRun& field(const std::string& label, uint32_t size, const std::string& value = "") {
    lines_.push_back("F \"" + label + "\" @" + std::to_string(at_) + " +" + std::to_string(size) +
                     (value.empty() ? "" : " " + value));
    at_ += size;
    return *this;
  }
  FieldRun& node(int level, const std::string& label, uint32_t size) {
    lines_.push_back("N" + std::to_string(level) + " \"" + label + "\" @" + std::to_string(at_) + " +" +
                     std::to_string(size));
    return *this;
  }
  FieldRun& label(int level, const std::string& label) {
    lines_.push_back("N" + std::to_string(level) + " \"" + label + "\"");
    return *this;
  }
  FieldRun& end(int level) {
    lines_.push_back("E" + std::to_string(level));
    return *this;
  }
  FieldRun& skip(uint32_t size) {
    at_ += size;
    return *this;
  }
  uint32_t at() const { return at_; }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  uint32_t at_;
  std::vector<std::string> lines_;
};

// The value of a field read as a four-character key, shown as a number (format 0) or a bit pattern (format 2).
inline std::string KeyValue(const std::string& key, bool bits) {
  const uint32_t k = static_cast<uint32_t>(static_cast<uint8_t>(key[0])) << 24 |
                     static_cast<uint32_t>(static_cast<uint8_t>(key[1])) << 16 |
                     static_cast<uint32_t>(static_cast<uint8_t>(key[2])) << 8 | static_cast<uint8_t>(key[3]);
  char text[64];
  if (bits) std::snprintf(text, sizeof text, "x32:0x%08X =\"%s\"", k, key.c_str());
  else std::snprintf(text, sizeof text, "u32:%u =\"%s\"", k, key.c_str());
  return text;
}

constexpr uint32_t kRecordCode = 122;  // what a layer record passes for its extra data
constexpr int kRecordBlockLevel = 5;   // blocks of a record, as the section places them
constexpr int kSectionBlockLevel = 2;  // blocks after the global layer mask info

struct Walk {
  PartResult part;
  uint32_t remaining = 0;  // the record's count afterwards
};

// The walker of a layer record's extra data over `count` bytes at the start of the file.
inline Walk WalkRecord(const ByteBuilder& b, uint32_t count, int level = kRecordBlockLevel) {
  Walk w;
  w.remaining = count;
  w.part = AnalyzePart(b, [&](PsdAnalyzer& a) {
    return TakenBy(a, level - 1, &w.remaining, kRecordCode, AnalyzeRecordLayerBlocks);
  });
  return w;
}
inline Walk WalkRecord(const ByteBuilder& b) { return WalkRecord(b, static_cast<uint32_t>(b.size())); }

// The walker after the global layer mask info over `count` bytes.
inline PartResult WalkSection(const ByteBuilder& b, uint32_t count, int level = kSectionBlockLevel) {
  return AnalyzePart(b, [&](PsdAnalyzer& a) {
    uint32_t rest = count;
    return TakenBy(a, level - 1, &rest, kErrSectionBlocks, AnalyzeSectionLayerBlocks);
  });
}
inline PartResult WalkSection(const ByteBuilder& b) { return WalkSection(b, static_cast<uint32_t>(b.size())); }

// A block of a case table walked at the start of a layer record's extra data.
inline CaseWalk WalkRecordCase(const ByteBuilder& block) {
  const Walk w = WalkRecord(block);
  return {w.part, w.remaining};
}

// Runs block cases at the start of a layer record's extra data, at level 5.
template <typename Cases>
void RunBlockCases(const Cases& cases) {
  RunBlockCases(cases, WalkRecordCase);
}

}  // namespace testing
}  // namespace zud
