// The analyzed data: a flat sequence of tagged records describing a tree of
// labelled nodes and fields. Each record is a tag word (payload length in the
// low byte, kind and level in the high byte) and its payload; numbers are
// little-endian. Every emitter returns the bytes written, or -1 when the
// stream refused a write.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "output/sf_stream.h"

namespace zud {

// A text and its length in bytes (none for null). Made from a literal where
// the call is compiled, its length is counted there, once, instead of at
// every record it goes into.
struct Str {
  Str(const char* t) : text(t), length(t ? std::strlen(t) : 0) {}  // implicit: every label is a Str
  Str(const char* t, size_t n) : text(t), length(n) {}
  const char* text;
  size_t length;
};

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

uint8_t ValueKindByte(int format);

int EmitFileName(SFStream* s, const char* name);
int EmitLabel(SFStream* s, Str text, int level);
int EmitLevelEnd(SFStream* s, int level);
int EmitOffset(SFStream* s, uint32_t offset);
int EmitOffset64(SFStream* s, uint32_t low, uint32_t high);
int EmitSize(SFStream* s, uint32_t size);
int EmitValue(SFStream* s, uint32_t count, const void* bytes, int format);
int EmitText(SFStream* s, Str text);
int EmitNote(SFStream* s, Str text);

int EmitItem(SFStream* s, Str label, int level, uint32_t offset, uint32_t size,
             const void* value, int format);
// An item whose value holds `valueCount` bytes rather than its size's.
int EmitItemValue(SFStream* s, Str label, int level, uint32_t offset, uint32_t size, const void* value,
                  uint32_t valueCount, int format);
int EmitItem64(SFStream* s, Str label, int level, uint32_t offsetLow, uint32_t offsetHigh,
               uint32_t size, const void* value, int format);

int EmitItemU8(SFStream* s, Str label, int level, uint32_t offset, uint8_t value);
int EmitItemU16(SFStream* s, Str label, int level, uint32_t offset, uint16_t value);
int EmitItemI16(SFStream* s, Str label, int level, uint32_t offset, int16_t value);
int EmitItemU32(SFStream* s, Str label, int level, uint32_t offset, uint32_t value);
int EmitItemI32(SFStream* s, Str label, int level, uint32_t offset, int32_t value);
int EmitItemDouble(SFStream* s, Str label, int level, uint32_t offset, double value);
int EmitItemWord64(SFStream* s, Str label, int level, uint32_t offset, uint64_t value);
int EmitItem64U8(SFStream* s, Str label, int level, uint64_t offset, uint8_t value);
int EmitItem64U16(SFStream* s, Str label, int level, uint64_t offset, uint16_t value);

}  // namespace zud
