// The text a view makes: a block of memory written through a pointer and
// handed to a file a large block at a time (or kept whole), so that a line
// costs no allocation and no library call.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace zud {
namespace host {

class TextOut {
 public:
  static constexpr size_t kBlock = 256 * 1024;

  // Keeps the whole text; Take() hands it over.
  TextOut() : kept_(new std::string) {}
  // Writes the text to `file` once a block is full (see Block) and at Finish.
  explicit TextOut(std::FILE* file) : file_(file) {}
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;

  // Room for `n` more bytes at the end: write them there, then Advance.
  char* Room(size_t n) {
    if (capacity_ - size_ < n) Grow(n);
    return bytes_.get() + size_;
  }
  void Advance(size_t n) { size_ += n; }

  void Put(const char* text, size_t n) {
    std::memcpy(Room(n), text, n);
    size_ += n;
  }
  void Put(std::string_view text) { Put(text.data(), text.size()); }
  void Put(char c) {
    *Room(1) = c;
    ++size_;
  }
  void Blanks(size_t n) {
    std::memset(Room(n), ' ', n);
    size_ += n;
  }
  void Decimal(uint64_t n);
  void Signed(int64_t n) {
    if (n < 0) Put('-');
    Decimal(n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n));
  }
  // Upper-case hex digits, at least `width` of them.
  void Hex(uint64_t n, size_t width = 1);
  // Each byte as two upper-case hex digits, without separators.
  void HexBytes(std::string_view bytes);

  // Hands on what was made once it fills a block.
  void Block() {
    if (size_ >= kBlock) Flush(false);
  }
  // Hands on what is left; false when a write to the file failed.
  bool Finish() {
    Flush(true);
    return ok_;
  }
  // The text kept (without a file), finished.
  std::string Take() {
    Finish();
    std::string text = std::move(*kept_);
    kept_->clear();
    return text;
  }

  // From now until it is turned off, the text goes inside an HTML script
  // element: "</" is written as "<\/" and "<!--" as "<\u0021--", which JSON
  // reads the same. What was made before is handed on as it is.
  void ScriptSafe(bool on);

 private:
  void Grow(size_t n);
  void Flush(bool last);
  void WriteScriptSafe(bool last);
  void Write(const char* text, size_t n);

  std::unique_ptr<char[]> bytes_;
  size_t size_ = 0;
  size_t capacity_ = 0;
  std::FILE* file_ = nullptr;
  std::unique_ptr<std::string> kept_;  // the text, when there is no file
  bool scriptSafe_ = false;
  bool ok_ = true;
};

}  // namespace host
}  // namespace zud
