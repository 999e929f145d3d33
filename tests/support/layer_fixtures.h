// Builders for the parts of a layer and mask section, and small helpers to
// read a dump, shared by the layer tests.
//
//   LayerRecordBytes r;                 // one channel, no mask, no ranges, empty name
//   r.channels = {{-1, 10}, {0, 10}};
//   r.name = "Bg";
//   ByteBuilder b = r.build();
#pragma once
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/byte_builder.h"

namespace zud {
namespace testing {

struct LayerRecordBytes {
  int32_t top = 0, left = 0, bottom = 2, right = 3;
  std::vector<std::pair<int16_t, uint32_t>> channels = {{0, 4}};
  std::string blendSignature = "8BIM";
  std::string blendKey = "norm";
  uint8_t opacity = 255;
  uint8_t clipping = 0;
  uint8_t flags = 0;
  ByteBuilder mask = ByteBuilder().u32(0);      // layer mask data, size field included
  ByteBuilder blending = ByteBuilder().u32(0);  // blending ranges, length field included
  std::string name;                             // padded to a multiple of 4
  ByteBuilder tail;                             // tagged blocks and anything after them
  int64_t extraSize = -1;                       // the stored extra data size; -1: what follows

  ByteBuilder extra() const {
    ByteBuilder e;
    e.append(mask).append(blending).pascal(name, 4).append(tail);
    return e;
  }
  ByteBuilder build() const {
    ByteBuilder b;
    b.i32(top).i32(left).i32(bottom).i32(right).u16(static_cast<uint32_t>(channels.size()));
    for (const auto& c : channels) b.i16(c.first).u32(c.second);
    const ByteBuilder e = extra();
    b.str(blendSignature).str(blendKey).u8(opacity).u8(clipping).u8(flags).u8(0);
    b.u32(extraSize < 0 ? static_cast<uint32_t>(e.size()) : static_cast<uint32_t>(extraSize));
    return b.append(e);
  }
};

// A tagged block: "8BIM", the key, the length and the data.
inline ByteBuilder TaggedBlock(const std::string& key, const ByteBuilder& data) {
  ByteBuilder b;
  b.str("8BIM").str(key).u32(static_cast<uint32_t>(data.size())).append(data);
  return b;
}

// The lines of a dump that contain `part`, e.g. Grep(dump, "\"Layer name\"").
inline std::string Grep(const std::string& dump, const std::string& part) {
  std::istringstream in(dump);
  std::string line, out;
  while (std::getline(in, line))
    if (line.find(part) != std::string::npos) out += line + "\n";
  return out;
}

// The node lines of a dump, for the shape of a tree.
inline std::string Nodes(const std::string& dump) {
  std::istringstream in(dump);
  std::string line, out;
  while (std::getline(in, line))
    if (!line.empty() && line[0] == 'N') out += line + "\n";
  return out;
}

}  // namespace testing
}  // namespace zud
