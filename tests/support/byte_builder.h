// Builds inputs byte by byte, big-endian as the formats store them:
//
//   ByteBuilder b;
//   b.str("8BPS").u16(1).zeros(6).u16(3).u32(50).u32(100).u16(8).u16(3);
//
// `mark`/`patch32` fill in a length once what it covers has been written.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace zud {
namespace testing {

class ByteBuilder {
 public:
  ByteBuilder& u8(uint32_t v) { bytes_.push_back(static_cast<uint8_t>(v)); return *this; }
  ByteBuilder& u16(uint32_t v) { return u8(v >> 8).u8(v); }
  ByteBuilder& u32(uint32_t v) { return u16(v >> 16).u16(v); }
  ByteBuilder& u64(uint64_t v) { return u32(static_cast<uint32_t>(v >> 32)).u32(static_cast<uint32_t>(v)); }
  ByteBuilder& i16(int32_t v) { return u16(static_cast<uint32_t>(v)); }
  ByteBuilder& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
  ByteBuilder& f64(double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    return u64(v);
  }
  // Characters without a terminator ("8BIM", "8BPS", keys).
  ByteBuilder& str(const std::string& s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); return *this; }
  // A Pascal string: length byte, characters, zero bytes up to a multiple of `align`.
  ByteBuilder& pascal(const std::string& s, size_t align = 1) {
    u8(static_cast<uint32_t>(s.size())).str(s);
    for (size_t total = s.size() + 1; total % align; ++total) u8(0);
    return *this;
  }
  // A 32-bit count and UTF-16 units, big-endian.
  ByteBuilder& unicode(const std::u16string& s) {
    u32(static_cast<uint32_t>(s.size()));
    for (char16_t c : s) u16(c);
    return *this;
  }
  ByteBuilder& zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); return *this; }
  ByteBuilder& fill(size_t n, uint8_t v) { bytes_.insert(bytes_.end(), n, v); return *this; }
  ByteBuilder& raw(const std::vector<uint8_t>& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); return *this; }
  ByteBuilder& append(const ByteBuilder& other) { return raw(other.bytes_); }

  // Remembers where a 32-bit length goes, writes a placeholder, and later
  // fills in the count of bytes written after it.
  size_t mark32() {
    size_t at = bytes_.size();
    u32(0);
    return at;
  }
  ByteBuilder& patch32(size_t at) { return set32(at, static_cast<uint32_t>(bytes_.size() - at - 4)); }
  ByteBuilder& set32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    return *this;
  }

  size_t size() const { return bytes_.size(); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

  bool writeTo(const std::string& path) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = bytes_.empty() || std::fwrite(bytes_.data(), 1, bytes_.size(), f) == bytes_.size();
    return std::fclose(f) == 0 && ok;
  }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace testing
}  // namespace zud
