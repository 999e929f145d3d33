/*
 * Puts into words why a file could not be opened or was not accepted for analysis. WhyUnreadable
 * asks the system and returns an empty string when the file opens; WhyRefused looks at the size,
 * the first bytes and the extension, and builds its answer from the host's texts.
 */
#include "host/cli/file_check.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/views/host_texts.h"

namespace zud {
namespace host {
namespace {

const char* const kSideFileExtensions[] = {".atn", ".aco", ".act", ".acv", ".crv", ".ado"};
const char kSideFileList[] = ".atn .aco .act .acv .crv .ado";

std::string LowerExtension(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  // A dot before the last separator belongs to a directory, so "a.b/file" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext;
}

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
  // Tested separately because on some systems opening a directory for reading succeeds.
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
  // A file shorter than four bytes is described by the bytes it has; only a count of zero is
  // reported as empty.
  const size_t n = std::fread(first, 1, sizeof first, file);
  std::fseek(file, 0, SEEK_END);
  const long long size = static_cast<long long>(std::ftell(file));
  std::fclose(file);
  if (n == 0) return Text(HostText::RefusedEmpty);
  if (size > 0xFFFFFFFFll) return Text(HostText::RefusedTooLarge);
  std::string why = Format(HostText::RefusedBytes, FirstBytes(first, n).c_str());
  const std::string ext = LowerExtension(path);
  bool side = false;
  for (const char* known : kSideFileExtensions) side = side || ext == known;
  // The hint about extensions is added only where the name may be the cause: "x.PSD" and "x.aco"
  // get the first bytes alone, "x.txt" also gets the list of side-file extensions.
  if (ext.empty()) why += Format(HostText::RefusedNoExtension, kSideFileList);
  else if (!side && ext != ".psd" && ext != ".psb") why += Format(HostText::RefusedExtension, ext.c_str(), kSideFileList);
  return why;
}

}  // namespace host
}  // namespace zud
