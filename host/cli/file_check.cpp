#include "host/cli/file_check.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/views/file_kinds.h"
#include "host/views/host_texts.h"

namespace zud {
namespace host {
namespace {

// "68 65 6C 6C ("hell")": the bytes in hex and as characters, '.' for those
// that are not printable ASCII.
std::string FirstBytes(const unsigned char* bytes, size_t n) {
  std::string hex, chars;
  for (size_t i = 0; i < n; ++i) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%s%02X", i ? " " : "", bytes[i]);
    hex += buf;
    chars += bytes[i] >= 0x20 && bytes[i] < 0x7F ? static_cast<char>(bytes[i]) : '.';
  }
  return hex + " (\"" + chars + "\")";
}

}  // namespace

std::string WhyUnreadable(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::strerror(errno);
  std::fclose(file);
  return std::string();
}

std::string WhyRefused(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::strerror(errno);
  unsigned char first[4];
  const size_t n = std::fread(first, 1, sizeof first, file);
  std::fseek(file, 0, SEEK_END);
  const long long size = static_cast<long long>(std::ftell(file));
  std::fclose(file);
  if (n == 0) return Text(HostText::RefusedEmpty);
  if (size > 0xFFFFFFFFll) return Text(HostText::RefusedTooLarge);
  std::string why = Format(HostText::RefusedBytes, FirstBytes(first, n).c_str());
  const std::string ext = LowerExtension(path);
  const bool side = SideFileRowOf(path) != nullptr;
  if (ext.empty()) why += Format(HostText::RefusedNoExtension, SideFileExtensionList().c_str());
  else if (!side && ext != ".psd" && ext != ".psb") why += Format(HostText::RefusedExtension, ext.c_str(), SideFileExtensionList().c_str());
  return why;
}

}  // namespace host
}  // namespace zud
