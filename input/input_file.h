// An open file read strictly forwards. Reads go through a read-ahead buffer of
// our own, so positions, short reads at the end of the file and seeks beyond
// the end behave exactly as with the run-time's unbuffered calls.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>

namespace zud {

class InputFile {
 public:
  InputFile() = default;
  ~InputFile() { Close(); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool Open(const char* path);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

  // Bytes read (fewer at the end of the file, 0 there), or -1 on a read error.
  int ReadBytes(uint32_t count, void* buffer);
  // The bytes read before the end of the file or a read error; `failed` tells
  // a read error apart from the end even when some bytes arrived first.
  uint32_t ReadSome(uint32_t count, void* buffer, bool* failed) {
    // Bytes already in the read-ahead buffer are copied here, the rest by ReadThroughBuffer.
    if (fd_ >= 0 && TakeBuffered(count, buffer)) {
      *failed = false;
      return count;
    }
    return ReadThroughBuffer(count, buffer, failed);
  }
  // Copies `count` (at least 1) bytes and moves past them when the read-ahead
  // buffer holds them all; false, with nothing read, when it does not. A
  // closed file holds none.
  bool TakeBuffered(uint32_t count, void* buffer) {
    const int64_t inBuffer = pos_ - bufferStart_;
    if (inBuffer < 0 || inBuffer + count > static_cast<int64_t>(bufferLength_)) return false;
    std::memcpy(buffer, buffer_.get() + inBuffer, count);
    pos_ += count;
    return true;
  }
  // 1, 0 at the end of the file, or -1.
  int ReadByte(uint8_t* buffer);
  // Reads up to and including the next byte equal to `value`, searching the
  // read-ahead buffer a block at a time: 1 when it was found, 0 when the file
  // ended first (the position is then at the end), -1 on a read error. The
  // position afterwards is where reading byte by byte would have left it.
  int SkipPast(uint8_t value);
  // Moves over at most `limit` bytes that differ from `value`, stopping before
  // the first byte equal to it, at the end of the file or at a read error, and
  // returns how many it moved over. What stopped it is left for a plain read
  // to find, so a caller reading byte by byte after it sees what it would have.
  uint32_t SkipWhileNot(uint8_t value, uint32_t limit);
  // Moves by `delta` from the current position; false when the result would be negative.
  bool SeekRelative(int64_t delta);
  bool SeekTo(int64_t position);
  int64_t Tell() const { return pos_; }
  // The size of the file, or -1; the position stays where it was.
  int64_t FileSize();

 private:
  static constexpr uint32_t kBufferSize = 64 * 1024;
  bool Fill();
  // Kept out of line, so that the callers of ReadSome stay small.
  [[gnu::noinline]] uint32_t ReadThroughBuffer(uint32_t count, void* buffer, bool* failed);

  int fd_ = -1;
  int64_t pos_ = 0;
  std::unique_ptr<uint8_t[]> buffer_;  // not cleared: only what a read filled is used
  int64_t bufferStart_ = 0;
  uint32_t bufferLength_ = 0;
  int64_t rawPos_ = -1;  // where the descriptor stands, -1 when unknown
};

// The big-endian readers. Each returns its width on success, the number of
// bytes read when the file ends inside the number (those bytes are stored
// from the most significant end, the rest of the target is kept), or -1.
int ReadBytes(InputFile& f, uint32_t count, void* buffer);
int ReadByte(InputFile& f, uint8_t* buffer);
int ReadU16(InputFile& f, uint16_t* target);
int ReadU32(InputFile& f, uint32_t* target);
int ReadU64(InputFile& f, uint64_t* target);
int ReadDouble(InputFile& f, double* target);  // target changes only on a full read

// The table of number readers the analyzers read through; filled at the start of every run.
struct FileReader {
  int (*readU16)(InputFile&, uint16_t*);
  int (*readU32)(InputFile&, uint32_t*);
  int (*readU64)(InputFile&, uint64_t*);
  int (*readDouble)(InputFile&, double*);
};
FileReader& Readers();
void FillFileReader();

}  // namespace zud
