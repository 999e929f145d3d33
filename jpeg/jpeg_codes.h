// Codes of the JPEG error domain. Codes 0 to 6 share their texts with the
// document domain; 11 to 17 name the segment or marker that was wrong.
#pragma once
#include <cstdint>

namespace zud {

enum JpegCode : uint32_t {
  kJpegNoError = 0,
  kJpegArgument = 1,
  kJpegRead = 5,     // a read error or a failed move
  kJpegFormat = 6,   // the file ended inside the stream, or a second start of image
  kJpegApp0 = 11,
  kJpegDqt = 12,
  kJpegSof0 = 13,
  kJpegDht = 14,
  kJpegSos = 15,
  kJpegMarker = 16,  // 0xFF followed by 0xFF where a marker was expected
  kJpegNotJpeg = 17,
};

}  // namespace zud
