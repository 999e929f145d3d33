// The analyzed data: a flat sequence of tagged records describing a tree of
// labelled nodes and fields. Each record is a tag word (payload length in the
// low byte, kind and level in the high byte) and its payload; numbers are
// little-endian. Every emitter returns the bytes written, or -1 when the
// stream refused a write.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "output/record_kinds.h"
#include "output/sf_stream.h"

namespace zud {

// A text and its length in bytes (none for null). Made from a literal where
// the call is compiled, its length is counted there, once, instead of at
// every record it goes into.
struct Str {
  Str(const char* t) : text(t), length(t ? std::strlen(t) : 0) {}  // implicit: every label is a Str
  Str(const char* t, size_t n) : text(t), length(n) {}
  explicit operator bool() const { return text != nullptr; }  // false for none, true for an empty text
  const char* text;
  size_t length;
};

inline uint8_t ValueKindByte(int format) {
  switch (format) {
    case kChars: return kValueFormat1;
    case kBits32: return kValueFormat2;
    case kSigned: return kValueFormat3;
    case kDouble: return kValueFormat4;
    case kBits64: return kValueFormat5;
    default: return kValueFormat0;
  }
}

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

namespace detail {
// Copies a run of at most a record's payload without a library call: fixed
// moves that overlap where the length is not a multiple of their width.
inline void CopyShort(uint8_t* dst, const void* source, size_t n) {
  const uint8_t* src = static_cast<const uint8_t*>(source);
  if (n >= 16) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16) std::memcpy(dst + i, src + i, 16);
    if (i < n) std::memcpy(dst + n - 16, src + n - 16, 16);
  } else if (n >= 8) {
    uint64_t a, b;
    std::memcpy(&a, src, 8);
    std::memcpy(&b, src + n - 8, 8);
    std::memcpy(dst, &a, 8);
    std::memcpy(dst + n - 8, &b, 8);
  } else if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, src, 4);
    std::memcpy(&b, src + n - 4, 4);
    std::memcpy(dst, &a, 4);
    std::memcpy(dst + n - 4, &b, 4);
  } else if (n > 0) {
    dst[0] = src[0];
    dst[n / 2] = src[n / 2];
    dst[n - 1] = src[n - 1];
  }
}

// A payload's length: what a record holds is cut to 255 bytes.
inline uint32_t PayloadLength(size_t length) {
  return length > kMaxPayload ? kMaxPayload : static_cast<uint32_t>(length);
}

// Lays out one record at `p` (its length already cut to a payload's) and
// returns the byte after it.
inline uint8_t* Put(uint8_t* p, uint8_t kind, uint32_t length, const void* payload) {
  p[0] = static_cast<uint8_t>(length);
  p[1] = kind;
  CopyShort(p + 2, payload, length);
  return p + 2 + length;
}

inline uint8_t* PutLE(uint8_t* out, uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
  return out + width;
}

// Lays out a record holding a number `width` bytes wide; returns the byte after it.
inline uint8_t* PutNumber(uint8_t* p, uint8_t kind, uint64_t value, int width) {
  p[0] = static_cast<uint8_t>(width);
  p[1] = kind;
  return PutLE(p + 2, value, width);
}
}  // namespace detail

// A field whose value is a number `width` bytes wide, written little-endian:
// laid out in the stream's chunk where it fits, through EmitItem elsewhere.
// Inline, so that a field reader's label length and width are known where it is laid out.
template <int width>
inline int EmitNumberItem(SFStream* s, Str label, int level, uint32_t offset, uint64_t value, int format) {
  const uint32_t labelLength = detail::PayloadLength(label.length);
  const uint32_t total = 2 + labelLength + 6 + 6 + 2 + width;
  uint8_t* p = s->Reserve(total);
  if (!p) {
    uint8_t bytes[8];
    detail::PutLE(bytes, value, width);
    return EmitItem(s, label, level, offset, width, bytes, format);
  }
  p = detail::Put(p, static_cast<uint8_t>(kLabelRecord + (level & 0x0F)), labelLength, label.text);
  p = detail::PutNumber(p, kOffsetRecord, offset, 4);
  p = detail::PutNumber(p, kSizeRecord, width, 4);
  detail::PutNumber(p, ValueKindByte(format), value, width);
  s->Commit(total);
  return static_cast<int>(total);
}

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
