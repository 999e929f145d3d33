// A document's analyzed data as a tree the module hands out item by item:
// the record reader's tree (decode::Tree: the root, nodes and fields, each
// with its parent and the end of what is below it; level ends are not items)
// and each item where it stands in the data.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "host/views/file_text.h"
#include "host/views/host_names.h"
#include "host/views/json_output.h"
#include "record_reader/record_tree.h"
#include "record_reader/record_walker.h"

namespace zud {
namespace py {

constexpr uint32_t kNoItem = decode::Tree::kNone;

// A value, text or note as the host reads it.
struct PartText {
  decode::Part::Kind kind;
  std::string type;      // a value's type as the JSON names it: u16, i32, chars, x32, f64, bytes...
  std::string text;      // chars, texts and notes, UTF-8
  std::string encoding;  // chars: "ascii", "utf-8", "shift-jis" or "windows-1252"
  std::string bytes;     // the value's bytes as they stand in the record (little-endian numbers)
};

class DocumentTree {
 public:
  // `data` must stay as it is while the tree is used; `file` gives the
  // file's bytes (for the Unicode fields and the host's names), `path` its
  // name (the kind of file); `expected` the number of items the walk will
  // give, when known (room is made for them at once).
  DocumentTree(std::string_view data, const host::FileBytes* file, std::string path, size_t expected = 0);

  uint32_t size() const { return tree_.size(); }
  const decode::ItemView& operator[](uint32_t i) const { return views_[i]; }
  // kNoItem for the root.
  uint32_t Parent(uint32_t i) const { return tree_[i].parent; }
  // One past the last item below `i`: its subtree is [i, End(i)).
  uint32_t End(uint32_t i) const { return tree_[i].end; }
  // The items of [begin, end) whose label matches `label` (Shift-JIS, or
  // ASCII): the label itself, or followed by a parenthesised note or a
  // bracketed index; at most `limit` of them.
  std::vector<uint32_t> Matching(std::string_view label, uint32_t begin, uint32_t end, size_t limit) const;
  // The items right below `i`, in stream order.
  std::vector<uint32_t> Children(uint32_t i) const;
  // The first child of `i` whose label begins with `head`, or kNoItem.
  uint32_t Child(uint32_t i, std::string_view head) const;

  // The label as UTF-8.
  std::string Label(uint32_t i) const;
  // The values, texts and notes, character values decoded by the host's rule.
  std::vector<PartText> Parts(uint32_t i) const;
  // Whether the field is a Unicode field, with its text read from the file.
  bool UnicodeText(uint32_t i, std::string* utf8) const;
  // The text the host reads from the file's UTF-16 where the plug-in left the
  // field without a value ("read by zudhost"), else false.
  bool HostText(uint32_t i, std::string& utf8) const;
  // What the host names or reads where the plug-in does not ("named by
  // zudhost"), else false.
  bool HostNote(uint32_t i, host::HostNote& note) const;

 private:
  decode::Tree tree_;
  std::vector<decode::ItemView> views_;
  const host::FileBytes* file_;
  std::string path_;
  mutable std::once_flag named_;
  mutable std::unordered_map<uint32_t, host::HostNote> notes_;
};

}  // namespace py
}  // namespace zud
