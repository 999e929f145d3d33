// Small pieces that several layer structures share.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "input/fields.h"
#include "output/records.h"
#include "plugin/psd_analyzer.h"

namespace zud {

// The node of a structure opened by a 32-bit length (from the length field,
// length + 4 bytes) and the length as its first field.
inline bool EmitLengthNode(PsdAnalyzer& a, int level, const char* node, const char* field, uint32_t offset,
                           uint32_t length) {
  const uint8_t value[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                            static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
  return a.Node(node, level, offset, length + 4u) && a.Item(field, offset, 4, value, kUnsigned);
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
