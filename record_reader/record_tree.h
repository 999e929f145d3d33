// How the items of the analyzed data nest. The root opens the tree; a node
// at level L closes every open node at L or deeper and opens; a field belongs
// to the innermost open node; a level end at L closes every open node at L or
// deeper. A level end that closes nothing (some block layouts write one) is
// an entry of its own in the innermost open node.
//
// The rule is said once, in OpenNodes, for a view that walks the data once
// and writes as it goes; ReadNesting reads the whole data with it, giving
// each item's parent and end, and Tree keeps what it gives in an array for a
// view that needs to go back and forth.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "record_reader/record_decoder.h"
#include "record_reader/record_walker.h"

namespace zud {
namespace decode {

// What a view keeps on an open node when it keeps nothing.
struct NoSlot {};

// The root and the nodes open at a point of a walk, innermost last, each
// with the view's `Slot`. Node levels rise inwards from the root's 0, so at
// most 14 are open.
template <typename Slot = NoSlot>
class OpenNodes {
 public:
  static constexpr int kMost = 14;

  // Opens the root (level 0) or a node, after closing the open nodes at its
  // level or deeper: `closed(Slot&)` for each, innermost first.
  template <typename Closed>
  Slot& Open(int level, Closed closed) {
    CloseFrom(level, closed);
    return Push(level);
  }
  Slot& Open(int level) {
    return Open(level, [](Slot&) {});
  }
  // Open in two steps, for a view that looks at what the node goes into
  // (Top()) between them.
  template <typename Closed>
  void CloseFrom(int level, Closed closed) {
    while (count_ && open_[count_ - 1].level >= level) closed(open_[--count_].slot);
  }
  Slot& Push(int level) {
    open_[count_] = Entry{level, Slot()};
    return open_[count_++].slot;
  }

  // A level end at `level`: closes the open nodes at its level or deeper,
  // `closed(Slot&, bool outermost)` for each, innermost first. The number
  // closed; 0 when it closes nothing (an entry of its own, in Top()).
  template <typename Closed>
  int End(int level, Closed closed) {
    int n = 0;
    while (count_ && open_[count_ - 1].level >= level) {
      --count_;
      ++n;
      closed(open_[count_].slot, count_ == 0 || open_[count_ - 1].level < level);
    }
    return n;
  }
  int End(int level) {
    return End(level, [](Slot&, bool) {});
  }

  // Closes what is still open, the root last: `closed(Slot&)` for each.
  template <typename Closed>
  void CloseAll(Closed closed) {
    while (count_) closed(open_[--count_].slot);
  }

  // Follows an item for a view that needs only what is open: the root and
  // nodes open, level ends close, fields change nothing.
  void Follow(const ItemView& item) {
    if (item.kind == Item::Root || item.kind == Item::Node) Open(item.level);
    else if (item.kind == Item::LevelEnd) End(item.level);
  }

  int Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  // The level of the innermost open node; 0 when only the root (or nothing) is open.
  int Innermost() const { return count_ ? open_[count_ - 1].level : 0; }
  // The innermost's slot (the root's while no node is open); not when Empty().
  Slot& Top() { return open_[count_ - 1].slot; }
  const Slot& Top() const { return open_[count_ - 1].slot; }

 private:
  struct Entry {
    int level;
    Slot slot;
  };
  // The root is the one item at level 0 and comes first; level ends are at
  // node levels (1 to 13), so they never close it.
  Entry open_[kMost];
  int count_ = 0;
};

// The analyzed data read once into a flat array of its items in stream
// order, each followed by what is below it:
//
//   for (uint32_t c = i + 1; c < t[i].end; c = t[c].end)  // the children of i
//
// A level end that closes nodes is no item: the outermost node it closed
// keeps its level (`closedBy`). One that closes nothing is an item of kind
// LevelEnd among its node's children, or is left out (LoneEnds::Dropped).
class Tree {
 public:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  // 32 bytes an item: places in the data rather than pointers (so the data
  // must stay where it is while the tree is used, and be under 4 GB).
  struct Entry {
    uint64_t offset = 0;     // 0 without an offset record
    uint32_t size = 0;       // 0 without a size record
    uint32_t parent = kNone;  // the root's is kNone
    uint32_t end = 0;        // one past the last item below it
    uint32_t at = 0;         // where its first record (label or level end) starts in the data
    uint32_t recordsEnd = 0;  // where its records end: the next item starts there
    Item::Kind kind : 8;
    uint8_t level = 0;
    int8_t closedBy = -1;  // the level of the level end that closed it, or -1
    bool hasOffset : 1;
    bool offset64 : 1;
    bool hasSize : 1;
    Entry() : kind(Item::Root), hasOffset(false), offset64(false), hasSize(false) {}
  };

  enum class LoneEnds { Kept, Dropped };

  // Reads `data`, which must start with the root. False with `error` set
  // when it breaks the format: the items before the fault are kept, with
  // what is open closed at the end.
  bool Read(std::string_view data, std::string& error, LoneEnds lone = LoneEnds::Kept) {
    ItemView slots[2];
    return Read(data, error, lone, slots, [](uint32_t, const ItemView&) {});
  }
  // Read for a view that takes more from each item as the walk gives it:
  // `each(index, item)` for every item of the tree, in order, once its
  // parent is known (its end is not yet). The walk keeps its items in
  // `twoSlots` by turns, so that the one before (in the walk, level ends
  // included) is the other (see host::UnicodeFields).
  template <typename Each>
  bool Read(std::string_view data, std::string& error, LoneEnds lone, ItemView* twoSlots, Each each);

  uint32_t size() const { return static_cast<uint32_t>(items_.size()); }
  bool empty() const { return items_.empty(); }
  const Entry& operator[](uint32_t i) const { return items_[i]; }
  const std::vector<Entry>& Items() const { return items_; }
  std::string_view Data() const { return data_; }

  // Item i as the walk gave it.
  ItemView View(uint32_t i) const;
  // Its label (empty for a level end, whose record has no payload).
  std::string_view Label(uint32_t i) const { return data_.substr(items_[i].at + 2, Byte(items_[i].at)[0]); }
  // The records after its label: values, texts, notes, offset and size.
  const uint8_t* Records(uint32_t i) const { return Byte(items_[i].at) + 2 + Byte(items_[i].at)[0]; }
  const uint8_t* RecordsEnd(uint32_t i) const { return Byte(items_[i].recordsEnd); }
  // The items right below i, in order: for (uint32_t c : t.ChildrenOf(i)).
  class Children;
  Children ChildrenOf(uint32_t i) const;
  // The number of items below i.
  uint32_t Below(uint32_t i) const { return items_[i].end - i - 1; }
  // Whether the walk gave item i straight after i - 1 (no level end between them).
  bool FollowsBefore(uint32_t i) const { return i > 0 && items_[i - 1].recordsEnd == items_[i].at; }

 private:
  const uint8_t* Byte(uint32_t at) const { return reinterpret_cast<const uint8_t*>(data_.data()) + at; }
  std::string_view data_;
  std::vector<Entry> items_;
};

// The one reading of how the items nest, which Tree is built with, for a
// view that keeps its items in an array of its own: `counted(n)` once with
// the number of records (room for every item), then for each item of the
// tree in order `item(index, view, parent, at)` (parent Tree::kNone for the
// root, `at` where its first record starts; the walk keeps its items in
// `twoSlots` by turns), and `closed(index, end, closedBy)` once the subtree
// of the root or a node is known (closedBy the level of the level end that
// closed it, or -1). False with `error` set as Tree::Read says.
template <typename Counted, typename ItemFn, typename Closed>
bool ReadNesting(std::string_view data, std::string& error, Tree::LoneEnds lone, ItemView* twoSlots, Counted counted,
                 ItemFn item, Closed closed);

class Tree::Children {
 public:
  class Iterator {
   public:
    Iterator(const Tree& t, uint32_t at) : t_(&t), at_(at) {}
    uint32_t operator*() const { return at_; }
    Iterator& operator++() {
      at_ = (*t_)[at_].end;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return at_ != other.at_; }

   private:
    const Tree* t_;
    uint32_t at_;
  };
  Children(const Tree& t, uint32_t i) : t_(t), i_(i) {}
  Iterator begin() const { return Iterator(t_, i_ + 1); }
  Iterator end() const { return Iterator(t_, t_[i_].end); }

 private:
  const Tree& t_;
  uint32_t i_;
};

inline Tree::Children Tree::ChildrenOf(uint32_t i) const { return Children(*this, i); }

// ---- inline ----

template <typename Counted, typename ItemFn, typename Closed>
bool ReadNesting(std::string_view data, std::string& error, Tree::LoneEnds lone, ItemView* slots, Counted counted,
                 ItemFn itemFn, Closed closed) {
  error.clear();
  // A quick pass first counts the records, so that an array is taken once.
  size_t count = 0;
  std::string checkError;
  Check(data, checkError, &count);
  counted(count);

  const uint8_t* const base = reinterpret_cast<const uint8_t*>(data.data());
  OpenNodes<uint32_t> open;  // each with its index
  uint32_t items = 0;
  auto closeAt = [&closed](uint32_t end) { return [&closed, end](uint32_t& i) { closed(i, end, -1); }; };
  Walker walker(data);
  uint32_t at = 0;  // where the item starts: where the one before ended
  for (int slot = 0; walker.Next(slots[slot]); slot ^= 1) {
    const ItemView& item = slots[slot];
    const uint32_t next = static_cast<uint32_t>(item.recordsEnd - base);
    if (items == 0 && item.kind != Item::Root) {
      error = "the data does not start with the file's name";
      return false;
    }
    uint32_t parent = Tree::kNone;
    if (item.kind == Item::LevelEnd) {
      const int ended = open.End(item.level, [&](uint32_t& i, bool outermost) {
        closed(i, items, outermost ? item.level : -1);
      });
      if (ended || lone == Tree::LoneEnds::Dropped) {
        at = next;
        continue;
      }
      parent = open.Top();
    } else if (item.kind == Item::Root) {
      open.Open(0) = items;
    } else if (item.kind == Item::Node) {
      open.CloseFrom(item.level, closeAt(items));
      parent = open.Top();
      open.Push(item.level) = items;
    } else {
      parent = open.Top();
    }
    itemFn(items++, item, parent, at);
    at = next;
  }
  open.CloseAll(closeAt(items));
  if (walker.Failed()) {
    error = walker.Error();
    return false;
  }
  return true;
}

template <typename Each>
bool Tree::Read(std::string_view data, std::string& error, LoneEnds lone, ItemView* slots, Each each) {
  data_ = data;
  items_.clear();
  const uint8_t* const base = reinterpret_cast<const uint8_t*>(data.data());
  return ReadNesting(
      data, error, lone, slots, [this](size_t count) { items_.reserve(count); },
      [&](uint32_t index, const ItemView& item, uint32_t parent, uint32_t at) {
        Entry e;
        e.offset = item.offset;
        e.size = item.size;
        e.parent = parent;
        e.end = index + 1;
        e.at = at;
        e.recordsEnd = static_cast<uint32_t>(item.recordsEnd - base);
        e.kind = item.kind;
        e.level = static_cast<uint8_t>(item.level);
        e.hasOffset = item.hasOffset;
        e.offset64 = item.offset64;
        e.hasSize = item.hasSize;
        items_.push_back(e);
        each(index, item);
      },
      [this](uint32_t i, uint32_t end, int closedBy) {
        items_[i].end = end;
        if (closedBy >= 0) items_[i].closedBy = static_cast<int8_t>(closedBy);
      });
}

}  // namespace decode
}  // namespace zud
