// Two trees of analyzed data compared by structure rather than by offset.
// Each tree is read once into a flat array of its items in tree order; an
// item's subtree follows it, so children are found by skipping subtrees.
// The bytes the tree does not dissect (a field without a value, or whose
// values do not account for all its bytes: unknown data, image and channel
// data, strings) are hashed from the file and compared as a value is; a
// Unicode field the plug-in left without a value has the text zudhost reads
// from the file.
//
// Sibling lists are paired in units (an item, or a descriptor item's key,
// type and value). Units that the identity table names (diff_identity.h)
// pair by their names first; of those, the longest run in the same order
// stands, and the others moved. In the gaps between them the rest pair in
// two passes: first whole subtrees that are the same but for their offsets
// (an alignment over label, values and everything below), then items of the
// same label, which are compared further down. What pairs with nothing was
// added or removed. The numbers in a label's brackets ("Color[3]") count the
// item's place in its list: they are left out of the comparison, as offsets
// are.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/views/file_bytes_compare.h"
#include "host/views/file_text.h"
#include "record_reader/record_decoder.h"
#include "record_reader/record_walker.h"

namespace zud {
namespace host {

class DiffTree {
 public:
  // 48 bytes an item: the items as the record reader nests them
  // (decode::ReadNesting, as decode::Tree has them but for level ends that
  // close nothing) with what the comparison adds; places in the data rather
  // than pointers. The root's parent is 0 here.
  struct Entry {
    uint64_t offset = 0;
    uint64_t hash = 0;   // of the item and everything below it, offsets left out
    uint64_t bytes = 0;  // of its bytes in the file, where they are compared
    uint32_t size = 0;
    uint32_t parent = 0;
    uint32_t end = 0;         // one past the last item below it
    uint32_t label = 0;       // where the label's bytes start in the data; its records follow it
    uint32_t recordsEnd = 0;  // where the records after the label (values, texts, notes, offset, size) end
    uint8_t labelLength = 0;
    decode::Item::Kind kind : 8;
    bool hasOffset : 1;
    bool hasSize : 1;
    bool compared : 1;  // its bytes in the file are compared (`bytes`)
    bool hostText : 1;  // a Unicode field whose text zudhost read from the file
    bool deferred : 1;  // compared, but too long to hash: `bytes` is 0
    Entry()
        : kind(decode::Item::Root), hasOffset(false), hasSize(false), compared(false), hostText(false), deferred(false) {}
  };

  // Bytes to compare from this size on are not hashed as the tree is read:
  // paired items compare them once, in one pass over both files.
  static constexpr uint32_t kDeferredBytes = 256 * 1024;

  // False with `error` set when the data is malformed. With `file` (the
  // analysed file's bytes) the bytes the tree does not dissect are hashed
  // (up to kDeferredBytes) and Unicode fields without a value read.
  bool Read(std::string_view data, std::string& error, const FileBytes* file = nullptr);

  const Entry& operator[](uint32_t i) const { return entries_[i]; }
  std::string_view Label(uint32_t i) const {
    return std::string_view(reinterpret_cast<const char*>(data_) + entries_[i].label, entries_[i].labelLength);
  }
  const uint8_t* Records(uint32_t i) const { return data_ + entries_[i].label + entries_[i].labelLength; }
  const uint8_t* RecordsEnd(uint32_t i) const { return data_ + entries_[i].recordsEnd; }
  uint32_t size() const { return static_cast<uint32_t>(entries_.size()); }
  // The number of items below `i`.
  uint32_t Below(uint32_t i) const { return entries_[i].end - i - 1; }
  // The values, texts and notes of an item, in stream order.
  std::vector<decode::Part> Parts(uint32_t i) const;
  // The text zudhost read from the file for a Unicode field without a value (UTF-8).
  std::string_view HostText(uint32_t i) const;
  // An item's bytes in the file; empty without the file.
  std::string_view Bytes(uint32_t i) const;
  // How the bytes of two items differ in their files.
  static ByteDifference CompareItemBytes(const DiffTree& ta, uint32_t a, const DiffTree& tb, uint32_t b);
  // Whether two items show the same: kind, label (its bracketed numbers
  // left out), values, texts and notes, the hash of their bytes where they
  // are compared (not deferred ones': see CompareItemBytes), and for fields
  // the size (a node's size follows from what is below it).
  static bool SameItem(const DiffTree& ta, uint32_t a, const DiffTree& tb, uint32_t b);
  // Labels with their index among same-labelled siblings, root left out:
  // {"Layer info", "Layer record [2]"}.
  std::vector<std::string> Path(uint32_t i) const;
  // The label with its index, when the parent holds others of that label.
  std::string IndexedLabel(uint32_t i) const;
  // How a path shows an item: its name where the identity table has one
  // (`Layer record "Back"`), else its indexed label.
  std::string PathLabel(uint32_t i) const;
  // Its place among the siblings of its label, from 1.
  uint32_t Place(uint32_t i) const;

 private:
  const uint8_t* data_ = nullptr;
  const FileBytes* file_ = nullptr;
  std::vector<Entry> entries_;
  std::vector<std::pair<uint32_t, std::string>> hostTexts_;  // by item, in tree order
};

// One thing the comparison found, in tree order.
struct DiffChange {
  enum Type : uint8_t {
    Hunk,     // a list of siblings with changes starts: a and b are their parents
    Context,  // a paired item around the changes, the same in both
    Changed,  // a paired item whose own values differ
    Removed,  // a (and what is below it) is only in A
    Added,    // b (and what is below it) is only in B
    Shifted,  // from the pair a, b on, items stand `delta` bytes later in B than in A
    Moved,    // the pair a, b, which the identity table names (with the rest of its unit), changed place
  } type;
  uint32_t a = 0;
  uint32_t b = 0;
  int64_t delta = 0;
  ByteDifference bytes;  // Changed: how the compared bytes differ (differ 0: they do not)
};

struct DiffCounts {
  size_t changed = 0, added = 0, removed = 0, moved = 0, shifts = 0;
  bool Same() const { return changed + added + removed + moved + shifts == 0; }
};

// The changes from tree `a` to tree `b`; the roots (named after the files)
// are paired whatever their labels.
std::vector<DiffChange> CompareTrees(const DiffTree& a, const DiffTree& b, DiffCounts& counts);

// The pairs of a longest common subsequence of `a` and `b` (indices, in
// order), found within `maxEdits` insertions and deletions; false when it
// needs more.
bool CommonSubsequence(const uint64_t* a, size_t n, const uint64_t* b, size_t m, size_t maxEdits,
                       std::vector<std::pair<uint32_t, uint32_t>>& pairs);

}  // namespace host
}  // namespace zud
