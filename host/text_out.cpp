#include "host/text_out.h"

#include <algorithm>

namespace zud {
namespace host {
namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// "00" to "99", two characters each.
struct DigitPairs {
  char pairs[200];
  constexpr DigitPairs() : pairs() {
    for (int i = 0; i < 100; ++i) {
      pairs[2 * i] = static_cast<char>('0' + i / 10);
      pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr DigitPairs kDigitPairs;

}  // namespace

void TextOut::Decimal(uint64_t n) {
  char buf[20];
  char* at = buf + sizeof buf;
  while (n >= 100) {
    const unsigned pair = static_cast<unsigned>(n % 100);
    n /= 100;
    at -= 2;
    std::memcpy(at, kDigitPairs.pairs + 2 * pair, 2);
  }
  if (n >= 10) {
    at -= 2;
    std::memcpy(at, kDigitPairs.pairs + 2 * n, 2);
  } else {
    *--at = static_cast<char>('0' + n);
  }
  Put(at, static_cast<size_t>(buf + sizeof buf - at));
}

void TextOut::Hex(uint64_t n, size_t width) {
  char buf[16];
  char* at = buf + sizeof buf;
  do {
    *--at = kHexDigits[n & 0xF];
    n >>= 4;
  } while (n != 0 || static_cast<size_t>(buf + sizeof buf - at) < width);
  Put(at, static_cast<size_t>(buf + sizeof buf - at));
}

void TextOut::HexBytes(std::string_view bytes) {
  char* out = Room(bytes.size() * 2);
  for (unsigned char c : bytes) {
    *out++ = kHexDigits[c >> 4];
    *out++ = kHexDigits[c & 15];
  }
  size_ += bytes.size() * 2;
}

void TextOut::Grow(size_t n) {
  const size_t capacity = std::max(2 * capacity_, std::max(size_ + n, kBlock + 4096));
  std::unique_ptr<char[]> bytes(new char[capacity]);
  if (size_) std::memcpy(bytes.get(), bytes_.get(), size_);
  bytes_ = std::move(bytes);
  capacity_ = capacity;
}

void TextOut::Write(const char* text, size_t n) {
  if (n == 0) return;
  if (file_) ok_ = std::fwrite(text, 1, n, file_) == n && ok_;
  else kept_->append(text, n);
}

void TextOut::Flush(bool last) {
  if (scriptSafe_) return WriteScriptSafe(last);
  Write(bytes_.get(), size_);
  size_ = 0;
}

void TextOut::ScriptSafe(bool on) {
  Flush(true);
  scriptSafe_ = on;
}

// "</" and "<!--" can only start at a '<', which is rare in the views' text.
// A '<' too close to the end of the block to tell waits for the next one.
void TextOut::WriteScriptSafe(bool last) {
  char* const text = bytes_.get();
  const char* const end = text + size_;
  const char* run = text;   // the start of what is still to be written
  const char* held = end;   // the start of what waits for the next block
  for (const char* at = text; at < end; ++at) {
    at = static_cast<const char*>(std::memchr(at, '<', static_cast<size_t>(end - at)));
    if (!at) break;
    const size_t after = static_cast<size_t>(end - at - 1);
    if (after >= 1 && at[1] == '/') {
      Write(run, static_cast<size_t>(at + 1 - run));
      Write("\\", 1);
      run = at + 1;
    } else if (after >= 3 && std::memcmp(at + 1, "!--", 3) == 0) {
      Write(run, static_cast<size_t>(at + 1 - run));
      Write("\\u0021", 6);
      run = at + 2;
    } else if (!last && after < 3 && std::memcmp(at + 1, "!--", after) == 0) {
      held = at;  // "<", "<!" or "<!-" at the end
      break;
    }
  }
  Write(run, static_cast<size_t>(held - run));
  size_ = static_cast<size_t>(end - held);
  std::memmove(text, held, size_);
}

}  // namespace host
}  // namespace zud
