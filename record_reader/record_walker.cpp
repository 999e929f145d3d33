#include "record_reader/record_walker.h"

#include <cstring>

namespace zud {
namespace decode {
namespace {

uint64_t LittleEndian(const uint8_t* b, size_t n) {
  uint64_t v = 0;
  for (size_t i = n; i-- > 0;) v = (v << 8) | b[i];
  return v;
}

// The length and kind bytes of a 32-bit offset record and of a size record.
const uint8_t kOffsetAndSizeTags[4] = {4, kOffsetRecord, 4, kSizeRecord};

// What a record after an item's label is, by its kind byte.
enum RecordClass : uint8_t { kPartRecord, kNextItem, kOffset, kSize, kUnknownKind, kUnknownPart };

struct RecordClasses {
  RecordClass of[256];
  constexpr RecordClasses() : of() {
    for (int kind = 0; kind < 256; ++kind) {
      const int high = kind >> 4;
      if (high == kLabelKinds || high == kLevelEndKinds) of[kind] = kNextItem;
      else if ((kind & 0x0F) != 0x0F) of[kind] = kUnknownKind;
      else if (kind == kOffsetRecord || kind == kOffset64Record) of[kind] = kOffset;
      else if (kind == kSizeRecord) of[kind] = kSize;
      else if (detail::kPartOfKind.of[high] >= 0) of[kind] = kPartRecord;
      else of[kind] = kUnknownPart;
    }
  }
};
constexpr RecordClasses kRecordClasses;

// What a record is to a check that only tells well-formed data from the
// rest: the usual records, with the lengths they need. Whatever is not among
// them (a file name, a level end with a payload, a record of the wrong
// length) is left to the walker, which says why it breaks the format.
enum QuickClass : uint8_t { kQuickOther, kQuickPart, kQuickLabel, kQuickLevelEnd, kQuickOffset, kQuickSize };

struct QuickClasses {
  QuickClass of[256];
  uint8_t length[256];  // the payload length an offset or size record needs
  constexpr QuickClasses() : of(), length() {
    for (int kind = 0; kind < 256; ++kind) {
      const int high = kind >> 4, low = kind & 0x0F;
      of[kind] = kQuickOther;
      if (high == kLabelKinds && low != kRootLevel && low != 15) of[kind] = kQuickLabel;
      else if (high == kLevelEndKinds && low != 0 && low < kFieldLevel) of[kind] = kQuickLevelEnd;
      else if (kRecordClasses.of[kind] == kPartRecord) of[kind] = kQuickPart;
      else if (kRecordClasses.of[kind] == kOffset) of[kind] = kQuickOffset, length[kind] = kind == kOffsetRecord ? 4 : 8;
      else if (kRecordClasses.of[kind] == kSize) of[kind] = kQuickSize, length[kind] = 4;
    }
  }
};
constexpr QuickClasses kQuickClasses;

}  // namespace

// A record is a length byte, a kind byte and the payload. The item starts
// with its label (or is a level end), and the records up to the next label or
// level end belong to it.
bool Walker::Next(ItemView& item) {
  if (why_) return false;
  if (pos_ >= size_) return items_ ? false : Fail("no file name record");
  if (size_ - pos_ < 2) return Fail("a record is cut short in its tag");
  const uint8_t* r = data_ + pos_;
  const uint8_t* const end = data_ + size_;
  size_t length = r[0];
  uint8_t kind = r[1];
  if (static_cast<size_t>(end - r) - 2 < length) return Fail("a record is cut short in its payload");
  const uint8_t high = kind >> 4, low = kind & 0x0F;
  std::string_view label;
  Item::Kind itemKind;
  if (high == kLabelKinds) {
    if (low == 15) return Fail("a label at level 15");
    if ((items_ == 0) != (low == 0)) return Fail("the file name must be the first record and the only one at level 0");
    itemKind = low == kRootLevel ? Item::Root : low == kFieldLevel ? Item::Field : Item::Node;
    label = std::string_view(reinterpret_cast<const char*>(r + 2), length);
  } else if (high == kLevelEndKinds) {
    if (length != 0) return Fail("a level end with a payload");
    if (low == 0 || low >= kFieldLevel) return Fail("a level end outside node levels");
    itemKind = Item::LevelEnd;
  } else if (low != 0xF) {
    return Fail("an unknown kind byte");
  } else {
    return Fail("a record that belongs to no item");
  }
  ++items_;
  item.kind = itemKind;
  item.level = low;
  item.label = label;
  item.hasOffset = item.offset64 = item.hasSize = false;
  item.offset = 0;
  item.size = 0;
  item.partsBeforeOffset = item.partsBeforeSize = 0;

  // The records that belong to the item. Only nodes and fields take values,
  // texts, notes, an offset and a size.
  r += 2 + length;
  const uint8_t* const start = r;
  const bool takesParts = itemKind == Item::Node || itemKind == Item::Field;
  uint32_t parts = 0;
  // Most items have an offset and a size straight after the label: taken at
  // once, without waiting for the offset record's length.
  if (takesParts && end - r >= 12 && std::memcmp(r, kOffsetAndSizeTags, 2) == 0 &&
      std::memcmp(r + 6, kOffsetAndSizeTags + 2, 2) == 0) {
    item.hasOffset = item.hasSize = true;
    item.offset = LittleEndian(r + 2, 4);
    item.size = static_cast<uint32_t>(LittleEndian(r + 8, 4));
    r += 12;
  }
  const char* why = nullptr;
  while (r < end) {
    const size_t left = static_cast<size_t>(end - r);
    length = r[0];
    if (left < 2 + length) {
      why = left < 2 ? "a record is cut short in its tag" : "a record is cut short in its payload";
      break;
    }
    kind = r[1];
    const RecordClass recordClass = kRecordClasses.of[kind];
    if (recordClass == kPartRecord && takesParts) {
      ++parts;  // the usual record: a value, text or note
    } else if (recordClass == kNextItem) {
      break;
    } else if (recordClass == kUnknownKind) {
      why = "an unknown kind byte";
      break;
    } else if (!takesParts) {
      why = "a record that belongs to no item";
      break;
    } else if (recordClass == kOffset) {
      if (length != (kind == kOffsetRecord ? 4u : 8u)) {
        why = "an offset record of the wrong length";
        break;
      }
      if (item.hasOffset || item.hasSize) {
        why = "an offset out of place";
        break;
      }
      item.hasOffset = true;
      item.offset64 = kind == kOffset64Record;
      item.offset = kind == kOffsetRecord ? LittleEndian(r + 2, 4) : LittleEndian(r + 2, 8);
      item.partsBeforeOffset = parts;
    } else if (recordClass == kSize) {
      if (length != 4) {
        why = "a size record of the wrong length";
        break;
      }
      if (item.hasSize) {
        why = "a size out of place";
        break;
      }
      item.hasSize = true;
      item.size = static_cast<uint32_t>(LittleEndian(r + 2, 4));
      item.partsBeforeSize = parts;
    } else {
      why = "an unknown kind byte";
      break;
    }
    r += 2 + length;
  }
  item.partCount = parts;
  item.records = start;
  item.recordsEnd = r;
  pos_ = static_cast<size_t>(r - data_);
  if (why) Fail(why);
  return true;
}

std::string Walker::Error() const {
  if (!why_) return std::string();
  return "malformed analyzed data at byte " + std::to_string(pos_) + ": " + why_;
}

namespace {

// Whether the records from `r` to `end`, which start at an item, are all of
// the usual kinds in their usual places; `items` counts the items they start.
// False at anything else, which may still be well-formed (a walk tells).
bool QuickCheck(const uint8_t* r, const uint8_t* const end, size_t& items) {
  bool takesParts = false;  // the item is a node or field
  bool placed = true;       // an offset or size came, so no offset may follow
  bool sized = true;        // a size came
  while (r != end) {
    const size_t left = static_cast<size_t>(end - r);
    if (left < 2 || left - 2 < r[0]) return false;
    const size_t length = r[0];
    const uint8_t kind = r[1];
    switch (kQuickClasses.of[kind]) {
      case kQuickPart:
        if (!takesParts) return false;
        // The usual widths of a value as constant steps, which the next
        // record's reads need not wait for when they are foreseen.
        switch (length) {
          case 1: r += 3; continue;
          case 2: r += 4; continue;
          case 4: r += 6; continue;
          case 8: r += 10; continue;
        }
        break;
      case kQuickLabel:
        ++items, takesParts = true, placed = sized = false;
        r += 2 + length;
        // Most items have an offset and a size straight after the label:
        // tested at once, without waiting for the offset record's length.
        if (end - r >= 12 && std::memcmp(r, kOffsetAndSizeTags, 2) == 0 &&
            std::memcmp(r + 6, kOffsetAndSizeTags + 2, 2) == 0) {
          placed = sized = true;
          r += 12;
        }
        continue;
      case kQuickLevelEnd:
        if (length != 0) return false;
        ++items, takesParts = false;
        break;
      case kQuickOffset:
        if (!takesParts || placed || length != kQuickClasses.length[kind]) return false;
        placed = true;
        break;
      case kQuickSize:
        if (!takesParts || sized || length != 4) return false;
        placed = sized = true;
        break;
      default:
        return false;
    }
    r += 2 + length;
  }
  return true;
}

}  // namespace

// The first item (the file name) is walked, the rest checked in one pass
// over its records; only data the pass cannot vouch for is walked item by
// item, to say where and why it breaks the format.
bool Walker::RestIsWellFormed(std::string& error, size_t* items) const {
  Walker walker = *this;
  ItemView item;
  size_t count = items_;
  if (count == 0 && walker.Next(item)) ++count;
  if (count > 0 && !walker.why_) {
    size_t more = 0;
    if (QuickCheck(data_ + walker.pos_, data_ + size_, more)) {
      if (items) *items = count + more;
      error.clear();
      return true;
    }
  }
  while (walker.Next(item)) ++count;
  if (items) *items = count;
  error = walker.Error();
  return !walker.Failed();
}

bool Check(std::string_view data, std::string& error, size_t* items) {
  return Walker(data).RestIsWellFormed(error, items);
}

}  // namespace decode
}  // namespace zud
