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

class TextBuffer {
 public:
  static constexpr size_t kBlock = 256 * 1024;

  // Keeps the whole text; Take() hands it over.
  TextBuffer() : kept_(new std::string) {}
  // Writes the text to `file` once a block is full (see Block) and at Finish.
  explicit TextBuffer(std::FILE* file) : file_(file) {}
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  // Room for `n` more bytes at the end: write them there, then Advance.
  char* Room(size_t n) {
    if (capacity_ - size_ < n) Grow(n);
    return bytes_.get() + size_;
  }
  void Advance(size_t n) { size_ += n; }

  void Put(const char* text, size_t n) {
    char* to = Room(n);
    // Most pieces are short: copied inline, without a call.
    if (n <= 16) {
      if (n >= 8) {
        Copy8(to, text), Copy8(to + n - 8, text + n - 8);
      } else if (n >= 4) {
        std::memcpy(to, text, 4), std::memcpy(to + n - 4, text + n - 4, 4);
      } else {
        for (size_t i = 0; i < n; ++i) to[i] = text[i];
      }
    } else {
      std::memcpy(to, text, n);
    }
    size_ += n;
  }
  void Put(std::string_view text) { Put(text.data(), text.size()); }
  void Put(char c) {
    *Room(1) = c;
    ++size_;
  }
  void Blanks(size_t n) {
    char* to = Room(n + 32);
    for (size_t i = 0; i < n; i += 32) std::memset(to + i, ' ', 32);
    size_ += n;
  }
  void Decimal(uint64_t n) { size_ = static_cast<size_t>(WriteDecimal(Room(20), n) - bytes_.get()); }
  void Signed(int64_t n) {
    if (n < 0) Put('-');
    Decimal(n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n));
  }
  // Upper-case hex digits, at least `width` (up to 16) of them.
  void Hex(uint64_t n, size_t width = 1) { size_ = static_cast<size_t>(WriteHex(Room(16), n, width) - bytes_.get()); }

  // The same at a place got from Room; they return the end of what they wrote.
  static char* WriteDecimal(char* to, uint64_t n) {
    // log10 from log2, one short when below the next power of ten
    const unsigned bits = 64u - static_cast<unsigned>(__builtin_clzll(n | 1));
    const unsigned guess = (bits * 1233u) >> 12;
    char* end = to + guess + 1 - ((n | 1) < kPowersOfTen[guess]);
    to = end;
    while (n >= 100) {
      to -= 2;
      std::memcpy(to, kDigitPairs + 2 * (n % 100), 2);
      n /= 100;
    }
    if (n >= 10) std::memcpy(to - 2, kDigitPairs + 2 * n, 2);
    else to[-1] = static_cast<char>('0' + n);
    return end;
  }
  static char* WriteHex(char* to, uint64_t n, size_t width = 1) {
    size_t digits = (67u - static_cast<unsigned>(__builtin_clzll(n | 1))) / 4;
    if (digits < width) digits = width;
    char* end = to + digits;
    to = end;
    for (; digits >= 2; digits -= 2, n >>= 8) {
      to -= 2;
      std::memcpy(to, kHexPairs + 2 * (n & 0xFF), 2);
    }
    if (digits) to[-1] = kHexPairs[2 * (n & 0xF) + 1];
    return end;
  }
  template <size_t N>
  static char* WriteText(char* to, const char (&text)[N]) {
    std::memcpy(to, text, N - 1);
    return to + N - 1;
  }
  // Ends what was written at a place got from Room.
  void EndAt(const char* end) { size_ = static_cast<size_t>(end - bytes_.get()); }
  // Takes back the last `n` bytes made (not yet handed on).
  void Drop(size_t n) { size_ -= n; }

  // Copies `text` when `bad`, a test of eight bytes at a time that flags a
  // group holding a byte that needs care, flags none of it; false, with
  // nothing written, otherwise.
  template <typename WordTest>
  bool PutClean(std::string_view text, WordTest bad) {
    const size_t n = text.size();
    const char* from = text.data();
    char* to = Room(n);
    uint64_t flags = 0, word;
    if (n >= 8) {
      for (size_t i = 0; i + 8 <= n; i += 8) {
        std::memcpy(&word, from + i, 8);
        flags |= bad(word);
        std::memcpy(to + i, &word, 8);
      }
      std::memcpy(&word, from + n - 8, 8);  // the last group overlaps the one before
      flags |= bad(word);
      std::memcpy(to + n - 8, &word, 8);
    } else if (n >= 4) {
      uint32_t head, tail;  // overlapping when fewer than eight
      std::memcpy(&head, from, 4);
      std::memcpy(&tail, from + n - 4, 4);
      flags = bad(uint64_t{head} << 32 | tail);
      std::memcpy(to, &head, 4);
      std::memcpy(to + n - 4, &tail, 4);
    } else {
      word = 0x4141414141414141;  // 'A's, which pass every test
      for (size_t i = 0; i < n; ++i) {
        word = word << 8 | static_cast<unsigned char>(from[i]);
        to[i] = from[i];
      }
      flags = bad(word);
    }
    if (flags) return false;
    size_ += n;
    return true;
  }

  // Each byte as two upper-case hex digits, without separators.
  void HexBytes(std::string_view bytes);

  // Hands on what was made once it fills a block (unless held).
  void Block() {
    if (size_ >= kBlock && !held_) Flush(false);
  }
  bool Full() const { return size_ >= kBlock; }
  // The bytes made and not handed on yet.
  size_t Size() const { return size_; }

  // From Hold on, what is made is kept until Release hands it on (at the
  // next Block or Finish) or Discard drops it. Holding again while held
  // changes nothing.
  void Hold() {
    if (!held_) heldFrom_ = size_;
    held_ = true;
  }
  bool Held() const { return held_; }
  void Release() { held_ = false; }
  void Discard() {
    size_ = heldFrom_;
    held_ = false;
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

  static void Copy8(char* to, const char* from) { std::memcpy(to, from, 8); }
  static const char kDigitPairs[201];
  static const uint64_t kPowersOfTen[20];
  static const char kHexPairs[513];

  std::unique_ptr<char[]> bytes_;
  size_t size_ = 0;
  size_t capacity_ = 0;
  std::FILE* file_ = nullptr;
  std::unique_ptr<std::string> kept_;  // the text, when there is no file
  bool scriptSafe_ = false;
  bool ok_ = true;
  bool held_ = false;
  size_t heldFrom_ = 0;  // where the text held starts
};

}  // namespace host
}  // namespace zud
