// Small, well-formed side files and the pieces they are made of, for the
// tests and the fixture writer:
//
//   ByteBuilder aco = SampleSwatches();     // version 1 and 2 sections, three colors
//   ByteBuilder b = SwatchColor(7, {5000, -20, 30, 0});
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/byte_builder.h"

namespace zud {
namespace testing {

// A color space and four components (10 bytes).
inline ByteBuilder SwatchColor(uint16_t space, std::vector<int32_t> components) {
  ByteBuilder b;
  b.u16(space);
  for (int32_t c : components) b.i16(c);
  return b;
}

struct SampleSwatch {
  uint16_t space;
  std::vector<int32_t> components;
  std::u16string name;
};

inline const std::vector<SampleSwatch>& SampleSwatchList() {
  static const std::vector<SampleSwatch> list = {
      {0, {0xFFFF, 0, 0, 0}, u"Red"},
      {7, {5000, -20, 30, 0}, u"Lab"},
      {2, {0, 0xFFFF, 0xFFFF, 0}, u"Cyan"},
  };
  return list;
}

// A version 1 section of the sample colors and a version 2 section that
// repeats them with their names.
inline ByteBuilder SampleSwatches() {
  const auto& list = SampleSwatchList();
  ByteBuilder b;
  b.u16(1).u16(static_cast<uint32_t>(list.size()));
  for (const auto& s : list) b.append(SwatchColor(s.space, s.components));
  b.u16(2).u16(static_cast<uint32_t>(list.size()));
  for (const auto& s : list) b.append(SwatchColor(s.space, s.components)).unicode(s.name);
  return b;
}

// The block that recent editors write after the last section: "8BIM", a key,
// a length and a descriptor version of 16 followed by `descriptor`.
inline ByteBuilder SwatchTrailer(const std::vector<uint8_t>& descriptor, const std::string& key = "phry") {
  ByteBuilder b;
  b.str("8BIM").str(key).u32(static_cast<uint32_t>(4 + descriptor.size())).u32(16).raw(descriptor);
  return b;
}

// A small descriptor in the full form: no name, class "null", one text item.
inline std::vector<uint8_t> SampleSwatchGroupsDescriptor() {
  ByteBuilder b;
  b.u32(1).u16(0).u32(0).str("null").u32(1).u32(0).str("Nm  ").str("TEXT").unicode(u"Sample");
  return b.bytes();
}

// The sample swatches as a recent editor writes them, with the trailing block.
inline ByteBuilder SampleSwatchesWithGroups() {
  return SampleSwatches().append(SwatchTrailer(SampleSwatchGroupsDescriptor()));
}

// 256 colors: a blue to yellow ramp.
inline ByteBuilder SampleColorTable() {
  ByteBuilder b;
  for (uint32_t i = 0; i < 256; ++i) b.u8(i).u8(i).u8(255 - i);
  return b;
}

// A curve: its point count and points.
inline ByteBuilder Curve(const std::vector<std::pair<uint16_t, uint16_t>>& points) {
  ByteBuilder b;
  b.u16(static_cast<uint32_t>(points.size()));
  for (const auto& p : points) b.u16(p.first).u16(p.second);
  return b;
}

// Version 4, a composite curve and one for each of three channels.
inline ByteBuilder SampleCurves() {
  ByteBuilder b;
  b.u16(4).u16(4);
  b.append(Curve({{0, 0}, {64, 80}, {255, 255}}));
  b.append(Curve({{0, 255}, {255, 0}}));
  b.append(Curve({{0, 0}, {255, 255}}));
  b.append(Curve({{0, 0}, {128, 100}, {200, 220}, {255, 255}}));
  return b;
}

// A 64-byte ink name: the length byte, the characters and zero bytes.
inline ByteBuilder InkName(const std::string& name, int lengthByte = -1) {
  ByteBuilder b;
  b.u8(lengthByte >= 0 ? static_cast<uint32_t>(lengthByte) : static_cast<uint32_t>(name.size())).str(name);
  b.zeros(64 - 1 - name.size());
  return b;
}

// Duotone options with `inks` in the ink count field; the four colors, names
// and curves are always there. 524 bytes.
inline ByteBuilder SampleDuotone(uint16_t inks = 2) {
  ByteBuilder b;
  b.u16(1).u16(inks);
  b.append(SwatchColor(2, {0xFFFF, 0xFFFF, 0xFFFF, 0})).append(SwatchColor(0, {0x2020, 0x3333, 0x3737, 0}));
  b.append(SwatchColor(0xFFFF, {0, 0, 0, 0})).append(SwatchColor(0xFFFF, {0, 0, 0, 0}));
  b.append(InkName("Black")).append(InkName("Teal")).append(InkName("")).append(InkName(""));
  for (int i = 0; i < 4; ++i) {
    for (int p = 0; p < 13; ++p) b.u16(p == 0 ? 0 : 0xFFFF);  // 13 curve points
    b.u16(i == 1 ? 1 : 0);                                   // override
  }
  b.u16(20);  // dot gain
  for (int i = 0; i < 11; ++i) b.append(SwatchColor(0xFFFF, {0, 0, 0, 0}));
  return b;
}

}  // namespace testing
}  // namespace zud
