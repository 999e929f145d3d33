#include "output/records.h"

#include <cstring>

namespace zud {
namespace {

// One record: the tag word, then the payload (cut to 255 bytes).
int Record(SFStream* s, uint8_t kind, uint32_t length, const void* payload) {
  if (length > kMaxPayload) length = kMaxPayload;
  if (s->Write16(length | (static_cast<uint32_t>(kind) << 8)) < 0) return -1;
  if (length > 0 && s->Write(static_cast<int>(length), payload) < 0) return -1;
  return static_cast<int>(length) + 2;
}

int TextLike(SFStream* s, uint8_t kind, const char* text) {
  return Record(s, kind, static_cast<uint32_t>(text ? std::strlen(text) : 0), text);
}

void PutLE(uint8_t* out, uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// A field whose value is a number of the given width, written little-endian.
int NumberItem(SFStream* s, const char* label, int level, uint32_t offset, uint64_t value, int width,
               int format) {
  uint8_t bytes[8];
  PutLE(bytes, value, width);
  return EmitItem(s, label, level, offset, static_cast<uint32_t>(width), bytes, format);
}

int NumberItem64(SFStream* s, const char* label, int level, uint64_t offset, uint64_t value, int width) {
  uint8_t bytes[8];
  PutLE(bytes, value, width);
  return EmitItem64(s, label, level, static_cast<uint32_t>(offset), static_cast<uint32_t>(offset >> 32),
                    static_cast<uint32_t>(width), bytes, kUnsigned);
}

}  // namespace

uint8_t ValueKindByte(int format) {
  switch (format) {
    case kChars: return kValueFormat1;
    case kBits32: return kValueFormat2;
    case kSigned: return kValueFormat3;
    case kDouble: return kValueFormat4;
    case kBits64: return kValueFormat5;
    default: return kValueFormat0;
  }
}

int EmitFileName(SFStream* s, const char* name) { return EmitLabel(s, name, kRootLevel); }

int EmitLabel(SFStream* s, const char* text, int level) {
  return TextLike(s, static_cast<uint8_t>(kLabelRecord + (level & 0x0F)), text);
}

int EmitLevelEnd(SFStream* s, int level) {
  return Record(s, static_cast<uint8_t>(kLevelEndRecord + (level & 0x0F)), 0, nullptr);
}

int EmitOffset(SFStream* s, uint32_t offset) {
  uint8_t b[4];
  PutLE(b, offset, 4);
  return Record(s, kOffsetRecord, 4, b);
}

int EmitOffset64(SFStream* s, uint32_t low, uint32_t high) {
  uint8_t b[8];
  PutLE(b, low, 4);
  PutLE(b + 4, high, 4);
  return Record(s, kOffset64Record, 8, b);
}

int EmitSize(SFStream* s, uint32_t size) {
  uint8_t b[4];
  PutLE(b, size, 4);
  return Record(s, kSizeRecord, 4, b);
}

int EmitValue(SFStream* s, uint32_t count, const void* bytes, int format) {
  if (!bytes) return 0;
  return Record(s, ValueKindByte(format), count, bytes);
}

int EmitText(SFStream* s, const char* text) { return TextLike(s, kTextRecord, text); }
int EmitNote(SFStream* s, const char* text) { return TextLike(s, kNoteRecord, text); }

int EmitItem(SFStream* s, const char* label, int level, uint32_t offset, uint32_t size,
             const void* value, int format) {
  int total = EmitLabel(s, label, level);
  if (total < 0) return -1;
  int n = EmitOffset(s, offset);
  if (n < 0) return -1;
  total += n;
  if ((n = EmitSize(s, size)) < 0) return -1;
  total += n;
  if ((n = EmitValue(s, size, value, format)) < 0) return -1;
  return total + n;
}

int EmitItem64(SFStream* s, const char* label, int level, uint32_t offsetLow, uint32_t offsetHigh,
               uint32_t size, const void* value, int format) {
  int total = EmitLabel(s, label, level);
  if (total < 0) return -1;
  int n = EmitOffset64(s, offsetLow, offsetHigh);
  if (n < 0) return -1;
  total += n;
  if ((n = EmitSize(s, size)) < 0) return -1;
  total += n;
  if ((n = EmitValue(s, size, value, format)) < 0) return -1;
  return total + n;
}

int EmitItemU8(SFStream* s, const char* l, int lv, uint32_t off, uint8_t v) {
  return NumberItem(s, l, lv, off, v, 1, kUnsigned);
}
int EmitItemU16(SFStream* s, const char* l, int lv, uint32_t off, uint16_t v) {
  return NumberItem(s, l, lv, off, v, 2, kUnsigned);
}
int EmitItemI16(SFStream* s, const char* l, int lv, uint32_t off, int16_t v) {
  return NumberItem(s, l, lv, off, static_cast<uint16_t>(v), 2, kSigned);
}
int EmitItemU32(SFStream* s, const char* l, int lv, uint32_t off, uint32_t v) {
  return NumberItem(s, l, lv, off, v, 4, kUnsigned);
}
int EmitItemI32(SFStream* s, const char* l, int lv, uint32_t off, int32_t v) {
  return NumberItem(s, l, lv, off, static_cast<uint32_t>(v), 4, kSigned);
}
int EmitItemDouble(SFStream* s, const char* l, int lv, uint32_t off, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  return NumberItem(s, l, lv, off, bits, 8, kDouble);
}
int EmitItemWord64(SFStream* s, const char* l, int lv, uint32_t off, uint64_t v) {
  return NumberItem(s, l, lv, off, v, 8, kBits64);
}
int EmitItem64U8(SFStream* s, const char* l, int lv, uint64_t off, uint8_t v) {
  return NumberItem64(s, l, lv, off, v, 1);
}
int EmitItem64U16(SFStream* s, const char* l, int lv, uint64_t off, uint16_t v) {
  return NumberItem64(s, l, lv, off, v, 2);
}

}  // namespace zud
