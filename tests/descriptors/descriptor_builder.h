// Descriptor bytes for tests, and the runs of one value, one container or one
// guarded descriptor on them.
//
//   ByteBuilder d = FullDescriptor("null", 1);   // no name, class ID "null", one item
//   IdKey(d, "Scl ").str("long").i32(5);
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "psd/descriptors/descriptor_parser.h"
#include "psd/descriptors/type_codes.h"
#include "tests/support/harness.h"

namespace zud {
namespace testing {

// An ID string of characters: its length, then the characters.
inline ByteBuilder& IdText(ByteBuilder& b, const std::string& s) {
  return b.u32(static_cast<uint32_t>(s.size())).str(s);
}
// An ID string holding a four-character ID: length 0, then the four characters.
inline ByteBuilder& IdKey(ByteBuilder& b, const std::string& key) { return b.u32(0).str(key); }

// The header of a form 3 descriptor without a name: a zero name count, the
// class ID as a four-character ID string, and the item count.
inline ByteBuilder FullDescriptor(const std::string& classId, int32_t items) {
  ByteBuilder b;
  b.u32(0);
  IdKey(b, classId);
  b.i32(items);
  return b;
}

// The label of the guard's field in a dump line: label, offset, size, note.
inline std::string GuardLine(const std::string& label, uint32_t offset, uint32_t size) {
  return "F \"" + label + "\" @" + std::to_string(offset) + " +" + std::to_string(size) + " !\"" +
         kDescriptorSkippedNote + "\"";
}

// The dump line of a four-character field: the number and its characters.
inline std::string Key4(const std::string& label, uint32_t offset, const std::string& chars) {
  uint32_t v = 0;
  for (char c : chars) v = v << 8 | static_cast<uint8_t>(c);
  return "F \"" + label + "\" @" + std::to_string(offset) + " +4 u32:" + std::to_string(v) + " =\"" + chars + "\"";
}

constexpr uint32_t kTestCode = 151;

// Runs `analyzer` at offset 0 with a count of `count` bytes (all of the input
// when -1); `left` receives the count afterwards. The result is the bytes the
// analyzer took from the count when it succeeds, -1 when it fails.
using CountedAnalyzer = std::function<bool(PsdAnalyzer&, uint32_t*)>;
inline PartResult RunCounted(const ByteBuilder& b, const CountedAnalyzer& analyzer, int64_t count = -1,
                             uint32_t* left = nullptr) {
  const uint32_t given = count < 0 ? static_cast<uint32_t>(b.size()) : static_cast<uint32_t>(count);
  uint32_t n = given;
  PartResult r = AnalyzePart(b, [&](PsdAnalyzer& a) { return analyzer(a, &n) ? static_cast<int>(given - n) : -1; });
  if (left) *left = n;
  return r;
}

// A descriptor of `form` at `level` under a guard labelled "Descriptor" that
// covers `guarded` bytes (all of the input when -1), as a block parses one.
struct GuardedRun {
  PartResult part;
  GuardOutcome outcome = GuardOutcome::Failed;
  uint32_t left = 0;
};
inline GuardedRun RunGuarded(const ByteBuilder& b, int form, int level = 6, int64_t guarded = -1,
                             bool skipClassId = false) {
  GuardedRun g;
  g.left = guarded < 0 ? static_cast<uint32_t>(b.size()) : static_cast<uint32_t>(guarded);
  g.part = AnalyzePart(b, [&](PsdAnalyzer& a) {
    DescriptorMark mark;
    if (!SaveDescriptorMark(a, &mark, "Descriptor", g.left)) return -1;
    g.outcome = ParseUnderGuard(a, mark, level, &g.left, kTestCode, form, skipClassId);
    return g.outcome == GuardOutcome::Failed ? -1 : 0;
  });
  return g;
}

}  // namespace testing
}  // namespace zud
