/*
 * Turns the flat record data into a tree addressed by item number. The constructor's one walk
 * fills tree_ and views_ in step, so that a number means the same item in both. Lookups by a
 * single number do not check it: callers keep it below size(). Labels and values stay views into
 * the data until a method copies or decodes them, and the host's notes are gathered once, on the
 * first request.
 */
#include "python/native/document_tree.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace zud {
namespace py {
namespace {

using decode::Item;
using decode::ItemView;

bool IsIntegerWidth(size_t n) { return n == 1 || n == 2 || n == 4 || n == 8; }

// The type the JSON gives a value of `format` and `n` bytes.
std::string ValueType(int format, size_t n) {
  const std::string bits = std::to_string(n * 8);
  switch (format) {
    // The width must be one a number can have: 2 bytes give "u16", 3 bytes give "bytes".
    case 0: return IsIntegerWidth(n) ? "u" + bits : "bytes";
    case 1: return "chars";
    case 2: return n == 4 ? "x32" : "bytes";
    case 3: return IsIntegerWidth(n) ? "i" + bits : "bytes";
    case 4: return n == 8 ? "f64" : "bytes";
    case 5: return n == 8 ? "x64" : "bytes";
  }
  return "bytes";
}

}  // namespace

DocumentTree::DocumentTree(std::string_view data, const host::FileBytes* file, std::string path, size_t expected)
    : file_(file), path_(std::move(path)) {
  // The expected count only saves reallocations; with 0 the vector grows as the walk goes.
  views_.reserve(expected);
  std::string error;  // the items before a fault are kept
  ItemView slots[2];
  tree_.Read(data, error, decode::Tree::LoneEnds::Dropped, slots,
             [this](uint32_t, const ItemView& item) { views_.push_back(item); });
}

std::vector<uint32_t> DocumentTree::Children(uint32_t i) const {
  std::vector<uint32_t> out;
  for (uint32_t c : tree_.ChildrenOf(i)) out.push_back(c);
  return out;
}

uint32_t DocumentTree::Child(uint32_t i, std::string_view head) const {
  for (uint32_t c : tree_.ChildrenOf(i))
    if (views_[c].label.substr(0, head.size()) == head) return c;
  return kNoItem;
}

std::vector<uint32_t> DocumentTree::Matching(std::string_view label, uint32_t begin, uint32_t end,
                                             size_t limit) const {
  std::vector<uint32_t> out;
  // An end past the last item is cut to size(), and a begin past it gives an empty list.
  for (uint32_t i = begin; i < std::min(end, size()) && out.size() < limit; ++i) {
    const std::string_view l = views_[i].label;
    if (l.substr(0, label.size()) != label) continue;
    // "Layer" finds "Layer", "Layer(x)" and "Layer[2]", but not "Layer name". Equal lengths are
    // tested first, so the character after the label is read only where there is one.
    if (l.size() == label.size() || l[label.size()] == '(' || l[label.size()] == '[') out.push_back(i);
  }
  return out;
}

std::string DocumentTree::Label(uint32_t i) const {
  bool exact = true;
  return host::Utf8Text(std::string(views_[i].label), &exact);
}

// The host follows the walk with the item before at hand: a level end when
// the walk gave one between them.
bool DocumentTree::UnicodeText(uint32_t i, std::string* utf8) const {
  ItemView slots[2] = {tree_.FollowsBefore(i) ? views_[i - 1] : ItemView(), views_[i]};
  host::UnicodeFields unicode(file_);
  unicode.Follow(slots);
  return unicode.IsUnicode(slots[1], utf8);
}

bool DocumentTree::HostText(uint32_t i, std::string& utf8) const {
  ItemView slots[2] = {tree_.FollowsBefore(i) ? views_[i - 1] : ItemView(), views_[i]};
  host::UnicodeFields unicode(file_);
  unicode.Follow(slots);
  return unicode.HostText(slots[1], utf8);
}

bool DocumentTree::HostNote(uint32_t i, host::HostNote& note) const {
  // The host's names follow the walk from its start: found for all items at once.
  std::call_once(named_, [this] {
    // The items must be passed in stream order from 0. notes_ is written only inside this call, so
    // later readers need no lock.
    host::HostNames names(file_, path_);
    for (uint32_t k = 0; k < size(); ++k)
      if (const host::HostNote* n = names.For(views_[k])) notes_.emplace(k, *n);
  });
  auto it = notes_.find(i);
  if (it == notes_.end()) return false;
  note = it->second;
  return true;
}

std::vector<PartText> DocumentTree::Parts(uint32_t i) const {
  std::vector<PartText> out;
  const ItemView& item = views_[i];
  item.ForEachPart([&](const decode::PartView& p) {
    PartText t;
    t.kind = p.kind;
    if (p.kind == decode::Part::Value) {
      t.type = ValueType(p.format, p.bytes.size());
      t.bytes = std::string(p.bytes);
      if (p.format == 1) {
        host::Encoding used = host::Encoding::Ascii;
        bool ascii = true;
        for (unsigned char c : p.bytes) ascii = ascii && c < 0x80;
        // Only a value with a byte of 0x80 or above needs the Unicode test; plain ASCII is spared
        // a look into the file.
        t.text = host::DecodeChars(p.bytes, !ascii && UnicodeText(i, nullptr), &used);
        t.encoding = host::EncodingName(used);
      }
    } else {
      // Texts and notes leave type, encoding and bytes empty.
      bool exact = true;
      t.text = host::Utf8Text(std::string(p.bytes), &exact);
    }
    out.push_back(std::move(t));
  });
  return out;
}

}  // namespace py
}  // namespace zud
