// A plug-in for checking the stand-in host on its own: it hands back the
// bytes of the file it is given as the analyzed data, and the bytes of
// FILE.report, when that exists, as the report. It refuses a relative path
// and an empty file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "plugin/zud_api.h"

namespace {

std::string g_error = "[ECHO] No error!";

bool ReadWhole(const std::string& path, std::string& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[4096];
  size_t n;
  out.clear();
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return true;
}

bool IsAbsolute(const char* path) {
#ifdef _WIN32
  return path[0] && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
#else
  return path[0] == '/';
#endif
}

HLOCAL Block(const std::string& bytes, size_t extraZeros) {
  HLOCAL block = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, bytes.size() + extraZeros);
  std::memcpy(LocalLock(block), bytes.data(), bytes.size());
  LocalUnlock(block);
  return block;
}

uint32_t Fail(const char* message) {
  g_error = message;
  return 0;
}

// Copies what fits; the terminator only when there is room for it.
void Fill(char* field, size_t width, const char* text) {
  const size_t n = std::min(std::strlen(text), width);
  std::memcpy(field, text, n);
  if (n < width) field[n] = '\0';
}

}  // namespace

extern "C" ZUD_EXPORT int ZUD_CALL ZUD_GetPluginInfo(ZudPluginInfo* info) {
  Fill(info->interfaceId, sizeof info->interfaceId, "ECHO0001");
  Fill(info->key, sizeof info->key, "0123456789ABCDEFGH");  // one more than fits: no terminator
  Fill(info->description, sizeof info->description, "Echo \x95\x5C\nsecond line");
  Fill(info->fileType, sizeof info->fileType, "Any file(*.*)");
  Fill(info->patterns, sizeof info->patterns, "*.*");
  return 1;
}

extern "C" ZUD_EXPORT int ZUD_CALL ZUD_IsSupported(const char*, int, int) { return 1; }

extern "C" ZUD_EXPORT uint32_t ZUD_CALL ZUD_GetHeadAnalyzedData(const char* path, HLOCAL* data, void*, uint32_t,
                                                               int, HLOCAL* report) {
  if (!IsAbsolute(path)) return Fail("[ECHO] The path is not absolute!");
  std::string bytes, text;
  if (!ReadWhole(path, bytes) || bytes.empty()) return Fail("[ECHO] Nothing to hand over!");
  *data = Block(bytes, 0);
  if (report) *report = ReadWhole(std::string(path) + ".report", text) ? Block(text, 1) : nullptr;
  return static_cast<uint32_t>(bytes.size());
}

extern "C" ZUD_EXPORT int ZUD_CALL ZUD_SetLanguage(int) { return 1; }

extern "C" ZUD_EXPORT int ZUD_CALL ZUD_GetLastErrMsg(char* buffer) {
  std::memcpy(buffer, g_error.c_str(), g_error.size() + 1);
  return 1;
}

extern "C" ZUD_EXPORT int ZUD_CALL ZUD_ShowVer(void*) { return 1; }
