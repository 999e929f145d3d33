// A four-character code (a block key, a signature, a descriptor type or key)
// as the big-endian number it is read as: "lrFX" is 0x6C724658.
#pragma once
#include <cstdint>

namespace zud {

constexpr uint32_t FourChars(const char (&k)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(k[0])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(k[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(k[2])) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(k[3]));
}

}  // namespace zud
