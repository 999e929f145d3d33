// Runs a structure that reads from its container's cursor, as the structures
// of the layer and mask section do, and turns its result into the bytes it
// took, for tests that compare sizes.
#pragma once
#include <cstdint>

#include "input/fields.h"
#include "input/psd_analyzer.h"

namespace zud {
namespace testing {

// The container's cursor shares `*count` and fails with `code` when a part
// does not fit; its node is at `level - 1`, so the structure's is at `level`.
// The result is what the structure took from the count, or -1 after a
// failure (the count is left as the failure left it).
template <typename Analyze>
int TakenFromContainer(PsdAnalyzer& a, int level, uint32_t* count, uint32_t code, Analyze analyze) {
  Fields container(a, level - 1, count, code, code);
  const uint32_t before = *count;
  if (!analyze(container)) return -1;
  return static_cast<int>(before - *count);
}

}  // namespace testing
}  // namespace zud
