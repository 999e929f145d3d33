#include "jpeg/marker_names.h"

#include <cstdio>

namespace zud {

namespace {

// A run of markers and its name; a name with a number is formatted with the
// marker minus `base` (in both places where it has two).
struct MarkerNameRow {
  uint8_t first;
  uint8_t last;
  const char* format;
  uint8_t base;
};

constexpr const char* kFrameType = "SOF%d(Start of frame type %d segment)";

constexpr MarkerNameRow kMarkerNames[] = {
    {0x01, 0x01, "TEM", 0},
    {0x02, 0xBF, "RES(Reserved)", 0},
    {0xC1, 0xC3, kFrameType, 0xC0},
    {0xC5, 0xC7, kFrameType, 0xC0},
    {0xC8, 0xC8, "JPG", 0},
    {0xC9, 0xCB, kFrameType, 0xC0},
    {0xCC, 0xCC, "DAC(Define Arithmetic Table)", 0},
    {0xCD, 0xCF, kFrameType, 0xC0},
    {0xD0, 0xD7, "RST%d", 0xD0},
    {0xDC, 0xDC, "DNL", 0},
    {0xDE, 0xDE, "DHP", 0},
    {0xDF, 0xDF, "EXP", 0},
    {0xF0, 0xFD, "JPG%d", 0xF0},
};

}  // namespace

MarkerName JpegMarkerName(uint8_t marker) {
  MarkerName name{};
  for (const MarkerNameRow& row : kMarkerNames) {
    if (marker < row.first || marker > row.last) continue;
    const int number = marker - row.base;
    std::snprintf(name.text, sizeof name.text, row.format, number, number);
    break;
  }
  return name;
}

}  // namespace zud
