// The kinds of record in the analyzed data and the value formats, shared by
// the emitters and by everything that reads the records back. A tag word is
// the payload length in its low byte and the kind in its high byte; label and
// level-end kinds carry the tree level in their low nibble.
#pragma once
#include <cstdint>

namespace zud {

enum RecordKind : uint8_t {
  kOffsetRecord = 0x0F,
  kSizeRecord = 0x1F,
  kValueFormat0 = 0x2F,
  kValueFormat1 = 0x3F,
  kValueFormat2 = 0x4F,
  kLabelRecord = 0x50,  // + level
  kTextRecord = 0x6F,
  kNoteRecord = 0x7F,
  kValueFormat3 = 0x8F,
  kValueFormat4 = 0x9F,
  kValueFormat5 = 0xAF,
  kOffset64Record = 0xBF,
  kLevelEndRecord = 0xE0,  // + level
};

// Value formats: how the host shows a value's bytes.
enum ValueFormat : int {
  kUnsigned = 0,   // unsigned integer of 1, 2 or 4 bytes
  kChars = 1,      // character string
  kBits32 = 2,     // 32-bit pattern (signatures, keys, fixed-point numbers)
  kSigned = 3,     // signed integer of 2 or 4 bytes
  kDouble = 4,     // IEEE 754 double
  kBits64 = 5,     // 64-bit pattern
};

constexpr int kRootLevel = 0;
constexpr int kFieldLevel = 14;
constexpr int kMaxPayload = 255;

constexpr uint8_t kLabelKinds = kLabelRecord >> 4;        // high nibble of a label's kind byte
constexpr uint8_t kLevelEndKinds = kLevelEndRecord >> 4;  // high nibble of a level end's kind byte

}  // namespace zud
