/*
 * Keeps the logical position apart from the descriptor's own place, so that a seek within the file
 * only changes a number. Reads and searches work on one block of up to 64 KiB, and Fill replaces
 * it when the logical position falls outside it. The big-endian number readers sit on top and
 * reach the analyzers through a table of function pointers, which FillFileReader must fill before
 * the first call through it.
 */
#include "input/input_file.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/raw_file.h"

namespace zud {

bool InputFile::Open(const char* path) {
  Close();
  fd_ = platform::OpenReadOnly(path);
  if (fd_ < 0) return false;
  pos_ = 0;
  rawPos_ = 0;
  bufferStart_ = 0;
  bufferLength_ = 0;
  return true;
}

void InputFile::Close() {
  if (fd_ >= 0) platform::CloseRaw(fd_);
  fd_ = -1;
  // An empty block makes TakeBuffered refuse, so no bytes of the old file are served after
  // closing. The allocation itself is kept for the next Open.
  bufferLength_ = 0;
}

bool InputFile::Fill() {
  if (!buffer_) buffer_.reset(new (std::nothrow) uint8_t[kBufferSize]);
  if (!buffer_) return false;
  // Reading straight on needs no seek. An unknown descriptor place (-1) never equals the position,
  // which is never negative, so it forces one.
  if (rawPos_ != pos_ && platform::SeekRaw(fd_, pos_, SEEK_SET) != pos_) return false;
  rawPos_ = pos_;
  int n = platform::ReadRaw(fd_, buffer_.get(), kBufferSize);
  if (n < 0) {
    rawPos_ = -1;
    return false;
  }
  bufferStart_ = pos_;
  // A read of 0 bytes still returns true and leaves an empty block; that is how the callers tell
  // the end of the file from an error.
  bufferLength_ = static_cast<uint32_t>(n);
  rawPos_ = pos_ + n;
  return true;
}

int InputFile::ReadBytes(uint32_t count, void* buffer) {
  bool failed = false;
  uint32_t copied = ReadSome(count, buffer, &failed);
  // An error after some bytes counts as a short read here: 10 bytes and then an error give 10, not
  // -1.
  return failed && copied == 0 ? -1 : static_cast<int>(copied);
}

uint32_t InputFile::ReadThroughBuffer(uint32_t count, void* buffer, bool* failed) {
  *failed = false;
  if (fd_ < 0) {
    *failed = true;
    return 0;
  }
  uint8_t* out = static_cast<uint8_t*>(buffer);
  uint32_t copied = 0;
  while (copied < count) {
    // With a block of 100 bytes starting at 65536, position 65600 gives 64 and leaves 36 bytes to
    // copy; position 65636 gives 100, which is outside, so a new block is loaded.
    int64_t inBuffer = pos_ - bufferStart_;
    if (inBuffer < 0 || inBuffer >= static_cast<int64_t>(bufferLength_)) {
      if (!Fill()) {
        *failed = true;
        break;
      }
      if (bufferLength_ == 0) break;  // end of file
      // Fill loads from the current position, so the next byte wanted is the block's first.
      inBuffer = 0;
    }
    uint32_t n = bufferLength_ - static_cast<uint32_t>(inBuffer);
    if (n > count - copied) n = count - copied;
    std::memcpy(out + copied, buffer_.get() + inBuffer, n);
    copied += n;
    pos_ += n;
  }
  return copied;
}

int InputFile::ReadByte(uint8_t* buffer) { return ReadBytes(1, buffer); }

int InputFile::SkipPast(uint8_t value) {
  if (fd_ < 0) return -1;
  for (;;) {
    int64_t inBuffer = pos_ - bufferStart_;
    if (inBuffer < 0 || inBuffer >= static_cast<int64_t>(bufferLength_)) {
      if (!Fill()) return -1;
      if (bufferLength_ == 0) return 0;  // end of file
      inBuffer = 0;
    }
    const uint8_t* from = buffer_.get() + inBuffer;
    const size_t left = bufferLength_ - static_cast<uint32_t>(inBuffer);
    const void* hit = std::memchr(from, value, left);
    if (hit) {
      // The 1 moves past the match itself: a hit 5 bytes ahead advances the position by 6.
      pos_ += static_cast<const uint8_t*>(hit) - from + 1;
      return 1;
    }
    // Using up the whole block puts the position outside it, so the next round loads the following
    // one.
    pos_ += static_cast<int64_t>(left);
  }
}

uint32_t InputFile::SkipWhileNot(uint8_t value, uint32_t limit) {
  if (fd_ < 0) return 0;
  uint32_t moved = 0;
  while (moved < limit) {
    int64_t inBuffer = pos_ - bufferStart_;
    if (inBuffer < 0 || inBuffer >= static_cast<int64_t>(bufferLength_)) {
      if (!Fill() || bufferLength_ == 0) break;  // a read error or the end: the caller's read reports it
      inBuffer = 0;
    }
    const uint8_t* from = buffer_.get() + inBuffer;
    size_t left = bufferLength_ - static_cast<uint32_t>(inBuffer);
    // The search is cut to the limit first, so a match beyond it is neither found nor counted.
    if (left > limit - moved) left = limit - moved;
    const void* hit = std::memchr(from, value, left);
    const size_t over = hit ? static_cast<size_t>(static_cast<const uint8_t*>(hit) - from) : left;
    pos_ += static_cast<int64_t>(over);
    moved += static_cast<uint32_t>(over);
    if (hit) break;
  }
  return moved;
}

bool InputFile::SeekRelative(int64_t delta) {
  if (fd_ < 0) return false;
  if (delta < 0 && pos_ + delta < 0) return false;
  // Tested by subtraction, because the sum itself could overflow a signed number.
  if (delta > 0 && pos_ > INT64_MAX - delta) return false;
  pos_ += delta;
  return true;
}

bool InputFile::SeekTo(int64_t position) {
  if (fd_ < 0 || position < 0) return false;
  pos_ = position;
  return true;
}

int64_t InputFile::FileSize() {
  if (fd_ < 0) return -1;
  int64_t end = platform::SeekRaw(fd_, 0, SEEK_END);
  // The descriptor now stands at the end while the logical position has not moved; recording this
  // makes the next Fill seek back.
  rawPos_ = end;
  return end < 0 ? -1 : end;
}

int ReadBytes(InputFile& f, uint32_t count, void* buffer) { return f.ReadBytes(count, buffer); }
int ReadByte(InputFile& f, uint8_t* buffer) { return f.ReadByte(buffer); }

namespace {
// Reads up to `width` bytes and stores them from the most significant byte
// down, as a byte-by-byte reader would: a read error fails the number even
// after some of its bytes arrived.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "numbers are delivered in a little-endian host's order");
inline uint16_t FromBigEndian(uint16_t v) { return __builtin_bswap16(v); }
inline uint32_t FromBigEndian(uint32_t v) { return __builtin_bswap32(v); }
inline uint64_t FromBigEndian(uint64_t v) { return __builtin_bswap64(v); }

template <typename T, int width>
[[gnu::noinline]] int ReadBigEndianSlow(InputFile& f, T* target);

// The usual case, a number whole in the read-ahead buffer, is one load and a
// byte swap; the rest goes the byte-by-byte way below.
template <typename T, int width>
int ReadBigEndian(InputFile& f, T* target) {
  static_assert(sizeof(T) == width, "the number fills its type");
  T raw;
  if (f.TakeBuffered(width, &raw)) {
    *target = FromBigEndian(raw);
    return width;
  }
  return ReadBigEndianSlow<T, width>(f, target);
}

template <typename T, int width>
int ReadBigEndianSlow(InputFile& f, T* target) {
  uint8_t bytes[8];
  bool failed = false;
  const int n = static_cast<int>(f.ReadSome(static_cast<uint32_t>(width), bytes, &failed));
  T value = 0;
  if (n == width) {
    for (int i = 0; i < width; ++i) value = static_cast<T>(value << 8 | bytes[i]);
  } else {
    // A short number keeps the target's low bytes: with 0xAABBCCDD in the target and only 12 34
    // read, the result is 0x1234CCDD.
    value = *target;
    for (int i = 0; i < n; ++i) {
      const int shift = 8 * (width - 1 - i);
      value = static_cast<T>((value & ~(static_cast<T>(0xFF) << shift)) | (static_cast<T>(bytes[i]) << shift));
    }
  }
  *target = value;
  // After an error the target already holds the bytes that arrived, so a caller must test the
  // result before using the value.
  return failed ? -1 : n;
}
}  // namespace

int ReadU16(InputFile& f, uint16_t* target) { return ReadBigEndian<uint16_t, 2>(f, target); }
int ReadU32(InputFile& f, uint32_t* target) { return ReadBigEndian<uint32_t, 4>(f, target); }
int ReadU64(InputFile& f, uint64_t* target) { return ReadBigEndian<uint64_t, 8>(f, target); }

int ReadDouble(InputFile& f, double* target) {
  uint64_t bits = 0;
  int n = ReadBigEndian<uint64_t, 8>(f, &bits);
  // The bits go through a local number, so a short read leaves the target alone.
  if (n == 8) std::memcpy(target, &bits, 8);
  return n;
}

FileReader& Readers() {
  static FileReader table{nullptr, nullptr, nullptr, nullptr};
  return table;
}

void FillFileReader() { Readers() = FileReader{ReadU16, ReadU32, ReadU64, ReadDouble}; }

}  // namespace zud
