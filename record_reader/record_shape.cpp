#include "record_reader/record_shape.h"

namespace zud {
namespace decode {

std::string ShapeProblem(const std::vector<Item>& items, uint64_t fileSize) {
  if (items.empty() || items.front().kind != Item::Root) return "the data does not start with the file's name";
  std::vector<int> open;  // levels of the nodes that are open
  for (size_t i = 1; i < items.size(); ++i) {
    const Item& item = items[i];
    const std::string where = "\"" + item.label + "\": ";
    switch (item.kind) {
      case Item::Root: return where + "a second file name";
      case Item::LevelEnd:
        // A level end with no node open at its level or deeper closes nothing,
        // and the host passes over it: the effects, type tool and patterns
        // blocks write one where their layout asks for it.
        if (open.empty() || open.back() < item.level) continue;
        while (!open.empty() && open.back() > item.level) open.pop_back();
        if (open.empty() || open.back() != item.level) return "a level end closes no open node";
        open.pop_back();
        continue;
      case Item::Node:
        if (item.level < 1 || item.level > 13) return where + "a node at level " + std::to_string(item.level);
        while (!open.empty() && open.back() >= item.level) open.pop_back();
        open.push_back(item.level);
        break;
      case Item::Field:
        if (item.level != 14) return where + "a field at level " + std::to_string(item.level);
        break;
    }
    if (item.hasOffset && item.offset > fileSize) return where + "starts beyond the end of the file";
    if (item.hasOffset && item.hasSize && item.offset + item.size > fileSize)
      return where + "reaches beyond the end of the file";
  }
  return "";
}

}  // namespace decode
}  // namespace zud
