/*
 * Turns separate 8-bit color planes into interleaved RGBA. ToRgba first replaces missing planes
 * with a shared filler, then converts the colors by mode, and writes alpha in a last pass of its
 * own. Lab pixels go through XYZ and the sRGB curve in floating point; the other modes use integer
 * arithmetic or plain copies.
 */
#include "host/images/color_convert.h"

#include <cmath>
#include <cstring>

#include "host/images/image_finder.h"

namespace zud {
namespace images {
namespace {

// Clips colors outside the sRGB range and rounds the rest. The negated test also sends NaN to 0.
uint8_t ToByte(double v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<uint8_t>(v * 255.0 + 0.5);
}

// Negative input takes the linear branch, so pow never gets a negative base.
double SrgbGamma(double linear) {
  return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// CIE Lab (D50, as the documents keep it) to sRGB (D65) through XYZ with the
// Bradford-adapted matrix.
void LabToRgb(uint8_t l8, uint8_t a8, uint8_t b8, uint8_t* rgb) {
  // 128 is the neutral point of a and b: the bytes 255, 128, 128 give L = 100, a = b = 0, which
  // comes out as white.
  const double L = l8 * 100.0 / 255.0, a = a8 - 128.0, b = b8 - 128.0;
  const double fy = (L + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
  // The cube and the straight line meet at t = 6/29, so there is no step between dark and light
  // tones.
  auto finv = [](double t) { return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29); };
  const double X = 0.96422 * finv(fx), Y = finv(fy), Z = 0.82521 * finv(fz);
  const double r = 3.1338561 * X - 1.6168667 * Y - 0.4906146 * Z;
  const double g = -0.9787684 * X + 1.9161415 * Y + 0.0334540 * Z;
  const double bl = 0.0719453 * X - 0.2289914 * Y + 1.4052427 * Z;
  rgb[0] = ToByte(SrgbGamma(r));
  rgb[1] = ToByte(SrgbGamma(g));
  rgb[2] = ToByte(SrgbGamma(bl));
}

}  // namespace

// The result must not exceed 4, the size of the plane arrays here and in the callers.
int ColorChannels(int mode) {
  switch (mode) {
    case kRgb:
    case kLab: return 3;
    case kCmyk: return 4;
    default: return 1;
  }
}

void ToRgba(int mode, const uint8_t* const* color, const uint8_t* alpha, const std::vector<uint8_t>& palette,
            size_t pixels, uint8_t* rgba) {
  // An absent plane reads as a plane of zeros (no ink in CMYK).
  std::vector<uint8_t> absent;
  const uint8_t* c[4];
  for (int i = 0; i < 4; ++i) {
    // `color` must have four entries whatever the mode, because all four are read here. Those the
    // mode does not use may be null.
    c[i] = color[i];
    if (c[i] || i >= ColorChannels(mode)) continue;
    if (absent.empty()) absent.assign(pixels, mode == kCmyk ? 255 : 0);
    c[i] = absent.data();
  }
  switch (mode) {
    case kRgb:
      for (size_t i = 0; i < pixels; ++i) {
        uint8_t* o = rgba + 4 * i;
        o[0] = c[0][i], o[1] = c[1][i], o[2] = c[2][i];
      }
      break;
    case kCmyk:
      // Stored as 255 minus the ink.
      for (size_t i = 0; i < pixels; ++i) {
        uint8_t* o = rgba + 4 * i;
        const unsigned k = c[3][i];
        // Multiplies the two ink-free shares, and 127 rounds to the nearest: 100 with k = 128
        // gives 12927 / 255 = 50.
        for (int ch = 0; ch < 3; ++ch) o[ch] = static_cast<uint8_t>((c[ch][i] * k + 127) / 255);
      }
      break;
    case kLab:
      for (size_t i = 0; i < pixels; ++i) LabToRgb(c[0][i], c[1][i], c[2][i], rgba + 4 * i);
      break;
    case kIndexed: {
      uint8_t table[256][3] = {};
      for (int index = 0; index < 256; ++index)
        for (int ch = 0; ch < 3; ++ch) {
          // Green of index 5 is at 256 + 5 = 261. Entries past the end of a short palette become
          // 0.
          const size_t p = size_t{256} * ch + index;
          table[index][ch] = p < palette.size() ? palette[p] : 0;
        }
      for (size_t i = 0; i < pixels; ++i) std::memcpy(rgba + 4 * i, table[c[0][i]], 3);
      break;
    }
    default:
      for (size_t i = 0; i < pixels; ++i) {
        uint8_t* o = rgba + 4 * i;
        o[0] = o[1] = o[2] = c[0][i];
      }
  }
  if (alpha) {
    for (size_t i = 0; i < pixels; ++i) rgba[4 * i + 3] = alpha[i];
  } else {
    for (size_t i = 0; i < pixels; ++i) rgba[4 * i + 3] = 255;
  }
}

}  // namespace images
}  // namespace zud
