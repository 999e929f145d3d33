/*
 * Finds the kind of a side file by comparing its lower-cased extension with a small fixed table,
 * from which the joined extension list is built too, so a new row reaches both.
 */
#include "host/views/file_kinds.h"

namespace zud {
namespace host {
namespace {

const SideFileRow kSideFileRows[] = {
    {".atn", "actions", HostText::KindActions, DiffText::KindActions},
    {".aco", "swatches", HostText::KindSwatches, DiffText::KindSwatches},
    {".act", "color table", HostText::KindColorTable, DiffText::KindColorTable},
    {".acv", "curves", HostText::KindCurves, DiffText::KindCurves},
    {".crv", "curves", HostText::KindCurves, DiffText::KindCurves},
    {".ado", "duotone options", HostText::KindDuotone, DiffText::KindDuotone},
};

}  // namespace

std::string LowerExtension(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: "a.b/c" has no extension, while "a.b/c.ATN"
  // goes on to give ".atn".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext;
}

const SideFileRow* SideFileRowOf(const std::string& path) {
  const std::string ext = LowerExtension(path);
  for (const SideFileRow& row : kSideFileRows)
    if (ext == row.extension) return &row;
  return nullptr;
}

const std::string& SideFileExtensionList() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::string list = [] {
    std::string s;
    for (const SideFileRow& row : kSideFileRows) s += (s.empty() ? "" : " ") + std::string(row.extension);
    return s;
  }();
  return list;
}

}  // namespace host
}  // namespace zud
