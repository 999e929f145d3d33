// The reader of an embedded JPEG stream. It reads through the file's own
// read-ahead buffer, so a byte costs no system call, while the position stays
// that of the next byte to analyse and every offset is exact.
#pragma once
#include <cstdint>

#include "input/input_file.h"

namespace zud {

// Failing results of a read.
enum JpegReadFailure : int {
  kJpegEndOfFile = -1,
  kJpegReadError = -3,
};

class JpegReader {
 public:
  void Attach(InputFile* file) { file_ = file; }
  InputFile* file() const { return file_; }

  // `count` on success, kJpegEndOfFile when the file ends first, kJpegReadError.
  int Read(uint32_t count, void* buffer);
  int ReadU8(uint8_t* value) { return Read(1, value); }
  // Reads up to and including the next byte equal to `value`: 1, or the failing result of a read.
  int SkipPast(uint8_t value);
  // Moves over at most `limit` bytes other than `value` and returns how many;
  // whatever stopped it is left for the next read.
  uint32_t SkipWhileNot(uint8_t value, uint32_t limit);
  // Big-endian numbers: their width, or the failing result of the read.
  int ReadU16(uint16_t* value);
  int ReadU32(uint32_t* value);
  // Moves by `distance` from the start (SEEK_SET), the current position
  // (SEEK_CUR) or the end (SEEK_END): the new position, or -1.
  int64_t Move(int64_t distance, int whence);
  int64_t Tell() const { return file_ ? file_->Tell() : -1; }

 private:
  InputFile* file_ = nullptr;
};

// The one rule that turns a failing read into a JPEG code: the end of the file
// is a wrong format (6), anything else a read error (5).
void SetJpegReadError(int result);

}  // namespace zud
