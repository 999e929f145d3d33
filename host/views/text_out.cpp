/*
 * Holds TextBuffer's lookup tables, its growth and the hand-on of its blocks. Text gathers in
 * bytes_ until Flush passes it to Write, which sends it to the file or appends it to kept_. In
 * script-safe mode Flush goes through WriteScriptSafe instead, which can leave up to three bytes
 * in the block for the next call.
 */
#include "host/views/text_out.h"

#include <algorithm>

namespace zud {
namespace host {
const char TextBuffer::kDigitPairs[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
const char TextBuffer::kHexPairs[513] =
    "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F"
    "202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F"
    "404142434445464748494A4B4C4D4E4F505152535455565758595A5B5C5D5E5F"
    "606162636465666768696A6B6C6D6E6F707172737475767778797A7B7C7D7E7F"
    "808182838485868788898A8B8C8D8E8F909192939495969798999A9B9C9D9E9F"
    "A0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4B5B6B7B8B9BABBBCBDBEBF"
    "C0C1C2C3C4C5C6C7C8C9CACBCCCDCECFD0D1D2D3D4D5D6D7D8D9DADBDCDDDEDF"
    "E0E1E2E3E4E5E6E7E8E9EAEBECEDEEEFF0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF";
// WriteDecimal corrects its guess of the digit count by these: 999 has 10 bits and a guess of 3,
// and being below 1000 gets 3 digits, where 1000 gets 4.
const uint64_t TextBuffer::kPowersOfTen[20] = {1u,
                                             10u,
                                             100u,
                                             1000u,
                                             10000u,
                                             100000u,
                                             1000000u,
                                             10000000u,
                                             100000000u,
                                             1000000000u,
                                             10000000000u,
                                             100000000000u,
                                             1000000000000u,
                                             10000000000000u,
                                             100000000000000u,
                                             1000000000000000u,
                                             10000000000000000u,
                                             100000000000000000u,
                                             1000000000000000000u,
                                             10000000000000000000u};

void TextBuffer::HexBytes(std::string_view bytes) {
  char* out = Room(bytes.size() * 2);
  for (unsigned char c : bytes) {
    std::memcpy(out, kHexPairs + 2 * c, 2);
    out += 2;
  }
  size_ += bytes.size() * 2;
}

void TextBuffer::Grow(size_t n) {
  // At least doubling keeps the copying rare; the first block has 4096 bytes beyond kBlock, so
  // text that runs a little past the mark needs no growth. A pointer got from Room earlier is no
  // longer valid afterwards.
  const size_t capacity = std::max(2 * capacity_, std::max(size_ + n, kBlock + 4096));
  std::unique_ptr<char[]> bytes(new char[capacity]);
  if (size_) std::memcpy(bytes.get(), bytes_.get(), size_);
  bytes_ = std::move(bytes);
  capacity_ = capacity;
}

void TextBuffer::Write(const char* text, size_t n) {
  if (n == 0) return;
  // The write comes before ok_ in the test, so later text is still written after a failure, while
  // ok_ stays false.
  if (file_) ok_ = std::fwrite(text, 1, n, file_) == n && ok_;
  else kept_->append(text, n);
}

void TextBuffer::Flush(bool last) {
  if (scriptSafe_) return WriteScriptSafe(last);
  Write(bytes_.get(), size_);
  size_ = 0;
}

void TextBuffer::ScriptSafe(bool on) {
  // Passing true empties the block under the old mode, so no text made before the switch is
  // written by the new one.
  Flush(true);
  scriptSafe_ = on;
}

// "</" and "<!--" can only start at a '<', which is rare in the views' text.
// A '<' too close to the end of the block to tell waits for the next one.
void TextBuffer::WriteScriptSafe(bool last) {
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
      // Skips the '!' that the escape stands for; for "</" above, the slash stays in the run.
      run = at + 2;
    } else if (!last && after < 3 && std::memcmp(at + 1, "!--", after) == 0) {
      held = at;  // "<", "<!" or "<!-" at the end
      break;
    }
  }
  Write(run, static_cast<size_t>(held - run));
  size_ = static_cast<size_t>(end - held);
  // At most three bytes move to the front, where new text joins them and the '<' is tested again.
  std::memmove(text, held, size_);
}

}  // namespace host
}  // namespace zud
