// The four-character keys of additional layer information and their display
// names. The table mixes block keys, effect signatures, blend mode keys and
// descriptor type keys; all are looked up the same way.
#pragma once
#include <cstddef>
#include <cstdint>

namespace zud {

// A four-character key as the big-endian number it is read as: "lrFX" is 0x6C724658.
constexpr uint32_t LayerKey(const char (&k)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(k[0])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(k[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(k[2])) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(k[3]));
}

constexpr uint32_t kSignature8BIM = LayerKey("8BIM");

struct LayerKeyEntry {
  uint32_t key;
  const char* name;
};

extern const LayerKeyEntry LayerKeyTable[];
extern const size_t kLayerKeyCount;

// The name of a key that is not in the table.
constexpr const char* kUnknownKeyName = "Unkown key";
// Room for the longest name and its terminating zero.
constexpr size_t kLayerKeyNameSize = 57;

// The display name of `key`, "Unkown key" when the table does not hold it.
// Keys compare case-sensitively as whole 32-bit values.
const char* LayerKeyName(uint32_t key);

// Copies the name of `key` with its terminating zero into `buffer` (at least
// kLayerKeyNameSize bytes) and returns the name's length; 0 without a buffer.
size_t LookupLayerKey(uint32_t key, char* buffer);

}  // namespace zud
