#include "platform/codepage.h"

#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <iconv.h>
#endif

namespace platform {

#ifdef _WIN32

bool Utf16ToSjis(const uint16_t* units, size_t count, std::string& out) {
  out.clear();
  if (count == 0) return true;
  const wchar_t* w = reinterpret_cast<const wchar_t*>(units);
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
  out.clear();
  if (utf8.empty()) return true;
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (n <= 0) return false;
  std::vector<wchar_t> w(static_cast<size_t>(n));
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return Utf16ToSjis(reinterpret_cast<const uint16_t*>(w.data()), w.size(), out);
}

std::string SjisToUtf8(const std::string& sjis) {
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

#else

namespace {
// Runs iconv over the whole input; false on any invalid or unconvertible sequence.
bool Convert(const char* to, const char* from, const char* in, size_t inBytes, std::string& out,
             bool replaceInvalid) {
  out.clear();
  iconv_t cd = iconv_open(to, from);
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
  iconv_close(cd);
  return ok;
}
}  // namespace

bool Utf16ToSjis(const uint16_t* units, size_t count, std::string& out) {
  std::vector<char> le(count * 2);
  for (size_t i = 0; i < count; ++i) {
    le[2 * i] = static_cast<char>(units[i] & 0xFF);
    le[2 * i + 1] = static_cast<char>(units[i] >> 8);
  }
  return Convert("CP932", "UTF-16LE", le.data(), le.size(), out, false);
}

bool Utf8ToSjis(const std::string& utf8, std::string& out) {
  return Convert("CP932", "UTF-8", utf8.data(), utf8.size(), out, false);
}

std::string SjisToUtf8(const std::string& sjis) {
  std::string out;
  Convert("UTF-8", "CP932", sjis.data(), sjis.size(), out, true);
  return out;
}

#endif

}  // namespace platform
