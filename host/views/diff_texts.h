// What zudhost --diff says to its reader, in English and Japanese: one table
// with a column for each language. {1}, {2}, ... stand for what is filled in,
// in whatever order the language puts them.
#pragma once
#include <string>
#include <vector>

namespace zud {
namespace host {

enum class DiffText {
  Shifted,         // later items moved: {1} bytes, {2} the offset in A, {3} in B
  ShiftedBack,     // later items stand where they do in A again: {2} the offset
  Moved,           // an item changed place: {1} its place in A, {2} in B
  BytesDiffer,     // {1} bytes of {2} differ, the first {3} bytes from the item's start
  Counts,          // {1} changed, {2} added, {3} removed, {4} moved items
  OffsetsOnly,     // no item changed, only offsets moved
  DifferentKinds,  // {1} file A, {2} its kind, {3} file B, {4} its kind
  KindDocument,
  KindActions,
  KindSwatches,
  KindColorTable,
  KindCurves,
  KindDuotone,
  KindSideFile,
  KindUnknown,  // the last: the table is checked to hold each text up to it, in order
};

// The text in English, or in Japanese when `japanese`.
const char* Text(DiffText id, bool japanese);
// The text with {1}, {2}, ... replaced by `args`.
std::string Fill(DiffText id, bool japanese, const std::vector<std::string>& args);

}  // namespace host
}  // namespace zud
