/*
 * Reads typed fields from the analyzer's file and emits them as items of its output stream. A
 * number is read by asking need for room, noting the start in lastOffset_, reading, and accounting
 * for the bytes with take; the item is emitted afterwards with that noted offset. ok_ falls at the
 * first failure and nothing here raises it again. The value readers return 0 from then on, so a
 * caller can read several fields and test the state once. Strings and unknown data go to shared
 * analyzers, whose results feed the same state.
 */
#include "input/fields.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "errors/error_codes.h"
#include "errors/last_error.h"
#include "input/shared_fields.h"

namespace zud {

// Sets a code only while ok_ still holds, so a later failure cannot overwrite the first cause;
// quiet_ suppresses even that one. It returns false so that readers can return the call itself.
bool Fields::fail(uint32_t code) {
  if (ok_ && !quiet_) a_.domain.setError(code);
  ok_ = false;
  return false;
}

template <typename T>
bool Fields::readNumber(T& v, int width) {
  if (!need(static_cast<uint32_t>(width))) return false;
  // Noted before the read moves the file, since emit places the item at the field's first byte.
  lastOffset_ = position64();
  int n;
  if constexpr (sizeof(T) == 2) n = Readers().readU16(*a_.file, &v);
  else if constexpr (sizeof(T) == 4) n = Readers().readU32(*a_.file, &v);
  else if constexpr (std::is_same<T, double>::value) n = Readers().readDouble(*a_.file, &v);
  else n = Readers().readU64(*a_.file, &v);
  // A negative count is a read error; any other wrong count is a field cut short.
  if (n != width) return fail(readFailure(n < 0));
  return take(static_cast<uint32_t>(width));
}

bool Fields::read(uint8_t& v) {
  if (!need(1)) return false;
  lastOffset_ = position64();
  int n = ReadByte(*a_.file, &v);
  if (n != 1) return fail(readFailure(n < 0));
  return take(1);
}
bool Fields::read(uint16_t& v) { return readNumber(v, 2); }
bool Fields::read(uint32_t& v) { return readNumber(v, 4); }
bool Fields::read(uint64_t& v) { return readNumber(v, 8); }
bool Fields::read(double& v) { return readNumber(v, 8); }

// Widens a four-byte length so that callers handle both widths as 64 bits.
bool Fields::readLength(uint64_t& v, int width) {
  if (width == 8) return read(v);
  uint32_t narrow = 0;
  if (!read(narrow)) return false;
  v = narrow;
  return true;
}

bool Fields::readBytes(void* buffer, uint32_t count) {
  if (!need(count)) return false;
  lastOffset_ = position64();
  bool failed = false;
  const uint32_t n = a_.file->ReadSome(count, buffer, &failed);
  // An error before the first byte counts as a read error in every domain. If it comes after 3 of
  // 8 bytes, the domain decides: with kDocumentDomain the run is a field cut short.
  if (failed || n != count) return fail(readFailure(failed && (n == 0 || a_.domain.readErrorAfterBytes)));
  return take(count);
}

// Call it before the next read, which would move lastOffset_ to another field. Without wideOffsets
// only the low 32 bits of the offset are kept.
bool Fields::emit(Str label, uint32_t size, const void* value, int format) {
  if (!ok_) return false;
  if (a_.domain.wideOffsets) return wideItem(label, lastOffset_, size, value, format);
  if (!a_.Item(label, static_cast<uint32_t>(lastOffset_), size, value, format)) ok_ = false;
  return ok_;
}

// The buffer limits `width` to 8 bytes. Unlike emit, this does not test ok_ first, so call it only
// after a good read.
bool Fields::emitWide(Str label, uint64_t value, int width, int format) {
  uint8_t b[8];
  detail::PutLE(b, value, width);
  if (EmitItem64(a_.stream, label, kFieldLevel, static_cast<uint32_t>(lastOffset_),
                 static_cast<uint32_t>(lastOffset_ >> 32), static_cast<uint32_t>(width), b, format) < 0)
    ok_ = false;
  return ok_;
}

// The offset travels as two halves: 0x100000010 goes out as low 0x10 and high 1.
bool Fields::wideItem(Str label, uint64_t offset, uint32_t size, const void* value, int format) {
  if (EmitItem64(a_.stream, label, kFieldLevel, static_cast<uint32_t>(offset), static_cast<uint32_t>(offset >> 32),
                 size, value, format) < 0)
    ok_ = false;
  return ok_;
}

// Keeps to a 32-bit offset whatever the domain says, and takes it from the caller instead of
// lastOffset_.
bool Fields::item32(Str label, uint64_t offset, uint32_t size, const void* value, int format) {
  if (!ok_) return false;
  if (!a_.Item(label, static_cast<uint32_t>(offset), size, value, format)) ok_ = false;
  return ok_;
}

namespace {
template <typename T>
void LittleEndian(T v, uint8_t* out) {
  // Shifting gives the same bytes on any host: 0x38425053 becomes 53 50 42 38.
  for (size_t i = 0; i < sizeof(T); ++i) out[i] = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
}
}  // namespace

uint8_t Fields::u8(Str label) {
  uint8_t v = 0;
  if (read(v)) emitNumber<1>(label, v, kUnsigned);
  // A failed emit also yields 0 although the read succeeded, so a zero alone does not tell a
  // stored zero from a failure.
  return ok_ ? v : 0;
}

uint16_t Fields::u16(Str label) {
  uint16_t v = 0;
  if (read(v)) emitNumber<2>(label, v, kUnsigned);
  return ok_ ? v : 0;
}

int16_t Fields::i16(Str label) {
  uint16_t v = 0;
  // The raw bits are emitted and only the format marks them as signed: 0xFFFF is shown and
  // returned as -1.
  if (read(v)) emitNumber<2>(label, v, kSigned);
  return ok_ ? static_cast<int16_t>(v) : 0;
}

uint32_t Fields::u32(Str label) {
  uint32_t v = 0;
  if (read(v)) emitNumber<4>(label, v, kUnsigned);
  return ok_ ? v : 0;
}

int32_t Fields::i32(Str label) {
  uint32_t v = 0;
  if (read(v)) emitNumber<4>(label, v, kSigned);
  return ok_ ? static_cast<int32_t>(v) : 0;
}

uint32_t Fields::bits32(Str label) {
  uint32_t v = 0;
  if (read(v)) emitNumber<4>(label, v, kBits32);
  return ok_ ? v : 0;
}

uint32_t Fields::sig(Str label) {
  const uint32_t v = bits32(label);
  // The characters are attached to the item bits32 has just emitted, so they must follow it
  // directly.
  if (ok_) keyText(v);
  return ok_ ? v : 0;
}

uint32_t Fields::chars4(Str label) {
  const uint32_t v = u32(label);
  if (ok_) keyText(v);
  return ok_ ? v : 0;
}

uint64_t Fields::bits64(Str label) {
  uint64_t v = 0;
  if (read(v)) emitNumber<8>(label, v, kBits64);
  return ok_ ? v : 0;
}

uint64_t Fields::length(Str label, int width) {
  uint64_t v = 0;
  uint8_t b[8];
  if (readLength(v, width)) {
    LittleEndian(v, b);
    emit(label, static_cast<uint32_t>(width), b, kUnsigned);
  }
  return ok_ ? v : 0;
}

double Fields::f64(Str label) {
  double v = 0;
  if (read(v)) emit(label, 8, &v, kDouble);
  return ok_ ? v : 0;
}

// Reads nothing: the item shows a value the caller supplies, at the offset of the last field read.
bool Fields::showU32(Str label, uint32_t value) {
  uint8_t b[4];
  LittleEndian(value, b);
  return emit(label, 4, b, kUnsigned);
}

bool Fields::group(Str label, uint32_t size) {
  // Checks that the whole group fits but consumes none of it, so the fields inside are read next
  // from the same position. Compare run, which also skips the bytes.
  return need(size) && item(label, position64(), size);
}

// Adds a further value and its text to an item already emitted, instead of starting a new one. The
// read still moves lastOffset_ to this part.
template <typename T>
T Fields::part(Str text, int format) {
  T v = 0;
  if (!read(v)) return 0;
  uint8_t b[sizeof(T)];
  if constexpr (std::is_same<T, double>::value) std::memcpy(b, &v, sizeof v);  // host order
  else LittleEndian(v, b);
  if (EmitValue(a_.stream, sizeof(T), b, format) < 0) ok_ = false;
  this->text(text);
  return ok_ ? v : 0;
}

uint16_t Fields::partU16(Str text) { return part<uint16_t>(text, kUnsigned); }
uint32_t Fields::partU32(Str text) { return part<uint32_t>(text, kUnsigned); }
uint32_t Fields::partBits32(Str text) { return part<uint32_t>(text, kBits32); }
double Fields::partF64(Str text) { return part<double>(text, kDouble); }

bool Fields::keyText(uint32_t key) {
  if (!ok_) return false;
  uint8_t b[4];
  LittleEndian(key, b);
  if (!EmitSignatureText(a_, 4, b, true)) ok_ = false;
  return ok_;
}

// What a string analyzer consumed: it has deducted it from the remaining count already.
bool Fields::taken(int consumed) {
  // Callers pass -1 when the cursor had already failed, so that case and an analyzer's own failure
  // end alike. Only consumed_ is advanced, as a second deduction would count the string twice.
  if (!check(ok_ && consumed >= 0)) return false;
  consumed_ += static_cast<uint32_t>(consumed);
  return true;
}

bool Fields::pascal(Str label, int padding) {
  if (ok_ && padding == kNoPadding && remaining_ && *remaining_ == 1) {
    // The shared reader asks for room for two bytes; an empty string without
    // padding takes one, so the last byte of a structure can hold it.
    uint8_t n = 0;
    // Taken before the length byte is read, so the item starts at that byte.
    const uint32_t offset = a_.Position();
    if (!read(n)) return false;
    // A nonzero length promises text beyond the structure's last byte.
    if (n != 0) return fail(fitCode_);
    if (!a_.Item(label, offset, 1)) ok_ = false;
    return ok_;
  }
  return taken(ok_ ? AnalyzePascalString(a_, label, remaining_, fitCode_, padding) : -1);
}

bool Fields::unicode(Str label) {
  return taken(ok_ ? AnalyzeUnicodeString(a_, label, remaining_, fitCode_) : -1);
}

bool Fields::wideChars(uint32_t count, Str label) {
  return taken(ok_ ? AnalyzeWideChars(a_, count, label, remaining_, fitCode_) : -1);
}

bool Fields::unicodeChars(uint32_t count, Str label, bool countPrecedes) {
  return taken(ok_ ? AnalyzeUnicodeChars(a_, count, label, remaining_, fitCode_, countPrecedes) : -1);
}

bool Fields::fixedString(Str label, uint32_t length) {
  // This analyzer is not given remaining_, so the length is deducted here, and only after it
  // succeeded.
  return need(length) && check(AnalyzeFixedString(a_, label, length, fitCode_) >= 0) && deduct(length);
}

bool Fields::unknown(Str label, uint32_t size) {
  if (!need(size)) return false;
  if (AnalyzeUnknownData(a_, label, size) < 0) {
    ok_ = false;
    return false;
  }
  return deduct(size);
}

// The item must come before the skip, while the position is still the start of the run.
bool Fields::run(Str label, uint32_t size) { return need(size) && item(label, position64(), size) && skip(size); }

bool Fields::skip(uint32_t size) { return skip(size, kErrRead); }

bool Fields::skip(uint32_t size, uint32_t seekCode) {
  if (!need(size)) return false;
  if (!a_.file->SeekRelative(size)) return fail(seekCode);
  return deduct(size);
}

// Looks at a number `skip` bytes ahead without consuming anything: 1 when `v` was read, 0 when
// four bytes could not be had there, -1 on failure. Neither lastOffset_ nor the remaining count
// changes.
int Fields::peekU32(uint32_t skip, uint32_t& v) {
  if (!ok_) return -1;
  const int64_t start = a_.file->Tell();
  int n = 0;
  // A seek that fails leaves n at 0, so it is reported as no number there and not as an error.
  if (a_.file->SeekRelative(skip)) n = Readers().readU32(*a_.file, &v);
  if (n < 0) {
    fail(a_.domain.readErrorCode);
    return -1;
  }
  // Later reads rely on the old position, so failing to return to it fails the cursor.
  if (!a_.file->SeekTo(start)) {
    fail(kErrRead);
    return -1;
  }
  return n == 4 ? 1 : 0;
}


bool Fields::value16(uint16_t v, int format) {
  uint8_t b[2];
  LittleEndian(v, b);
  return value(b, 2, format);
}

bool Fields::chars(Str text) { return value(text.text, static_cast<uint32_t>(text.length), kChars); }


// A null text means there is no note to add and leaves the state as it was, so optional notes can
// be passed unchecked.
bool Fields::note(Str t) {
  if (!ok_ || !t.text) return ok_;
  if (!a_.Note(t)) ok_ = false;
  return ok_;
}

}  // namespace zud
