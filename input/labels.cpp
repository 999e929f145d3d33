/*
 * Builds short texts around a number in buffers the caller supplies, without allocating. The
 * digits are first written backwards into a local array, then prefix, digits and suffix are copied
 * in order and cut where the buffer ends.
 */
#include "input/labels.h"

namespace zud {
namespace {

// Copies `text` up to its terminator or until `end`; returns where it stopped.
char* Put(char* at, char* end, const char* text) {
  // A null text adds nothing. No terminator is written here; the callers hold back one byte for
  // it.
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

Str FixedPointText(char (&out)[32], const char* prefix, uint32_t fixed, const char* suffix) {
  // The fraction in millionths: fraction / 65536 * 10^6, rounded.
  const uint64_t scaled = uint64_t{fixed & 0xFFFF} * 1000000;
  uint64_t millionths = scaled >> 16;
  const uint64_t rest = scaled & 0xFFFF;
  // Ties go to the even neighbour: a fraction of 0x0200 is 7812.5 millionths and becomes 7812,
  // while 0x0600 is 23437.5 and becomes 23438.
  if (rest > 0x8000 || (rest == 0x8000 && (millionths & 1))) ++millionths;
  uint64_t whole = fixed >> 16;
  if (millionths == 1000000) {
    millionths = 0;
    ++whole;
  }
  char digits[24];
  char* const end = digits + sizeof digits;
  char* first = end - 6;
  // All six places are filled, so 7812 shows as 007812.
  for (int i = 5; i >= 0; --i) {
    first[i] = static_cast<char>('0' + millionths % 10);
    millionths /= 10;
  }
  *--first = '.';
  first = DecimalBefore(first, static_cast<int64_t>(whole));
  char* const last = out + sizeof out - 1;
  char* at = Put(out, last, prefix);
  while (at < last && first < end) *at++ = *first++;
  at = Put(at, last, suffix);
  *at = '\0';
  return Str(out, static_cast<size_t>(at - out));
}

}  // namespace zud
