#include "input/labels.h"

#include <cstring>

namespace zud {
namespace {

// Appends as much of `text` (`length` bytes) as fits before the terminator.
void Put(char* out, size_t size, size_t& at, const char* text, size_t length) {
  const size_t room = size - 1 - at;
  if (length > room) length = room;
  std::memcpy(out + at, text, length);
  at += length;
}

}  // namespace

const char* FormatNumberedLabel(char* out, size_t size, const char* prefix, int64_t number, const char* suffix) {
  if (size == 0) return out;
  char digits[24];
  size_t n = sizeof digits;
  uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
  do {
    digits[--n] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) digits[--n] = '-';

  size_t at = 0;
  if (prefix) Put(out, size, at, prefix, std::strlen(prefix));
  Put(out, size, at, digits + n, sizeof digits - n);
  if (suffix) Put(out, size, at, suffix, std::strlen(suffix));
  out[at] = '\0';
  return out;
}

}  // namespace zud
