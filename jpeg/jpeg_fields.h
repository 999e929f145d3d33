// The field reader of the JPEG segment analyzers: one call reads one field of
// the segment, emits it at the field level with the 64-bit offset of its
// first byte, and the first failure sets its JPEG code and turns every later
// call into a no-op, so a segment analyzer reads like its layout:
//
//   JpegFields f(jpeg);
//   f.u8("P(Data precision)");
//   f.u16("Y(Image pixel height)");
//   if (!f) return false;
#pragma once
#include <cstdint>

#include "jpeg/jpeg_analyzer.h"
#include "output/records.h"

namespace zud {

class JpegFields {
 public:
  explicit JpegFields(JpegAnalyzer& jpeg) : jpeg_(jpeg) {}

  explicit operator bool() const { return ok_; }
  bool ok() const { return ok_; }
  int64_t position() const { return jpeg_.reader().Tell(); }
  // The offset of the byte or number read last.
  uint64_t lastOffset() const { return lastOffset_; }

  // Reads and emits one field (value format 0); the value, or 0 after a failure.
  uint8_t u8(const char* label);
  uint16_t u16(const char* label);
  // Reads without emitting.
  bool read(uint8_t& v);
  bool readBytes(void* buffer, uint32_t count);

  // A field of one byte shown by its parts: label, offset of the byte read
  // last and size 1; then one textValue per part.
  bool parts(const char* label);
  // A value in format 1 holding a formatted text.
  bool textValue(const char* format, ...);
  // A text for the item emitted last; nothing when the text is null.
  bool text(const char* t);
  // An item at the field level with a 64-bit or a 32-bit offset; no value when
  // `value` is null.
  bool item64(const char* label, uint64_t offset, uint32_t size, const void* value = nullptr,
              int format = kUnsigned);
  bool item32(const char* label, uint64_t offset, uint32_t size, const void* value = nullptr,
              int format = kUnsigned);
  bool u8Item(const char* label, uint64_t offset, uint8_t value);
  // Bytes shown without a value (at the current position) and moved past.
  bool skip(const char* label, uint32_t size);
  // Moves the file position by `distance`.
  bool move(int64_t distance);
  // Takes over the result of an emitter or of an analyzer that set its own code.
  bool check(bool calleeOk) {
    if (!calleeOk) ok_ = false;
    return ok_;
  }
  bool fail(uint32_t code);

 private:
  bool readFailed(int result);

  JpegAnalyzer& jpeg_;
  uint64_t lastOffset_ = 0;
  bool ok_ = true;
};

}  // namespace zud
