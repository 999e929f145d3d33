// The field reader every analyzer is written with. One call reads one field:
// it checks that the field fits in the remaining count of the enclosing
// structure, reads it big-endian, emits it at the field level with its offset,
// size and value, and deducts its width. The first failure sets its code and
// turns every later call into a no-op returning 0, so an analyzer reads like
// its field list and tests the cursor once at the end:
//
//   bool AnalyzeRectangle(Fields& f) {
//     f.i32("Top"); f.i32("Left");
//     uint8_t flags = f.u8("Flags");
//     return f.ok();
//   }
//
// A cursor of its own count is a structure's bytes: a child bounded by its
// parent (the parent checked and deducted the size), carrying the level of the
// structure's node, the count of bytes left and the two codes. A cursor of a
// shared count reads a part whose bytes come out of its container's count (the
// values of a descriptor, a curve of a curves file). Every analyzer takes a
// cursor and returns true when it read its structure, false after a failure
// whose code is set.
//
// The cursor is all an analyzer uses: nodes at any level, fields at a given
// position, child cursors, look-aheads that come back. The context behind it
// (analyzer()) is held only where something must: the descriptor guard, a
// dispatcher, the values left for the report.
//
// A cursor takes its domain from its context (PsdAnalyzer::domain): the
// segments of an embedded JPEG stream read with a context of the JPEG domain,
// so their failures are set there and their fields carry 64-bit offsets. The
// string readers and unknown() are the document formats' own: 32-bit offsets
// and document codes.
#pragma once
#include <cstdint>

#include "errors/error_codes.h"
#include "input/psd_analyzer.h"

// Windows headers define `pascal` as a calling convention; here it is the
// reader of Pascal strings.
#ifdef pascal
#undef pascal
#endif

namespace zud {

class Fields {
 public:
  // `remaining` may be null when the structure has no enclosing count.
  Fields(PsdAnalyzer& a, uint32_t* remaining, uint32_t fitCode, uint32_t shortCode)
      : a_(a), remaining_(remaining), fitCode_(fitCode), shortCode_(shortCode) {}
  Fields(PsdAnalyzer& a, uint32_t shortCode) : Fields(a, nullptr, shortCode, shortCode) {}
  // A cursor of a structure whose node is at `level` and whose bytes come out
  // of an enclosing count it shares with the structures nested in it (the
  // values of one descriptor share the descriptor's count).
  Fields(PsdAnalyzer& a, int level, uint32_t* shared, uint32_t fitCode, uint32_t shortCode)
      : a_(a), remaining_(shared), fitCode_(fitCode), shortCode_(shortCode), level_(level) {}
  // A cursor over `size` bytes of a structure whose node is at `level`.
  Fields(PsdAnalyzer& a, int level, uint32_t size, uint32_t fitCode, uint32_t shortCode)
      : a_(a), remaining_(&own_), fitCode_(fitCode), shortCode_(shortCode), own_(size), level_(level) {}
  Fields(const Fields&) = delete;
  Fields& operator=(const Fields&) = delete;

  // The cursor of a part nested in this structure, with its node at `level`
  // and its own codes: its bytes come out of this cursor's count, or, with a
  // size, out of a count of its own (the container deducts the size once the
  // part is read). A failure in it is the part's; the container takes it over
  // with check().
  Fields nested(int level, uint32_t fitCode, uint32_t shortCode) {
    return Fields(a_, level, remaining_, fitCode, shortCode);
  }
  Fields nested(int level, uint32_t size, uint32_t fitCode, uint32_t shortCode) {
    return Fields(a_, level, size, fitCode, shortCode);
  }
  // A cursor without a count (its reads are checked against nothing but the
  // file) and with the code for a read cut short.
  Fields unbounded(uint32_t shortCode) { return Fields(a_, shortCode); }

  explicit operator bool() const { return ok_; }
  bool ok() const { return ok_; }
  // The analysis context, for the few places that must hold it beyond their
  // fields: the descriptor guard (it marks and cuts back the output stream),
  // a dispatcher that hands the context on, and the values the report reads.
  PsdAnalyzer& analyzer() { return a_; }
  // A large document (version 2) widens some lengths from 4 to 8 bytes.
  bool large() const { return a_.Large(); }
  int lengthWidth() const { return a_.LengthWidth(); }
  uint32_t consumed() const { return consumed_; }
  uint32_t remaining() const { return remaining_ ? *remaining_ : 0; }
  // The count itself, for an analyzer that deducts from it on its own.
  uint32_t* count() { return remaining_; }
  // The level of the structure's node; its children are one deeper.
  int level() const { return level_; }
  // The code of a structure that does not fit; a cursor of its own count carries its structure's code here.
  uint32_t fitCode() const { return fitCode_; }
  // Fails with code 7 (a tree level too deep) when the level is above `deepest`.
  bool depthFits(int deepest) { return ok_ && (level_ <= deepest || fail(kErrLevelTooDeep)); }
  // Ends the level of the structure's children; nothing after a failure.
  bool closeLevel() { return ok_ && check(a_.LevelEnd(level_ + 1)); }
  // A part shown as a node of its label alone at the cursor's level, its
  // fields below it: refused above `deepest` with code 7, then the label.
  // Without a label nothing is shown and the fields stand in the caller's node.
  bool openNode(Str label, int deepest) {
    return !label || (depthFits(deepest) && check(a_.Label(label, level_)));
  }
  // The level end of what openNode showed; nothing without a label or after a failure.
  bool closeNode(Str label) { return ok_ && (!label || check(a_.LevelEnd(level_))); }
  // Nodes and level ends at a level of the caller's choice (a part one or
  // two levels below the cursor's node): a node of its label alone, or one
  // that also shows where it starts and how many bytes it covers. Nothing
  // after a failure.
  bool node(Str label, int level) { return ok_ && check(a_.Label(label, level)); }
  bool node(Str label, int level, uint32_t offset, uint32_t size) {
    return ok_ && check(a_.Node(label, level, offset, size));
  }
  bool endLevel(int level) { return ok_ && check(a_.LevelEnd(level)); }
  // Moves the file to `position`, the end of a structure whose parts may stop
  // before it; a failed seek sets code 5.
  bool seekTo(uint64_t position) {
    return ok_ && (a_.file->SeekTo(static_cast<int64_t>(position)) || fail(kErrRead));
  }

  // Reads ahead and comes back: `read` gets a cursor without a count (short
  // reads set `shortCode`) and returns false after a failure it has set;
  // afterwards the file stands where it stood before (a failed seek back sets
  // code 5). A failure in `read` is this cursor's.
  template <typename Read>
  bool lookAhead(uint32_t shortCode, Read&& read) {
    if (!ok_) return false;
    const int64_t start = a_.file->Tell();
    Fields peek(a_, shortCode);
    if (!read(peek)) return check(false);
    return a_.file->SeekTo(start) || fail(kErrRead);
  }
  // Reads ahead to see which layout the bytes have, without emitting or
  // failing: `read` gets a cursor over at most `size` bytes whose failures
  // set no code (it sees them as a cursor gone bad); afterwards the file
  // stands where it stood (a failed seek back sets code 5).
  template <typename Read>
  bool probe(uint32_t size, Read&& read) {
    if (!ok_) return false;
    const int64_t start = a_.file->Tell();
    Fields peek(a_, level_, size, fitCode_, shortCode_);
    peek.quiet_ = true;
    read(peek);
    return a_.file->SeekTo(start) || fail(kErrRead);
  }
  // The u32 `skip` bytes ahead, without moving: 1 when it was read, 0 when the
  // file ends (or cannot be sought) first; -1 after a read error (the
  // domain's read error code) or a failed seek back (code 5).
  int peekU32(uint32_t skip, uint32_t& v);

  uint32_t position() const { return a_.Position(); }
  uint64_t position64() const { return static_cast<uint64_t>(a_.file->Tell()); }
  // The offset of the field read last.
  uint32_t lastOffset() const { return static_cast<uint32_t>(lastOffset_); }
  uint64_t lastOffset64() const { return lastOffset_; }

  // Reads and emits one field; the result is the value, or 0 after a failure.
  uint8_t u8(Str label);
  uint16_t u16(Str label);
  int16_t i16(Str label);
  uint32_t u32(Str label);
  int32_t i32(Str label);
  uint32_t bits32(Str label);   // shown as a bit pattern
  uint32_t sig(Str label);      // a bit pattern and its four characters
  uint32_t chars4(Str label);   // a number and its four characters
  uint64_t bits64(Str label);
  double f64(Str label);
  // A length that is 8 bytes in large documents (version 2) and 4 bytes
  // otherwise, or one of an explicit `width` of 4 or 8; the field's size
  // shows the width.
  uint64_t length(Str label) { return length(label, a_.LengthWidth()); }
  uint64_t length(Str label, int width);

  // Reads without emitting, with the same checks and deduction.
  bool read(uint8_t& v);
  bool read(uint16_t& v);
  bool read(uint32_t& v);
  bool read(uint64_t& v);
  bool read(double& v);
  bool readBytes(void* buffer, uint32_t count);
  bool readLength(uint64_t& v) { return readLength(v, a_.LengthWidth()); }
  bool readLength(uint64_t& v, int width);

  // Emits a u32 that read() took earlier (a length read ahead of its node), at that read's offset.
  bool showU32(Str label, uint32_t value);
  // Emits a u16 at `offset`, a part of a wider number that read() took earlier.
  bool showU16(Str label, uint32_t offset, uint16_t value) {
    return ok_ && check(EmitNumberItem<2>(a_.stream, label, kFieldLevel, offset, value, kUnsigned) >= 0);
  }

  // A field of several values: its label, offset (the current position) and
  // size, which must fit as a whole; the part readers then read and emit its
  // values one by one, each followed by its text (none when null).
  bool group(Str label, uint32_t size);
  uint16_t partU16(Str text);
  uint32_t partU32(Str text);
  uint32_t partBits32(Str text);  // shown as a bit pattern
  double partF64(Str text);

  // The four characters of a key read as a big-endian number, as the text of the item emitted last.
  bool keyText(uint32_t key);

  // Strings of the shared field analyzers; they take their bytes from the
  // remaining count and fail with the fit code when they do not fit in it.
  // An empty Pascal string without padding fits in the last byte.
  bool pascal(Str label, int padding);
  bool unicode(Str label);
  bool wideChars(uint32_t count, Str label);
  // `count` UTF-16 units as one field; its offset and size take in the u32
  // count read just before them when `countPrecedes`. Nothing for 0 units.
  bool unicodeChars(uint32_t count, Str label, bool countPrecedes);
  // `length` bytes of characters as one field showing at most 255 of them.
  bool fixedString(Str label, uint32_t length);

  // Emits a run of bytes without dissecting it and skips it; nothing for 0 bytes.
  bool unknown(Str label, uint32_t size);
  // Shows a run of bytes as one field without a value, at the current
  // position and with the domain's offset (also when it is empty), and moves past it.
  bool run(Str label, uint32_t size);
  // Skips bytes without emitting them; a failed seek sets code 5, or `seekCode`.
  bool skip(uint32_t size);
  bool skip(uint32_t size, uint32_t seekCode);

  // Values added to the item emitted last: the parts of a field of several
  // values, or a text shown as the value of a field whose size is its bytes'.
  bool value(const void* bytes, uint32_t count, int format) { return ok_ && check(a_.Value(bytes, count, format)); }
  bool value16(uint16_t v, int format);  // 2 bytes, little-endian
  bool chars(Str text);           // format 1, without its terminator

  // A field at `offset` whose value, if any, the caller has read: with the
  // domain's offset, or always with a 32-bit one.
  bool item(Str label, uint64_t offset, uint32_t size, const void* value = nullptr, int format = kUnsigned) {
    if (!ok_) return false;
    if (a_.domain.wideOffsets) return wideItem(label, offset, size, value, format);
    return check(a_.Item(label, static_cast<uint32_t>(offset), size, value, format));
  }
  bool item32(Str label, uint64_t offset, uint32_t size, const void* value = nullptr, int format = kUnsigned);
  // A field at `offset` with a 32-bit offset whose value shows the first
  // `valueBytes` bytes of the `size` it covers (a long string cut for display).
  bool clippedItem(Str label, uint32_t offset, uint32_t size, const void* value, uint32_t valueBytes, int format) {
    return ok_ && check(EmitItemValue(a_.stream, label, kFieldLevel, offset, size, value, valueBytes, format) >= 0);
  }

  // Texts and notes for the item emitted last; nothing when the text is null.
  bool text(Str t) { return ok_ && (!t.text || check(a_.Text(t))); }
  bool note(Str t);

  // Fails with `code` when fewer than `size` bytes remain.
  bool need(uint64_t size, uint32_t code) {
    if (!ok_) return false;
    if (remaining_ && *remaining_ < size) return fail(code);
    return true;
  }
  bool need(uint64_t size) { return need(size, fitCode_); }
  // Deducts bytes that a called analyzer consumed; fails with the fit code if they did not fit.
  bool deduct(uint64_t size) {
    if (!need(size)) return false;
    if (remaining_) *remaining_ -= static_cast<uint32_t>(size);
    consumed_ += static_cast<uint32_t>(size);
    return true;
  }
  // Takes over a failure that a called analyzer has already reported.
  bool check(bool calleeOk) {
    if (!calleeOk) ok_ = false;
    return ok_;
  }
  // Records a failure with a code of the caller's choice.
  bool fail(uint32_t code);

 private:
  template <typename T>
  bool readNumber(T& v, int width);
  template <typename T>
  T part(Str text, int format);
  bool taken(int consumed);
  bool emit(Str label, uint32_t size, const void* value, int format);
  // The fields of a domain of 64-bit offsets, kept out of the document fields' way.
  [[gnu::noinline]] bool emitWide(Str label, uint64_t value, int width, int format);
  [[gnu::noinline]] bool wideItem(Str label, uint64_t offset, uint32_t size, const void* value, int format);
  // Emits the number just read, so the cursor is good.
  template <int width>
  bool emitNumber(Str label, uint64_t value, int format) {
    if (a_.domain.wideOffsets) return emitWide(label, value, width, format);
    if (EmitNumberItem<width>(a_.stream, label, kFieldLevel, static_cast<uint32_t>(lastOffset_), value, format) < 0)
      ok_ = false;
    return ok_;
  }
  // Deducts the bytes of a read whose room need() checked before it.
  bool take(uint32_t size) {
    if (remaining_) *remaining_ -= size;
    consumed_ += size;
    return true;
  }
  uint32_t readFailure(bool readError) const { return readError ? a_.domain.readErrorCode : shortCode_; }

  PsdAnalyzer& a_;
  uint32_t* remaining_;
  uint32_t fitCode_;
  uint32_t shortCode_;
  uint32_t consumed_ = 0;
  uint64_t lastOffset_ = 0;
  bool ok_ = true;
  bool quiet_ = false;  // a probe's failures set no code
  uint32_t own_ = 0;  // the count of a cursor over a structure of its own
  int level_ = 0;
};

}  // namespace zud
