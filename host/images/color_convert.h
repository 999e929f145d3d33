// Pixels of a document's color mode, one byte a sample, to sRGB with alpha.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zud {
namespace images {

// How many channels hold a pixel's color in `mode`: 3 for RGB and Lab, 4 for
// CMYK, 1 for the rest (multichannel shows its first channel as gray).
int ColorChannels(int mode);

// `pixels` pixels of `mode` from the planes `color` (ColorChannels(mode) of
// them, one byte a sample; a null plane counts as all zero, or as no ink in
// CMYK) and `alpha` (null: opaque) into `rgba`. Indexed pixels look up
// `palette` (256 reds, then greens, then blues).
void ToRgba(int mode, const uint8_t* const* color, const uint8_t* alpha, const std::vector<uint8_t>& palette,
            size_t pixels, uint8_t* rgba);

}  // namespace images
}  // namespace zud
