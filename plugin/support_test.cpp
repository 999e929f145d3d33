// Which files the plug-in takes: 1 a document, 2 a side file known by its
// extension, 0 neither.
#include <cstring>
#include <string>

#include "input/input_file.h"
#include "input/names.h"
#include "plugin/zud_api.h"
#include "psd/document/document.h"
#include "sidefiles/side_files.h"

namespace {

// Hosts from this version on also put a byte count and an extension in the buffer.
constexpr int kBufferExtensionHostVersion = 1110;

// Joins the bytes with the first one highest (01 02 03 04 gives 0x01020304). The signature is
// tested before anything else, so a document is recognised whatever its extension or count; a side
// file needs a count other than 0.
int Classify(const uint8_t first[4], uint64_t count, const std::string& extension) {
  const uint32_t signature = static_cast<uint32_t>(first[0]) << 24 | static_cast<uint32_t>(first[1]) << 16 |
                             static_cast<uint32_t>(first[2]) << 8 | first[3];
  if (signature == zud::kPsdSignature) return 1;
  if (count == 0) return 0;
  return zud::SideFileOf(extension.c_str()) ? 2 : 0;
}

int FromFile(const char* path) {
  zud::InputFile file;
  if (!path || !file.Open(path)) return 0;
  int64_t size = file.FileSize();
  if (size <= 0 || size > 0xFFFFFFFFll) return 0;
  std::string extension = zud::ExtensionOf(path);
  uint8_t first[4];
  // A file shorter than four bytes is turned down, even with a side file's extension.
  if (file.ReadBytes(4, first) != 4) return 0;
  return Classify(first, static_cast<uint64_t>(size), extension);
}

int FromHostBuffer(const char* buffer, int hostVersion) {
  if (!buffer) return 0;
  uint8_t first[4];
  std::memcpy(first, buffer, 4);
  uint32_t count = 0;
  std::string extension;
  // For an older host the count stays 0, so Classify can only recognise a document.
  if (hostVersion >= kBufferExtensionHostVersion) {
    std::memcpy(&count, buffer + kHostBufferCount, 4);
    // Read up to its null, which the host must supply.
    extension = buffer + kHostBufferExtension;
  }
  return Classify(first, count, extension);
}

}  // namespace

extern "C" ZUD_EXPORT int ZUD_CALL ZUD_IsSupported(const char* nameOrBuffer, int mode, int hostVersion) {
  return mode != 0 ? FromFile(nameOrBuffer) : FromHostBuffer(nameOrBuffer, hostVersion);
}
