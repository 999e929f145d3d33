/*
 * Rebuilds an item's full view by walking again from its stored start.
 */
#include "record_reader/record_tree.h"

namespace zud {
namespace decode {

ItemView Tree::View(uint32_t i) const {
  Walker walker(data_);
  walker.ResumeAt(items_[i].at);
  ItemView item;
  walker.Next(item);
  return item;
}

}  // namespace decode
}  // namespace zud
