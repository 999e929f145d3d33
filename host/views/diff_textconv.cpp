/*
 * Prints an analyzed tree as one indented line per item, using the same labels and values as the
 * listing of differences.
 */
#include "host/views/diff_textconv.h"

#include <cstdio>
#include <vector>

#include "host/views/diff.h"
#include "host/views/diff_tree.h"
#include "host/views/file_bytes_compare.h"

namespace zud {
namespace host {

bool TextconvText(std::string_view data, const FileBytes& file, std::string& out, std::string& error) {
  DiffTree t;
  if (!t.Read(data, error, &file)) return false;
  std::vector<uint32_t> depth(t.size(), 0);
  out.clear();
  for (uint32_t i = 1; i < t.size(); ++i) {
    // Parents come first, so their depth is set; the root's children stay at 0.
    if (t[i].parent != 0) depth[i] = depth[t[i].parent] + 1;
    out.append(depth[i] * 2, ' ');
    out += ItemLabel(t, i);
    const std::string parts = ItemParts(t, i, false);
    out += parts;
    if (t[i].compared && parts.empty()) {
      // A deferred item is hashed only now. The upper 32 bits are shown: 0x5f3a0c9e00000001 gives
      // 5f3a0c9e.
      const uint64_t hash = t[i].deferred ? HashOfBytes(t.Bytes(i)) : t[i].bytes;
      char hex[24];
      std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(hash >> 32));
      out += "  [bytes ";
      out += hex;
      out += ']';
    }
    out += '\n';
  }
  return true;
}

}  // namespace host
}  // namespace zud
