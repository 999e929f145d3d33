/*
 * Serves a file's bytes on demand and turns them into UTF-8. FileBytes::At loads on its first call
 * and then hands out views that last as long as the object; under Emscripten it reads ranges,
 * elsewhere it maps the file or reads it whole. UnicodeFields::IsUnicode fetches a field through
 * At, tests it against the two count forms and decodes its units, while DecodeChars chooses one
 * encoding for 8-bit text. IsUtf8 and Utf8Replacing share Utf8Character, so they agree on what is
 * valid.
 */
#include "host/views/file_text.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/codepage.h"

namespace zud {
namespace host {
namespace {

// Big-endian UTF-16 units, `stride` bytes apart, as UTF-8; a lone surrogate
// becomes U+FFFD. Zero units at the end (a terminator some writers add) are
// left out.
std::string Utf16ToUtf8(std::string_view bytes, size_t stride) {
  std::vector<uint16_t> units;
  // A stride of 4 takes the first two bytes of each group of four; a single byte left over at the
  // end is ignored.
  for (size_t i = 0; i + 2 <= bytes.size(); i += stride)
    units.push_back(static_cast<uint16_t>(static_cast<uint8_t>(bytes[i]) << 8 | static_cast<uint8_t>(bytes[i + 1])));
  while (!units.empty() && units.back() == 0) units.pop_back();
  std::string out;
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t c = units[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      // Each half of the pair gives 10 bits: D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200 =
      // 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    platform::AppendUtf8(c, out);
  }
  return out;
}

// The characters of 0x80 to 0x9F in Windows-1252; 0 where it has none.
const uint16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    uint32_t u = c;
    // Outside this range a byte is its own code point. 0x80 becomes U+20AC, and 0x81, which has no
    // character, becomes U+FFFD.
    if (c >= 0x80 && c < 0xA0) u = kWindows1252High[c - 0x80] ? kWindows1252High[c - 0x80] : 0xFFFD;
    platform::AppendUtf8(u, out);
  }
  return out;
}

// Reads four bytes without checking the length, so the caller must have made sure of it.
uint32_t BigEndian32(std::string_view b) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[0])) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(b[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[2])) << 8 | static_cast<uint8_t>(b[3]);
}

}  // namespace

FileBytes::~FileBytes() {
#ifndef _WIN32
  // Views handed out by At point into this mapping and end with it.
  if (mapped_) munmap(const_cast<char*>(bytes_), static_cast<size_t>(size_));
#endif
}

#ifdef __EMSCRIPTEN__

// Takes just the size here. If stat fails or the path is no regular file, the size stays 0 and At
// returns empty views.
void FileBytes::Load() const {
  loaded_ = true;
  struct stat st;
  if (stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) size_ = static_cast<uint64_t>(st.st_size);
}

namespace {
constexpr uint64_t kBlockBytes = 64 * 1024;

std::string ReadRange(const std::string& path, uint64_t offset, uint64_t n) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  std::string bytes(static_cast<size_t>(n), '\0');
  in.read(&bytes[0], static_cast<std::streamsize>(n));
  // Cut to what was really read, so a short read or a file that did not open leaves no padding
  // zeros behind.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}
}  // namespace

// The index must lie within the file, or the subtraction for the last, shorter block would wrap.
// Map nodes do not move, so earlier views survive later insertions.
std::string_view FileBytes::Block(uint64_t index) const {
  auto it = blocks_.find(index);
  if (it == blocks_.end()) {
    const uint64_t offset = index * kBlockBytes;
    it = blocks_.emplace(index, ReadRange(path_, offset, std::min(kBlockBytes, size_ - offset))).first;
  }
  return it->second;
}

std::string_view FileBytes::At(uint64_t offset, uint64_t size) const {
  if (!loaded_) Load();
  if (offset >= size_) return std::string_view();
  // Clamped by subtraction because offset + size could overflow.
  const uint64_t n = size < size_ - offset ? size : size_ - offset;
  if (n == 0) return std::string_view();
  // With 64 KiB blocks, 10 bytes at 65530 end at 65539 and so touch blocks 0 and 1; such a range
  // is read by itself below.
  if (offset / kBlockBytes == (offset + n - 1) / kBlockBytes) {
    const std::string_view block = Block(offset / kBlockBytes);
    const uint64_t at = offset % kBlockBytes;
    // The block can be shorter than the size promised if its read fell short, and substr would
    // throw on a start past its end.
    return at >= block.size() ? std::string_view() : block.substr(static_cast<size_t>(at), static_cast<size_t>(n));
  }
  pieces_.push_back(ReadRange(path_, offset, n));
  return pieces_.back();
}

#else

void FileBytes::Load() const {
  // Set before anything can fail, so a file that does not open is not tried again on each call and
  // simply counts as empty.
  loaded_ = true;
#ifndef _WIN32
  const int fd = open(path_.c_str(), O_RDONLY);
  if (fd < 0) return;
  struct stat st;
  // mmap refuses a length of zero, and a size from something other than a regular file says
  // nothing of its content; both go to the stream below.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    void* map = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (map != MAP_FAILED) {
      bytes_ = static_cast<const char*>(map);
      size_ = static_cast<uint64_t>(st.st_size);
      mapped_ = true;
    }
  }
  // The mapping outlives the descriptor, so it can be closed either way.
  close(fd);
  if (mapped_) return;
#endif
  std::ifstream in(path_, std::ios::binary);
  read_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  bytes_ = read_.data();
  size_ = read_.size();
}

std::string_view FileBytes::At(uint64_t offset, uint64_t size) const {
  if (!loaded_) Load();
  if (offset >= size_) return std::string_view();
  const uint64_t n = size < size_ - offset ? size : size_ - offset;
  return std::string_view(bytes_ + offset, static_cast<size_t>(n));
}

#endif

const char* EncodingName(Encoding e) {
  switch (e) {
    case Encoding::Ascii: return "ascii";
    case Encoding::Utf8: return "utf-8";
    case Encoding::ShiftJis: return "shift-jis";
    case Encoding::Windows1252: return "windows-1252";
  }
  return "ascii";
}

namespace {

// How many bytes of a strict UTF-8 character start at `p` (before `end`):
// all of them, or 0 with `good` the number of those that fit before the
// first that does not (0 when the first starts no character).
size_t Utf8Character(const unsigned char* p, const unsigned char* end, size_t& good) {
  const unsigned char c = *p;
  good = 0;
  if (c < 0x80) return 1;
  size_t n;
  // The second byte's range carries the strictness: from A0 after E0 and from 90 after F0 shuts
  // out overlong forms, up to 9F after ED shuts out surrogates, and up to 8F after F4 keeps to
  // U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (c >= 0xC2 && c <= 0xDF) n = 1;
  else if (c >= 0xE0 && c <= 0xEF) n = 2, low = c == 0xE0 ? 0xA0 : 0x80, high = c == 0xED ? 0x9F : 0xBF;
  else if (c >= 0xF0 && c <= 0xF4) n = 3, low = c == 0xF0 ? 0x90 : 0x80, high = c == 0xF4 ? 0x8F : 0xBF;
  else return 0;
  // On failure `good` is left at the count of fitting bytes: E2 82 41 fails at the third byte with
  // `good` 2.
  for (good = 1; good <= n; ++good) {
    if (p + good >= end) return 0;
    const unsigned char b = p[good];
    if (good == 1 ? b < low || b > high : (b & 0xC0) != 0x80) return 0;
  }
  return n + 1;
}

}  // namespace

bool IsUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  size_t good;
  while (p < end) {
    const size_t n = Utf8Character(p, end, good);
    if (!n) return false;
    p += n;
  }
  return true;
}

std::string Utf8Replacing(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  std::string out;
  out.reserve(s.size() + 8);
  size_t good;
  while (p < end) {
    const size_t n = Utf8Character(p, end, good);
    if (n) {
      out.append(reinterpret_cast<const char*>(p), n);
      p += n;
    } else {
      out += "\xEF\xBF\xBD";
      // Moves on by at least one byte, or a bad first byte would loop forever. E2 82 41 gives one
      // U+FFFD, then "A".
      p += good ? good : 1;
    }
  }
  return out;
}

std::string DecodeChars(std::string_view bytes, bool converted, Encoding* used) {
  bool ascii = true;
  for (unsigned char c : bytes) ascii = ascii && c < 0x80;
  if (ascii) {
    *used = Encoding::Ascii;
    return std::string(bytes);
  }
  // Asked before the UTF-8 test, since converted Shift-JIS bytes can happen to form valid UTF-8
  // and would then be read wrongly.
  if (converted) {
    *used = Encoding::ShiftJis;
    return platform::SjisToUtf8(std::string(bytes));
  }
  if (IsUtf8(bytes)) {
    *used = Encoding::Utf8;
    return std::string(bytes);
  }
  *used = Encoding::Windows1252;
  return Windows1252ToUtf8(bytes);
}

std::string TerminalUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    char buf[12];
    if (c < 0x20 || c == 0x7F) {
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
      // U+0080 to U+009F: the C1 controls
      std::snprintf(buf, sizeof buf, "\\u{%02X}", static_cast<unsigned char>(utf8[i + 1]));
      out += buf;
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool IsRollbackNote(std::string_view note) {
  static constexpr std::string_view kGuardNote = "The analysis was skipped from this descriptor block";
  // substr shortens to what is there, so a note shorter than the prefix compares unequal.
  return note.substr(0, kGuardNote.size()) == kGuardNote;
}

// The slots are compared by address, so the form with a separate count field is found just for an
// item that stands in one of the two places given to Follow; a copy can match by its own count
// alone.
bool UnicodeFields::IsUnicode(const decode::ItemView& item, std::string* utf8) const {
  if (!file_ || item.kind != decode::Item::Field || !item.hasOffset || !item.hasSize || item.size < 2) return false;
  const uint64_t size = item.size;
  // A count field right before it, ending where it starts.
  const decode::ItemView* before = !slots_ ? nullptr : &item == &slots_[0] ? &slots_[1] : &item == &slots_[1] ? &slots_[0] : nullptr;
  if (before && before->kind == decode::Item::Field && before->hasOffset && before->hasSize && before->size == 4 &&
      before->offset + 4 == item.offset && before->partCount) {
    const decode::ItemView& p = *before;
    uint64_t count = 0;
    bool isCount = false;
    p.ForEachPart([&](const decode::PartView& part) {
      if (!isCount && part.kind == decode::Part::Value && part.format == 0 && part.bytes.size() == 4) {
        // Part bytes are little-endian, so the loop runs from the last: 05 00 00 00 gives 5.
        for (size_t i = 4; i-- > 0;) count = count << 8 | static_cast<uint8_t>(part.bytes[i]);
        isCount = true;
      }
    });
    // A count of 5 fits a size of 10 with stride 2 or a size of 20 with stride 4. The count is
    // 64-bit, so the products cannot overflow.
    const size_t stride = isCount && count * 2 == size ? 2 : isCount && count * 4 == size ? 4 : 0;
    if (stride) {
      const std::string_view bytes = file_->At(item.offset, size);
      // A field cut off by the end of the file is not accepted, though its count fits.
      if (bytes.size() != size) return false;
      if (utf8) *utf8 = Utf16ToUtf8(bytes, stride);
      return true;
    }
  }
  // Its own count ahead of its units.
  if (size < 6 || size % 2 != 0) return false;
  const std::string_view head = file_->At(item.offset, 4);
  // A count of 5 needs a size of 5 * 2 + 4 = 14. The count is widened first, so a huge one cannot
  // wrap into a match.
  if (head.size() != 4 || uint64_t{BigEndian32(head)} * 2 + 4 != size) return false;
  const std::string_view bytes = file_->At(item.offset + 4, size - 4);
  if (bytes.size() != size - 4) return false;
  if (utf8) *utf8 = Utf16ToUtf8(bytes, 2);
  return true;
}

}  // namespace host
}  // namespace zud
