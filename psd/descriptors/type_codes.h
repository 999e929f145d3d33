// Four-character codes of descriptors: type codes, keys and class IDs, read
// as big-endian 32-bit numbers.
#pragma once
#include <cstdint>

#include "input/four_chars.h"

namespace zud {

// The three layouts of a descriptor. Several values are laid out differently
// in each, so every container hands its form down to what it holds.
enum DescriptorForm : int {
  kFlaggedForm = 1,  // actions below version 12: items with a flag word, no header
  kCompactForm = 2,  // actions 12 to 15: four-character class IDs and keys
  kFullForm = 3,     // layer blocks and actions from 16 on: names, ID strings
};

// A container at this level or deeper is refused with code 7; so is a value below it.
constexpr int kDeepestContainer = 12;
constexpr int kDeepestValue = 13;

}  // namespace zud
