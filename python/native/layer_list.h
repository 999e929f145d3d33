// The layer records of a document as a layers panel lists them: found in
// the tree by the analysis's English labels, their numbers read from the
// file's bytes at the fields (as the page's Layers panel does). Records come
// bottom up, as the file holds them, from the layer info section and from
// those of 16 and 32 bits inside tagged blocks beside it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "python/native/document_tree.h"

namespace zud {
namespace py {

struct LayerRecord {
  uint32_t record = kNoItem;  // the "Layer records[n]" node
  int index = 0;              // n
  std::string name;           // the Unicode name when there is one, else the name of the record, UTF-8
  bool hasRect = false;
  int64_t top = 0, left = 0, bottom = 0, right = 0;
  bool visible = true;
  int opacity = -1;           // 0 to 255; -1 when the record does not say
  std::string blendMode;      // the blend mode key, "norm"
  int section = 0;            // of the section divider block: 1 open and 2 closed group, 3 the end of a group
  std::string kind;           // "pixel", "group", "end of group", "text", "smart object", "shape", "adjustment"
};

std::vector<LayerRecord> FindLayers(const DocumentTree& tree, const host::FileBytes& file);

}  // namespace py
}  // namespace zud
