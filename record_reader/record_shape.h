// Whether decoded analyzed data holds together as a tree over the file: the
// root first and only once, nodes at levels 1 to 13, fields at 14, every level
// end closing an open node (or, as some block layouts write one, nothing at
// all), and every item lying inside the file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "record_reader/record_decoder.h"

namespace zud {
namespace decode {

// What is wrong with the shape of `items`, or an empty text.
std::string ShapeProblem(const std::vector<Item>& items, uint64_t fileSize);

}  // namespace decode
}  // namespace zud
