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

namespace {

// An item's records laid out in memory, to reach the stream in one write:
// the label, the offset (32 or 64 bits), the size and the value.
class ItemBytes {
 public:
  void record(uint8_t kind, uint32_t length, const void* payload) {
    if (length > kMaxPayload) length = kMaxPayload;
    bytes_[n_++] = static_cast<uint8_t>(length);
    bytes_[n_++] = kind;
    if (length > 0) std::memcpy(bytes_ + n_, payload, length);
    n_ += length;
  }
  void label(const char* text, int level) {
    record(static_cast<uint8_t>(kLabelRecord + (level & 0x0F)), static_cast<uint32_t>(text ? std::strlen(text) : 0),
           text);
  }
  void number(uint8_t kind, uint64_t value, int width) {
    uint8_t b[8];
    PutLE(b, value, width);
    record(kind, static_cast<uint32_t>(width), b);
  }
  void value(uint32_t size, const void* bytes, int format) {
    if (bytes) record(ValueKindByte(format), size, bytes);
  }
  int writeTo(SFStream* s) const { return s->Write(static_cast<int>(n_), bytes_) < 0 ? -1 : static_cast<int>(n_); }
  // One write covers what separate writes would, except where the stream's
  // 32-bit count would be passed: there they fail one record at a time.
  bool fitsOneWrite(const SFStream* s) const { return uint64_t{s->BytesWritten()} + n_ <= UINT32_MAX; }

 private:
  uint8_t bytes_[2 * (2 + kMaxPayload) + 6 + 10];
  size_t n_ = 0;
};

}  // namespace

int EmitItem(SFStream* s, const char* label, int level, uint32_t offset, uint32_t size,
             const void* value, int format) {
  ItemBytes item;
  item.label(label, level);
  item.number(kOffsetRecord, offset, 4);
  item.number(kSizeRecord, size, 4);
  item.value(size, value, format);
  if (item.fitsOneWrite(s)) return item.writeTo(s);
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
  ItemBytes item;
  item.label(label, level);
  item.number(kOffset64Record, uint64_t{offsetHigh} << 32 | offsetLow, 8);
  item.number(kSizeRecord, size, 4);
  item.value(size, value, format);
  if (item.fitsOneWrite(s)) return item.writeTo(s);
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
