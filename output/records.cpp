/*
 * Turns labels, numbers and byte runs into tagged records on a stream. A record or a whole item is
 * laid out in place between Reserve and Commit, which must be given the same length; when Reserve
 * returns null, the same bytes go through Write. An item's records keep the order label, offset,
 * size, value. A refused write gives -1, and records written before it stay in the stream.
 */
#include "output/records.h"

#include <cstring>

namespace zud {
namespace {

using detail::PayloadLength;

// One record: the tag word, then the payload (cut to 255 bytes). It is laid
// out in the stream's chunk when it fits there, and written through Write
// otherwise.
int Record(SFStream* s, uint8_t kind, uint32_t length, const void* payload) {
  // The tag has one byte for the length, so this cut must come before Reserve: a payload of 300
  // bytes becomes 255, and the record 257.
  length = PayloadLength(length);
  if (uint8_t* p = s->Reserve(length + 2)) {
    detail::Put(p, kind, length, payload);
    s->Commit(length + 2);
    return static_cast<int>(length) + 2;
  }
  // Length 4 and kind 0x0F make the tag word 0x0F04.
  if (s->Write16(length | (static_cast<uint32_t>(kind) << 8)) < 0) return -1;
  // An empty payload leaves the tag word alone, so a null payload is fine with length 0.
  if (length > 0 && s->Write(static_cast<int>(length), payload) < 0) return -1;
  return static_cast<int>(length) + 2;
}

// Cut while the length is still a size_t; narrowed to 32 bits first, a length of 0x100000005 would
// pass as 5.
int TextLike(SFStream* s, uint8_t kind, Str text) { return Record(s, kind, PayloadLength(text.length), text.text); }

int NumberItem64(SFStream* s, Str label, int level, uint64_t offset, uint64_t value, int width) {
  // Only the first `width` bytes are filled, and the size passed on keeps the emitter from reading
  // further.
  uint8_t bytes[8];
  detail::PutLE(bytes, value, width);
  return EmitItem64(s, label, level, static_cast<uint32_t>(offset), static_cast<uint32_t>(offset >> 32),
                    static_cast<uint32_t>(width), bytes, kUnsigned);
}

}  // namespace

int EmitFileName(SFStream* s, const char* name) { return EmitLabel(s, name, kRootLevel); }

int EmitLabel(SFStream* s, Str text, int level) {
  // The mask keeps the level inside the low nibble, so that it cannot change the kind: level 14
  // gives 0x5E.
  return TextLike(s, static_cast<uint8_t>(kLabelRecord + (level & 0x0F)), text);
}

int EmitLevelEnd(SFStream* s, int level) {
  return Record(s, static_cast<uint8_t>(kLevelEndRecord + (level & 0x0F)), 0, nullptr);
}

int EmitOffset(SFStream* s, uint32_t offset) {
  uint8_t b[4];
  detail::PutLE(b, offset, 4);
  return Record(s, kOffsetRecord, 4, b);
}

int EmitOffset64(SFStream* s, uint32_t low, uint32_t high) {
  uint8_t b[8];
  // Low half first, so the eight bytes read as one little-endian 64-bit number.
  detail::PutLE(b, low, 4);
  detail::PutLE(b + 4, high, 4);
  return Record(s, kOffset64Record, 8, b);
}

int EmitSize(SFStream* s, uint32_t size) {
  uint8_t b[4];
  detail::PutLE(b, size, 4);
  return Record(s, kSizeRecord, 4, b);
}

int EmitValue(SFStream* s, uint32_t count, const void* bytes, int format) {
  // A null value writes no record and counts as 0 bytes, not as a failure, so callers can add the
  // result. A non-null value with count 0 still writes an empty record.
  if (!bytes) return 0;
  return Record(s, ValueKindByte(format), count, bytes);
}

int EmitText(SFStream* s, Str text) { return TextLike(s, kTextRecord, text); }
int EmitNote(SFStream* s, Str text) { return TextLike(s, kNoteRecord, text); }

namespace {

// An item's records (label, offset of 32 or 64 bits, size, value) laid out in
// one piece: in the stream's chunk when they fit there, else in a buffer that
// reaches the stream in one write. Where that write would carry the stream's
// 32-bit count past its limit, the records are written one at a time, so the
// failure comes at the record it would reach with separate writes.
template <bool wide>
inline int Item(SFStream* s, Str label, int level, uint64_t offset, uint32_t size, const void* value,
                uint32_t valueCount, int format) {
  const uint8_t labelKind = static_cast<uint8_t>(kLabelRecord + (level & 0x0F));
  const uint32_t labelLength = PayloadLength(label.length);
  const uint32_t valueLength = PayloadLength(valueCount);
  // Must equal what layOut writes, since this many bytes are reserved and committed. A 6-byte
  // label with a 64-bit offset and a 2-byte value takes 2 + 6 + 10 + 6 + 2 + 2 = 28.
  const uint32_t total = 2 + labelLength + (wide ? 10 : 6) + 6 + (value ? 2 + valueLength : 0);
  // Shared by the chunk and the buffer, so both ways give the same bytes. With a 32-bit offset,
  // only the low four bytes of `offset` are written.
  auto layOut = [&](uint8_t* p) {
    p = detail::Put(p, labelKind, labelLength, label.text);
    p = wide ? detail::PutNumber(p, kOffset64Record, offset, 8) : detail::PutNumber(p, kOffsetRecord, offset, 4);
    p = detail::PutNumber(p, kSizeRecord, size, 4);
    if (value) detail::Put(p, ValueKindByte(format), valueLength, value);
  };
  if (uint8_t* p = s->Reserve(total)) {
    layOut(p);
    s->Commit(total);
    return static_cast<int>(total);
  }
  // Summed in 64 bits, since a 32-bit sum could wrap and pass the test.
  if (uint64_t{s->BytesWritten()} + total <= UINT32_MAX) {
    // Room for the largest item: label and value records of 257 bytes each, 10 for the offset and
    // 6 for the size, 530 in all.
    uint8_t bytes[2 * (2 + kMaxPayload) + 10 + 6];
    layOut(bytes);
    return s->Write(static_cast<int>(total), bytes) < 0 ? -1 : static_cast<int>(total);
  }
  int written = Record(s, labelKind, labelLength, label.text);
  if (written < 0) return -1;
  int n = wide ? EmitOffset64(s, static_cast<uint32_t>(offset), static_cast<uint32_t>(offset >> 32))
               : EmitOffset(s, static_cast<uint32_t>(offset));
  if (n < 0) return -1;
  written += n;
  if ((n = EmitSize(s, size)) < 0) return -1;
  written += n;
  // Adds 0 when there is no value, which matches the total above.
  if ((n = EmitValue(s, valueCount, value, format)) < 0) return -1;
  return written + n;
}

}  // namespace

int EmitItem(SFStream* s, Str label, int level, uint32_t offset, uint32_t size,
             const void* value, int format) {
  // The size also serves as the value's byte count. With a size of 300 the size record says 300,
  // while the value record holds the first 255 bytes.
  return Item<false>(s, label, level, offset, size, value, size, format);
}

int EmitItemValue(SFStream* s, Str label, int level, uint32_t offset, uint32_t size, const void* value,
                  uint32_t valueCount, int format) {
  return Item<false>(s, label, level, offset, size, value, valueCount, format);
}

int EmitItem64(SFStream* s, Str label, int level, uint32_t offsetLow, uint32_t offsetHigh,
               uint32_t size, const void* value, int format) {
  // Widened before the shift, as shifting a 32-bit number by 32 is undefined.
  return Item<true>(s, label, level, uint64_t{offsetHigh} << 32 | offsetLow, size, value, size, format);
}

int EmitItemU8(SFStream* s, Str l, int lv, uint32_t off, uint8_t v) {
  return EmitNumberItem<1>(s, l, lv, off, v, kUnsigned);
}
int EmitItemU16(SFStream* s, Str l, int lv, uint32_t off, uint16_t v) {
  return EmitNumberItem<2>(s, l, lv, off, v, kUnsigned);
}
int EmitItemI16(SFStream* s, Str l, int lv, uint32_t off, int16_t v) {
  // The bit pattern is kept and the format marks it as signed: -2 is written as FE FF.
  return EmitNumberItem<2>(s, l, lv, off, static_cast<uint16_t>(v), kSigned);
}
int EmitItemU32(SFStream* s, Str l, int lv, uint32_t off, uint32_t v) {
  return EmitNumberItem<4>(s, l, lv, off, v, kUnsigned);
}
int EmitItemI32(SFStream* s, Str l, int lv, uint32_t off, int32_t v) {
  return EmitNumberItem<4>(s, l, lv, off, static_cast<uint32_t>(v), kSigned);
}
int EmitItemDouble(SFStream* s, Str l, int lv, uint32_t off, double v) {
  uint64_t bits;
  // Copies the bit pattern; a conversion would turn 1.5 into 1.
  std::memcpy(&bits, &v, 8);
  return EmitNumberItem<8>(s, l, lv, off, bits, kDouble);
}
int EmitItemWord64(SFStream* s, Str l, int lv, uint32_t off, uint64_t v) {
  return EmitNumberItem<8>(s, l, lv, off, v, kBits64);
}
int EmitItem64U8(SFStream* s, Str l, int lv, uint64_t off, uint8_t v) {
  // Goes through EmitItem64, because EmitNumberItem takes a 32-bit offset and would lose the upper
  // half.
  return NumberItem64(s, l, lv, off, v, 1);
}
int EmitItem64U16(SFStream* s, Str l, int lv, uint64_t off, uint16_t v) {
  return NumberItem64(s, l, lv, off, v, 2);
}

}  // namespace zud
