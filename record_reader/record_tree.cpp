#include "record_reader/record_tree.h"

namespace zud {
namespace decode {

bool Tree::Read(std::string_view data, std::string& error, LoneEnds lone) {
  data_ = data;
  items_.clear();
  error.clear();
  // A quick pass first counts the items, so that the array is taken once.
  size_t count = 0;
  std::string checkError;
  Check(data, checkError, &count);
  items_.reserve(count);

  const uint8_t* const base = reinterpret_cast<const uint8_t*>(data.data());
  OpenNodes<uint32_t> open;  // each with its index
  auto closeAt = [this](uint32_t end) { return [this, end](uint32_t& i) { items_[i].end = end; }; };
  Walker walker(data);
  ItemView item;
  uint32_t at = 0;  // where the item starts: where the one before ended
  while (walker.Next(item)) {
    const uint32_t index = size();
    const uint32_t next = static_cast<uint32_t>(item.recordsEnd - base);
    if (index == 0 && item.kind != Item::Root) {
      error = "the data does not start with the file's name";
      return false;
    }
    if (item.kind == Item::LevelEnd) {
      const int closed = open.End(item.level, [&](uint32_t& i, bool outermost) {
        items_[i].end = index;
        if (outermost) items_[i].closedBy = static_cast<int8_t>(item.level);
      });
      if (closed || lone == LoneEnds::Dropped) {
        at = next;
        continue;
      }
    }
    Entry e;
    e.offset = item.offset;
    e.size = item.size;
    e.at = at;
    e.recordsEnd = next;
    e.kind = item.kind;
    e.level = static_cast<uint8_t>(item.level);
    e.hasOffset = item.hasOffset;
    e.offset64 = item.offset64;
    e.hasSize = item.hasSize;
    e.end = index + 1;
    if (item.kind == Item::Root) {
      open.Open(0) = index;
    } else if (item.kind == Item::Node) {
      open.CloseFrom(item.level, closeAt(index));
      e.parent = open.Top();
      open.Push(item.level) = index;
    } else {
      e.parent = open.Top();
    }
    items_.push_back(e);
    at = next;
  }
  open.CloseAll(closeAt(size()));
  if (walker.Failed()) {
    error = walker.Error();
    return false;
  }
  return true;
}

ItemView Tree::View(uint32_t i) const {
  Walker walker(data_);
  walker.ResumeAt(items_[i].at);
  ItemView item;
  walker.Next(item);
  return item;
}

}  // namespace decode
}  // namespace zud
