// The four-character keys of additional layer information and their display
// names. The table mixes block keys, effect signatures, blend mode keys and
// descriptor type keys; all are looked up the same way.
//
// Names and labels here and in every analyzer are the analyzed data's wire
// format, spelt as hosts have always received them, misspellings included
// ("Unkown data", "infomation", "Grobal", "shawdow", "Trasparency"): a host
// matches them byte for byte, so they stay as they are.
#pragma once
#include <cstddef>
#include <cstdint>

#include "input/four_chars.h"

namespace zud {

constexpr uint32_t kSignature8BIM = FourChars("8BIM");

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
