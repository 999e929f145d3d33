/*
 * Reads JPEG segment fields through the analyzer's reader and emits them as records at the field
 * level. One flag, ok_, steers it: the first failed read or move sets a JPEG code and clears the
 * flag, and later calls then emit nothing and leave the file position alone. A refused emit clears
 * the flag too, but sets no JPEG code here. Reads note their start in lastOffset_, which parts()
 * uses afterwards, so a byte shown in pieces needs read(), parts() and then textValue(), in that
 * order.
 */
#include "jpeg/jpeg_fields.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "errors/last_error.h"
#include "jpeg/jpeg_codes.h"
#include "output/records.h"

namespace zud {

namespace {

// The offset 0x100000010 splits into low 0x10 and high 1.
uint32_t Low(uint64_t offset) { return static_cast<uint32_t>(offset); }
uint32_t High(uint64_t offset) { return static_cast<uint32_t>(offset >> 32); }

}  // namespace

bool JpegFields::fail(uint32_t code) {
  // Guarded so that a later failure cannot replace the code of the first one.
  if (ok_) SetJpegError(code);
  ok_ = false;
  return false;
}

bool JpegFields::readFailed(int result) {
  if (ok_) SetJpegReadError(result);
  ok_ = false;
  return false;
}

bool JpegFields::read(uint8_t& v) {
  if (!ok_) return false;
  // Taken before the read, which moves the position on.
  lastOffset_ = static_cast<uint64_t>(position());
  const int n = jpeg_.reader().ReadU8(&v);
  return n == 1 ? true : readFailed(n);
}

bool JpegFields::readBytes(void* buffer, uint32_t count) {
  if (!ok_) return false;
  lastOffset_ = static_cast<uint64_t>(position());
  const int n = jpeg_.reader().Read(count, buffer);
  return n == static_cast<int>(count) ? true : readFailed(n);
}

uint8_t JpegFields::u8(const char* label) {
  uint8_t v = 0;
  if (read(v)) check(EmitItem64U8(jpeg_.stream(), label, kFieldLevel, lastOffset_, v) >= 0);
  // A field holding 0 and a failure both give 0, so only the flag tells them apart.
  return ok_ ? v : 0;
}

uint16_t JpegFields::u16(const char* label) {
  if (!ok_) return 0;
  lastOffset_ = static_cast<uint64_t>(position());
  uint16_t v = 0;
  const int n = jpeg_.reader().ReadU16(&v);
  if (n != 2) {
    readFailed(n);
    return 0;
  }
  check(EmitItem64U16(jpeg_.stream(), label, kFieldLevel, lastOffset_, v) >= 0);
  return ok_ ? v : 0;
}

bool JpegFields::parts(const char* label) {
  if (!ok_) return false;
  SFStream* s = jpeg_.stream();
  return check(EmitLabel(s, label, kFieldLevel) >= 0 && EmitOffset64(s, Low(lastOffset_), High(lastOffset_)) >= 0 &&
               EmitSize(s, 1) >= 0);
}

bool JpegFields::textValue(const char* format, ...) {
  if (!ok_) return false;
  // Longer texts are cut to 95 characters.
  char buffer[96];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return check(EmitValue(jpeg_.stream(), static_cast<uint32_t>(std::strlen(buffer)), buffer, kChars) >= 0);
}

bool JpegFields::text(const char* t) {
  if (!ok_ || !t) return ok_;
  return check(EmitText(jpeg_.stream(), t) >= 0);
}

bool JpegFields::item64(const char* label, uint64_t offset, uint32_t size, const void* value, int format) {
  if (!ok_) return false;
  return check(EmitItem64(jpeg_.stream(), label, kFieldLevel, Low(offset), High(offset), size, value, format) >= 0);
}

bool JpegFields::item32(const char* label, uint64_t offset, uint32_t size, const void* value, int format) {
  if (!ok_) return false;
  return check(EmitItem(jpeg_.stream(), label, kFieldLevel, Low(offset), size, value, format) >= 0);
}

bool JpegFields::u8Item(const char* label, uint64_t offset, uint8_t value) {
  if (!ok_) return false;
  return check(EmitItem64U8(jpeg_.stream(), label, kFieldLevel, offset, value) >= 0);
}

bool JpegFields::skip(const char* label, uint32_t size) {
  // The item goes first, while position() is still the first skipped byte; if it is refused, the
  // file does not move.
  return item64(label, static_cast<uint64_t>(position()), size) && move(size);
}

bool JpegFields::move(int64_t distance) {
  if (!ok_) return false;
  if (jpeg_.reader().Move(distance, SEEK_CUR) < 0) return fail(kJpegRead);
  return true;
}

}  // namespace zud
