/*
 * Steps over the header and the colour mode section by their lengths, then goes from one resource
 * block to the next by the stated sizes. FindThumbnail notes the position of the best candidate
 * and loads its data only after the walk. Reads go through ReadAt with absolute offsets, so none
 * depends on where the last one stopped.
 */
#include "host/views/thumbnail.h"

#include <fstream>

#include "psd/document/document.h"

namespace zud {
namespace host {
namespace {

constexpr uint64_t kHeaderSize = 26;
constexpr uint32_t kThumbnailHeader = 28;  // format, sizes, row bytes, bits and planes before the JPEG data
constexpr uint32_t kLargestThumbnail = 16u << 20;

bool ReadAt(std::ifstream& in, uint64_t offset, void* buffer, size_t count) {
  // A read past the end leaves the stream failed, and the next seek would then do nothing.
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
  return in.gcount() == static_cast<std::streamsize>(count);
}

bool ReadU32At(std::ifstream& in, uint64_t offset, uint32_t& value) {
  unsigned char b[4];
  if (!ReadAt(in, offset, b, 4)) return false;
  value = static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 | static_cast<uint32_t>(b[2]) << 8 | b[3];
  return true;
}

}  // namespace

bool FindThumbnail(const std::string& path, Thumbnail& out) {
  std::ifstream in(path, std::ios::binary);
  uint32_t signature = 0;
  if (!in || !ReadU32At(in, 0, signature) || signature != kPsdSignature) return false;
  uint32_t colorModeLength = 0, resourcesLength = 0;
  if (!ReadU32At(in, kHeaderSize, colorModeLength)) return false;
  const uint64_t resourcesAt = kHeaderSize + 4 + uint64_t{colorModeLength};
  if (!ReadU32At(in, resourcesAt, resourcesLength)) return false;

  uint64_t pos = resourcesAt + 4;
  const uint64_t end = pos + resourcesLength;
  uint64_t found = 0;
  uint32_t foundSize = 0;
  int foundId = 0;
  // Block: signature, ID, Pascal name padded to an even length, data size, data padded to even.
  while (pos + 12 <= end) {
    unsigned char head[7];
    if (!ReadAt(in, pos, head, 7)) break;
    const int id = head[4] << 8 | head[5];
    // Length byte and name are rounded up together: an empty name takes 2 bytes, one of 3 takes 4,
    // one of 4 takes 6.
    const uint64_t sizeAt = pos + 6 + ((1u + head[6] + 1u) & ~1u);
    uint32_t size = 0;
    // A block cut short ends the walk but keeps a candidate found earlier.
    if (sizeAt + 4 > end || !ReadU32At(in, sizeAt, size)) break;
    const uint64_t dataAt = sizeAt + 4;
    if (dataAt + size > end) break;
    // More than 30 bytes leaves at least three of JPEG data, so the marker test can index the
    // first two.
    if ((id == 1036 || (id == 1033 && foundId != 1036)) && size > kThumbnailHeader + 2) {
      found = dataAt + kThumbnailHeader;
      foundSize = size - kThumbnailHeader;
      foundId = id;
    }
    pos = dataAt + ((uint64_t{size} + 1) & ~uint64_t{1});
  }
  // Tested before allocating, as the size was held only against the section's stated length.
  if (!foundId || foundSize > kLargestThumbnail) return false;
  std::string jpeg(foundSize, '\0');
  if (!ReadAt(in, found, &jpeg[0], foundSize)) return false;
  if (static_cast<unsigned char>(jpeg[0]) != 0xFF || static_cast<unsigned char>(jpeg[1]) != 0xD8) return false;
  out.resource = foundId;
  out.offset = found;
  out.jpeg = std::move(jpeg);
  return true;
}

}  // namespace host
}  // namespace zud
