// Walks the analyzed data item by item without copying it: labels, values,
// texts and notes are seen where they stand in the data. This is the one
// reader of the record format; Decode builds its items with it, and the views
// of zudhost format straight from it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "output/record_kinds.h"
#include "record_reader/record_decoder.h"

namespace zud {
namespace decode {

// A value, text or note of an item as it stands in the data.
struct PartView {
  enum Before { None, Offset, Size };
  Part::Kind kind;
  int format;              // value format 0 to 5 (values only)
  std::string_view bytes;  // value bytes, or the 8-bit text
  Before before;           // whether it came ahead of the item's offset or size record
};

// An item as it stands in the data; see Item.
struct ItemView {
  Item::Kind kind = Item::Root;
  int level = 0;
  std::string_view label;
  bool hasOffset = false;
  bool offset64 = false;
  uint64_t offset = 0;
  bool hasSize = false;
  uint32_t size = 0;
  uint32_t partCount = 0;
  uint32_t partsBeforeOffset = 0;
  uint32_t partsBeforeSize = 0;
  // The records that follow the label, up to the next item.
  const uint8_t* records = nullptr;
  const uint8_t* recordsEnd = nullptr;

  // Calls `fn(const PartView&)` for each part in stream order.
  template <typename Fn>
  void ForEachPart(Fn fn) const;
};

class Walker {
 public:
  Walker(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit Walker(std::string_view data) : Walker(reinterpret_cast<const uint8_t*>(data.data()), data.size()) {}

  // The next item; false at the end of the data or at a record that breaks
  // the format. An item whose later records break it still comes out as far
  // as it is whole, and the next call fails.
  bool Next(ItemView& item);
  bool Failed() const { return why_ != nullptr; }
  // "malformed analyzed data at byte N: why", or empty.
  std::string Error() const;

  // Goes on from an item that a walk of the same data found at byte `at`
  // (the root, or one after it), as that walk would.
  void ResumeAt(size_t at) {
    pos_ = at;
    items_ = at ? 1 : 0;
    why_ = nullptr;
  }

  // Whether the data from here to its end is well-formed, without walking
  // it: `error` gets what Error would say where a walk fails, `items` (when
  // given) the number of items a walk from the start gives in all.
  bool RestIsWellFormed(std::string& error, size_t* items = nullptr) const;

 private:
  bool Fail(const char* why) {
    why_ = why;
    return false;
  }
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  size_t items_ = 0;
  const char* why_ = nullptr;  // set at the first malformed record, which pos_ points at
};

// Whether all of `data` is well-formed (`error` says why not); `items` gets
// the number of items that came before the end or the malformed record.
bool Check(std::string_view data, std::string& error, size_t* items = nullptr);

// ---- inline ----

namespace detail {
// By the high nibble of a kind byte ending in 0xF: the value format, or
// kText, kNote; -1 for the offset and size records.
constexpr int kText = 6, kNote = 7;
struct PartsOfKinds {
  int8_t of[16];
  constexpr PartsOfKinds() : of() {
    for (int8_t& part : of) part = -1;
    of[kValueFormat0 >> 4] = kUnsigned;
    of[kValueFormat1 >> 4] = kChars;
    of[kValueFormat2 >> 4] = kBits32;
    of[kValueFormat3 >> 4] = kSigned;
    of[kValueFormat4 >> 4] = kDouble;
    of[kValueFormat5 >> 4] = kBits64;
    of[kTextRecord >> 4] = kText;
    of[kNoteRecord >> 4] = kNote;
  }
};
constexpr PartsOfKinds kPartOfKind;
}  // namespace detail

// Whether a record after a label is a value, text or note (not the offset or size).
inline bool IsPartRecord(const uint8_t* r) { return detail::kPartOfKind.of[r[1] >> 4] >= 0; }

// The first value, text or note record from `r` on, or `end`.
inline const uint8_t* NextPartRecord(const uint8_t* r, const uint8_t* end) {
  while (r < end && !IsPartRecord(r)) r += 2u + r[0];
  return r;
}

template <typename Fn>
void ItemView::ForEachPart(Fn fn) const {
  bool offsetSeen = false, sizeSeen = false;
  for (const uint8_t* r = records; r < recordsEnd; r += 2u + r[0]) {
    const int part = detail::kPartOfKind.of[r[1] >> 4];
    if (part < 0) {
      offsetSeen = offsetSeen || r[1] != kSizeRecord;
      sizeSeen = sizeSeen || r[1] == kSizeRecord;
      continue;
    }
    PartView p;
    p.kind = part == detail::kText ? Part::Text : part == detail::kNote ? Part::Note : Part::Value;
    p.format = p.kind == Part::Value ? part : 0;
    p.bytes = std::string_view(reinterpret_cast<const char*>(r + 2), r[0]);
    p.before = hasOffset && !offsetSeen ? PartView::Offset : hasSize && !sizeSeen ? PartView::Size : PartView::None;
    fn(static_cast<const PartView&>(p));
  }
}

}  // namespace decode
}  // namespace zud
