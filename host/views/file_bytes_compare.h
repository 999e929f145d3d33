// The bytes the tree does not dissect (a field without a value, unknown
// data, image and channel data), compared as the file holds them: a fast
// hash of a range, and where two ranges' hashes differ, how many of their
// bytes differ and where the first difference is.
#pragma once
#include <cstdint>
#include <string_view>

namespace zud {
namespace host {

// A 64-bit hash of `bytes`, four independent lanes of 8-byte words: long
// ranges cost little more than reading them.
uint64_t HashOfBytes(std::string_view bytes);

struct ByteDifference {
  uint64_t differ = 0;  // bytes that differ, the longer range's excess included
  uint64_t of = 0;      // the longer range's size
  uint64_t first = 0;   // where the first difference is, from the start of the ranges
};

// How `a` and `b` differ; `differ` 0 when they are the same.
ByteDifference CompareBytes(std::string_view a, std::string_view b);

}  // namespace host
}  // namespace zud
