// Small pieces that several layer structures share.
//
// The structures of the layer and mask section (layer info, records, channels,
// masks, blending ranges, the block walkers) read from the cursor of their
// container: the structure's node goes one level below the cursor's, its
// bytes come out of the cursor's count, and the cursor's fit code is set when
// they do not fit. Each returns true when it was read, and false after a
// failure whose code is set; the failure marks the container's cursor as well,
// so that structures read from it afterwards do nothing.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "input/fields.h"
#include "input/psd_analyzer.h"
#include "output/records.h"

namespace zud {

// The node of a structure opened by a length of `width` bytes (from the
// length field, length + width bytes) and the length as its first field.
inline bool EmitLengthNode(PsdAnalyzer& a, int level, const char* node, const char* field, uint32_t offset,
                           uint64_t length, int width = 4) {
  uint8_t value[8];
  for (int i = 0; i < 8; ++i) value[i] = static_cast<uint8_t>(length >> (8 * i));
  return a.Node(node, level, offset, static_cast<uint32_t>(length + static_cast<uint64_t>(width))) &&
         a.Item(field, offset, static_cast<uint32_t>(width), value, kUnsigned);
}

inline bool EmitLengthNode(Fields& f, int level, const char* node, const char* field, uint32_t offset,
                           uint64_t length, int width = 4) {
  uint8_t value[8];
  for (int i = 0; i < 8; ++i) value[i] = static_cast<uint8_t>(length >> (8 * i));
  return f.node(node, level, offset, static_cast<uint32_t>(length + static_cast<uint64_t>(width))) &&
         f.item(field, offset, static_cast<uint32_t>(width), value, kUnsigned);
}

// One note per set bit of a flags field, bit 0 first; bits without a name get none.
inline bool NoteSetBits(Fields& f, uint32_t bits, std::initializer_list<const char*> names) {
  uint32_t bit = 1;
  for (const char* name : names) {
    if (bits & bit) f.note(name);
    bit <<= 1;
  }
  return f.ok();
}

}  // namespace zud
