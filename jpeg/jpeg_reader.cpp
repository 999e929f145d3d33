/*
 * Reads from the attached file and folds its outcomes into one int: the width read, or a negative
 * failure. With no file attached, reads give kJpegReadError, SkipWhileNot gives 0 and Move gives
 * -1. Callers hand a failing read result to SetJpegReadError to obtain the code.
 */
#include "jpeg/jpeg_reader.h"

#include <cstdio>

#include "errors/last_error.h"
#include "jpeg/jpeg_codes.h"

namespace zud {

int JpegReader::Read(uint32_t count, void* buffer) {
  if (!file_) return kJpegReadError;
  bool failed = false;
  const uint32_t n = file_->ReadSome(count, buffer, &failed);
  if (failed) return kJpegReadError;
  // A short count without the failed flag means that the file ended.
  return n == count ? static_cast<int>(count) : kJpegEndOfFile;
}

int JpegReader::SkipPast(uint8_t value) {
  if (!file_) return kJpegReadError;
  const int found = file_->SkipPast(value);
  return found > 0 ? 1 : found == 0 ? kJpegEndOfFile : kJpegReadError;
}

uint32_t JpegReader::SkipWhileNot(uint8_t value, uint32_t limit) {
  return file_ ? file_->SkipWhileNot(value, limit) : 0;
}

int JpegReader::ReadU16(uint16_t* value) {
  uint8_t b[2];
  const int n = Read(2, b);
  // On failure *value keeps what it held; on success the bytes 01 02 give 258.
  if (n != 2) return n;
  *value = static_cast<uint16_t>(b[0] << 8 | b[1]);
  return 2;
}

int JpegReader::ReadU32(uint32_t* value) {
  uint8_t b[4];
  const int n = Read(4, b);
  if (n != 4) return n;
  *value = static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
           static_cast<uint32_t>(b[2]) << 8 | b[3];
  return 4;
}

int64_t JpegReader::Move(int64_t distance, int whence) {
  if (!file_) return -1;
  int64_t base = 0;
  if (whence == SEEK_CUR) {
    base = file_->Tell();
  } else if (whence == SEEK_END) {
    base = file_->FileSize();
    if (base < 0) return -1;
  } else if (whence != SEEK_SET) {
    return -1;
  }
  // Tested before the addition, because signed overflow is undefined: with a distance of 10, a
  // base above INT64_MAX - 10 is refused.
  if (distance > 0 && base > INT64_MAX - distance) return -1;
  const int64_t target = base + distance;
  return file_->SeekTo(target) ? target : -1;
}

void SetJpegReadError(int result) { SetJpegError(result == kJpegEndOfFile ? kJpegFormat : kJpegRead); }

}  // namespace zud
