// Labels with a number in them, as "Key[12]" or "Channel length Info[3]",
// formatted without the cost of a printf for each of thousands of items.
#pragma once
#include <cstddef>
#include <cstdint>

namespace zud {

// Writes prefix, `number` in decimal and suffix into `out`, cut to `size` - 1
// characters and terminated like snprintf; returns `out`.
const char* FormatNumberedLabel(char* out, size_t size, const char* prefix, int64_t number, const char* suffix);

template <size_t N>
const char* NumberedLabel(char (&out)[N], const char* prefix, int64_t number, const char* suffix = "]") {
  return FormatNumberedLabel(out, N, prefix, number, suffix);
}

}  // namespace zud
