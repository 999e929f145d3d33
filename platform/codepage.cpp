#include "platform/codepage.h"

#include <vector>

#ifdef _WIN32
#include <windows.h>
#elif defined(ZUD_CP932_TABLE)
#include "cp932_table.h"
#else
#include <cerrno>
#include <cstring>
#include <iconv.h>
#endif

namespace platform {

namespace {

// Characters whose Shift-JIS form code page 932 files under another code
// point (the JIS yen sign, overline, dashes, wave dash and the like): they are
// written with the bytes of their twin, the same on every platform.
uint16_t Cp932Twin(uint16_t unit) {
  switch (unit) {
    case 0x00A2: return 0xFFE0;  // cent sign
    case 0x00A3: return 0xFFE1;  // pound sign
    case 0x00A5: return 0x005C;  // yen sign
    case 0x00AC: return 0xFFE2;  // not sign
    case 0x2014: return 0x2015;  // em dash
    case 0x2016: return 0x2225;  // double vertical line
    case 0x203E: return 0x007E;  // overline
    case 0x2212: return 0xFF0D;  // minus sign
    case 0x301C: return 0xFF5E;  // wave dash
    default: return unit;
  }
}


// Code page 932 writes the 128 ASCII characters as their own bytes, both
// ways, so text made of them alone needs no converter.
template <typename Unit>
bool AllAscii(const Unit* units, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (static_cast<uint32_t>(units[i]) >= 0x80) return false;
  return true;
}
template <typename Unit>
bool CopyAscii(const Unit* units, size_t count, std::string& out) {
  if (!AllAscii(units, count)) return false;
  out.assign(count, '\0');
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<char>(units[i]);
  return true;
}

}  // namespace

#ifdef _WIN32

bool Utf16ToSjis(const uint16_t* units, size_t count, std::string& out) {
  if (CopyAscii(units, count, out)) return true;
  out.clear();
  if (count == 0) return true;
  std::vector<wchar_t> twins(units, units + count);
  for (wchar_t& c : twins) c = static_cast<wchar_t>(Cp932Twin(static_cast<uint16_t>(c)));
  const wchar_t* w = twins.data();
  // Without best fit a character that has no Shift-JIS form (an a with
  // diaeresis, say) fails the conversion instead of becoming a look-alike.
  const DWORD flags = WC_NO_BEST_FIT_CHARS;
  BOOL lossy = FALSE;
  int n = WideCharToMultiByte(932, flags, w, static_cast<int>(count), nullptr, 0, nullptr, &lossy);
  if (n <= 0 || lossy) return false;
  out.resize(static_cast<size_t>(n));
  WideCharToMultiByte(932, flags, w, static_cast<int>(count), &out[0], n, nullptr, nullptr);
  return true;
}

bool Utf8ToSjis(const std::string& utf8, std::string& out) {
  if (CopyAscii(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), out)) return true;
  out.clear();
  if (utf8.empty()) return true;
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (n <= 0) return false;
  std::vector<wchar_t> w(static_cast<size_t>(n));
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return Utf16ToSjis(reinterpret_cast<const uint16_t*>(w.data()), w.size(), out);
}

std::string SjisToUtf8(const std::string& sjis) {
  if (AllAscii(reinterpret_cast<const unsigned char*>(sjis.data()), sjis.size())) return sjis;
  if (sjis.empty()) return std::string();
  int n = MultiByteToWideChar(932, 0, sjis.data(), static_cast<int>(sjis.size()), nullptr, 0);
  if (n <= 0) return std::string();
  std::vector<wchar_t> w(static_cast<size_t>(n));
  MultiByteToWideChar(932, 0, sjis.data(), static_cast<int>(sjis.size()), w.data(), n);
  int m = WideCharToMultiByte(CP_UTF8, 0, w.data(), n, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(m), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), n, &out[0], m, nullptr, nullptr);
  return out;
}

#elif defined(ZUD_CP932_TABLE)

// Where the C library's converter knows another Shift-JIS than the system's
// (the browser build's), the conversion goes through tables made from the
// system converter by cp932_table_maker: the same bytes, character by
// character, as the iconv conversion below gives.
namespace {

// A code point's bytes, or false when it has none.
bool PutSjis(uint32_t code, std::string& out) {
  if (code > 0xFFFF) return false;
  const uint16_t sjis = kCp932FromUnicode[code];
  if (sjis == kCp932None) return false;
  if (sjis > 0xFF) out += static_cast<char>(sjis >> 8);
  out += static_cast<char>(sjis & 0xFF);
  return true;
}

// Code points that code page 932 writes as single bytes of its own, which the
// converter of the system does not know; -1 for every other unit.
int Cp932SingleByte(uint16_t unit) {
  if (unit == 0x0080) return 0x80;
  if (unit == 0xF8F0) return 0xA0;
  if (unit >= 0xF8F1 && unit <= 0xF8F3) return 0xFD + (unit - 0xF8F1);
  return -1;
}


// The next code point of strict UTF-8 at `i` (advanced past it); false for a
// malformed, overlong or surrogate sequence.
bool NextUtf8(const std::string& s, size_t& i, uint32_t& code) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  const int length = c < 0x80 ? 1 : c < 0xC2 ? 0 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 0;
  if (length == 0 || i + length > s.size()) return false;
  code = length == 1 ? c : c & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const unsigned char t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return false;
    code = code << 6 | (t & 0x3F);
  }
  static const uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
  i += length;
  return true;
}

}  // namespace

bool Utf16ToSjis(const uint16_t* units, size_t count, std::string& out) {
  if (CopyAscii(units, count, out)) return true;
  out.clear();
  for (size_t i = 0; i < count; ++i) {
    const int single = Cp932SingleByte(units[i]);
    if (single >= 0) {
      out += static_cast<char>(single);
    } else if (!PutSjis(Cp932Twin(units[i]), out)) {
      return false;  // a surrogate too: no character beyond the first plane has a form
    }
  }
  return true;
}

bool Utf8ToSjis(const std::string& utf8, std::string& out) {
  if (CopyAscii(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), out)) return true;
  out.clear();
  for (size_t i = 0; i < utf8.size();) {
    uint32_t code = 0;
    if (!NextUtf8(utf8, i, code) || !PutSjis(code, out)) return false;
  }
  return true;
}

std::string SjisToUtf8(const std::string& sjis) {
  if (AllAscii(reinterpret_cast<const unsigned char*>(sjis.data()), sjis.size())) return sjis;
  std::string out;
  const size_t n = sjis.size();
  for (size_t i = 0; i < n;) {
    const unsigned char b = static_cast<unsigned char>(sjis[i]);
    const int lead = kCp932Lead[b];
    if (lead >= 0 && i + 1 < n) {
      const uint16_t code = kCp932ToUnicodePairs[lead][static_cast<unsigned char>(sjis[i + 1])];
      if (code != 0) {
        AppendUtf8(code, out);
        i += 2;
        continue;
      }
    }
    const uint16_t code = kCp932ToUnicodeSingle[b];
    if (code != 0 || b == 0) AppendUtf8(code, out);
    else out += "\xEF\xBF\xBD";  // U+FFFD
    ++i;
  }
  return out;
}

#else

namespace {
// The converters of the few directions used, opened once each and kept: opening
// one costs far more than converting a name. Each use starts from the
// converter's initial state. A converter keeps state while it converts, so
// each thread has its own.
iconv_t Converter(const char* to, const char* from) {
  struct Open {
    const char* to;
    const char* from;
    iconv_t cd;
  };
  struct Cache {
    Open open[4] = {};
    int count = 0;
    ~Cache() {
      for (int i = 0; i < count; ++i)
        if (open[i].cd != reinterpret_cast<iconv_t>(-1)) iconv_close(open[i].cd);
    }
  };
  thread_local Cache cache;
  for (int i = 0; i < cache.count; ++i) {
    Open& o = cache.open[i];
    if (std::strcmp(o.to, to) == 0 && std::strcmp(o.from, from) == 0) {
      if (o.cd != reinterpret_cast<iconv_t>(-1)) iconv(o.cd, nullptr, nullptr, nullptr, nullptr);
      return o.cd;
    }
  }
  if (cache.count == 4) {  // full: the last one makes room
    --cache.count;
    if (cache.open[cache.count].cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cache.open[cache.count].cd);
  }
  iconv_t cd = iconv_open(to, from);
  cache.open[cache.count++] = Open{to, from, cd};
  return cd;
}

// Runs iconv over the whole input; false on any invalid or unconvertible sequence.
bool Convert(const char* to, const char* from, const char* in, size_t inBytes, std::string& out,
             bool replaceInvalid) {
  out.clear();
  iconv_t cd = Converter(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::vector<char> buf(inBytes * 4 + 16);
  char* src = const_cast<char*>(in);
  size_t left = inBytes;
  bool ok = true;
  while (left > 0) {
    char* dst = buf.data();
    size_t room = buf.size();
    size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf.data(), static_cast<size_t>(dst - buf.data()));
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      if (!replaceInvalid) { ok = false; break; }
      out += "\xEF\xBF\xBD";  // U+FFFD
      ++src;
      --left;
    } else if (r > 0 && !replaceInvalid) {
      ok = false;  // irreversible conversion: a character had no exact form
      break;
    }
  }
  return ok;
}

// Code points that code page 932 writes as single bytes of its own, which the
// converter here does not know; -1 for every other unit.
int Cp932SingleByte(uint16_t unit) {
  if (unit == 0x0080) return 0x80;
  if (unit == 0xF8F0) return 0xA0;
  if (unit >= 0xF8F1 && unit <= 0xF8F3) return 0xFD + (unit - 0xF8F1);
  return -1;
}
}  // namespace

bool Utf16ToSjis(const uint16_t* units, size_t count, std::string& out) {
  if (CopyAscii(units, count, out)) return true;
  out.clear();
  std::vector<char> le;
  le.reserve(count * 2);
  std::string part;
  auto flush = [&]() {
    if (le.empty()) return true;
    if (!Convert("CP932", "UTF-16LE", le.data(), le.size(), part, false)) return false;
    out += part;
    le.clear();
    return true;
  };
  for (size_t i = 0; i < count; ++i) {
    const int single = Cp932SingleByte(units[i]);
    if (single >= 0) {
      if (!flush()) return false;
      out += static_cast<char>(single);
      continue;
    }
    const uint16_t unit = Cp932Twin(units[i]);
    le.push_back(static_cast<char>(unit & 0xFF));
    le.push_back(static_cast<char>(unit >> 8));
  }
  return flush();
}

bool Utf8ToSjis(const std::string& utf8, std::string& out) {
  if (CopyAscii(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), out)) return true;
  return Convert("CP932", "UTF-8", utf8.data(), utf8.size(), out, false);
}

std::string SjisToUtf8(const std::string& sjis) {
  if (AllAscii(reinterpret_cast<const unsigned char*>(sjis.data()), sjis.size())) return sjis;
  std::string out;
  Convert("UTF-8", "CP932", sjis.data(), sjis.size(), out, true);
  return out;
}

#endif

void AppendUtf8(uint32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace platform
