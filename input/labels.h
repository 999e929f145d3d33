// Labels with a number in them, as "Key[12]" or "Channel length Info[3]",
// formatted without the cost of a printf for each of thousands of items.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "output/records.h"

namespace zud {

// Writes prefix, `number` in decimal and suffix into `out`, cut to `size` - 1
// characters and terminated like snprintf; returns `out`.
const char* FormatNumberedLabel(char* out, size_t size, const char* prefix, int64_t number, const char* suffix);

// Writes the decimal digits of `number` so that they end at `end`; returns where they start.
inline char* DecimalBefore(char* end, int64_t number) {
  uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
  do {
    *--end = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) *--end = '-';
  return end;
}

// Inline, so that the lengths of literal prefixes and suffixes are known
// where it is called; a label that does not fit is cut by FormatNumberedLabel.
template <size_t N>
Str NumberedLabel(char (&out)[N], const char* prefix, int64_t number, const char* suffix = "]") {
  const size_t prefixLength = prefix ? std::strlen(prefix) : 0;
  const size_t suffixLength = suffix ? std::strlen(suffix) : 0;
  char digits[24];
  const char* first = DecimalBefore(digits + sizeof digits, number);
  const size_t digitCount = static_cast<size_t>(digits + sizeof digits - first);
  if (prefixLength + digitCount + suffixLength >= N) return Str(FormatNumberedLabel(out, N, prefix, number, suffix));
  if (prefix) std::memcpy(out, prefix, prefixLength);
  std::memcpy(out + prefixLength, first, digitCount);
  if (suffix) std::memcpy(out + prefixLength + digitCount, suffix, suffixLength);
  out[prefixLength + digitCount + suffixLength] = '\0';
  return Str(out, prefixLength + digitCount + suffixLength);
}

// Writes a 16.16 fixed-point value as printf's "%f" shows it (six decimals,
// rounded to nearest, a tie to even; the value is exact in binary), between
// `prefix` and `suffix`; returns the text with its length. Its 31 bytes hold any value.
Str FixedPointText(char (&out)[32], const char* prefix, uint32_t fixed, const char* suffix);

}  // namespace zud
