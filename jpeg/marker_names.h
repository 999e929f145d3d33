// The names of the markers that have no segment analyzer of their own.
#pragma once
#include <cstdint>

namespace zud {

struct MarkerName {
  char text[48];
};

// The name text of `marker` (the byte after 0xFF); empty for a marker with an
// analyzer of its own.
MarkerName JpegMarkerName(uint8_t marker);

}  // namespace zud
