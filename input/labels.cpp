#include "input/labels.h"

namespace zud {
namespace {

// Copies `text` up to its terminator or until `end`; returns where it stopped.
char* Put(char* at, char* end, const char* text) {
  if (text)
    while (at < end && *text) *at++ = *text++;
  return at;
}

}  // namespace

const char* FormatNumberedLabel(char* out, size_t size, const char* prefix, int64_t number, const char* suffix) {
  if (size == 0) return out;
  char digits[24];
  char* const last = digits + sizeof digits;
  const char* first = DecimalBefore(last, number);

  char* const end = out + size - 1;
  char* at = Put(out, end, prefix);
  while (at < end && first < last) *at++ = *first++;
  at = Put(at, end, suffix);
  *at = '\0';
  return out;
}

}  // namespace zud
