/*
 * Reads the record stream one item per call, handing out views into the input instead of copies.
 * Next takes the record that starts an item, then checks and counts the records belonging to it,
 * and stops at the start of the next item. A fault among those later records still yields the
 * item, and the call after it returns false, so a caller must ask for the error once the loop has
 * ended. Check does just that to test a whole input.
 */
#include "host/record_walker.h"

namespace zud {
namespace decode {
namespace {

// The caller vouches for `n` readable bytes; Next passes 4 or 8, checked beforehand.
uint64_t LittleEndian(const uint8_t* b, size_t n) {
  uint64_t v = 0;
  for (size_t i = n; i-- > 0;) v = (v << 8) | b[i];
  return v;
}

}  // namespace

// A record is a length byte, a kind byte and the payload. The item starts
// with its label (or is a level end), and the records up to the next label or
// level end belong to it.
bool Walker::Next(ItemView& item) {
  // A failure is final: the position stays at the bad record, where Error needs it.
  if (why_) return false;
  // Running out of data is a normal end after at least one item, but an error for empty input.
  if (pos_ >= size_) return items_ ? false : Fail("no file name record");
  if (size_ - pos_ < 2) return Fail("a record is cut short in its tag");
  uint8_t length = data_[pos_];
  uint8_t kind = data_[pos_ + 1];
  if (size_ - pos_ - 2 < length) return Fail("a record is cut short in its payload");
  uint8_t high = kind >> 4, low = kind & 0x0F;
  // Clears the flags and counts of the item before, since callers pass the same object again.
  item = ItemView();
  if (high == 0x5) {
    if (low == 15) return Fail("a label at level 15");
    if ((items_ == 0) != (low == 0)) return Fail("the file name must be the first record and the only one at level 0");
    item.kind = low == 0 ? Item::Root : low == 14 ? Item::Field : Item::Node;
    // Points into the input, so the label is good only as long as those bytes are.
    item.label = std::string_view(reinterpret_cast<const char*>(data_ + pos_ + 2), length);
  } else if (high == 0xE) {
    if (length != 0) return Fail("a level end with a payload");
    if (low == 0 || low >= 14) return Fail("a level end outside node levels");
    item.kind = Item::LevelEnd;
  } else if (low != 0xF) {
    return Fail("an unknown kind byte");
  } else {
    // Only the very first record can get here, because the loop below uses up all records between
    // two items.
    return Fail("a record that belongs to no item");
  }
  item.level = low;
  ++items_;
  pos_ += 2u + length;
  item.records = data_ + pos_;

  // Only nodes and fields take values, texts, notes, an offset and a size.
  const bool takesParts = item.kind == Item::Node || item.kind == Item::Field;
  while (pos_ < size_) {
    if (size_ - pos_ < 2) {
      Fail("a record is cut short in its tag");
      break;
    }
    length = data_[pos_];
    kind = data_[pos_ + 1];
    if (size_ - pos_ - 2 < length) {
      Fail("a record is cut short in its payload");
      break;
    }
    high = kind >> 4;
    low = kind & 0x0F;
    // The position stays on this record, and the next call checks its level.
    if (high == 0x5 || high == 0xE) break;  // the next item
    const uint8_t* payload = data_ + pos_ + 2;
    if (low != 0xF) {
      Fail("an unknown kind byte");
      break;
    }
    if (!takesParts) {
      Fail("a record that belongs to no item");
      break;
    }
    if (kind == 0x0F || kind == 0xBF) {
      if (length != (kind == 0x0F ? 4 : 8)) {
        Fail("an offset record of the wrong length");
        break;
      }
      if (item.hasOffset || item.hasSize) {
        Fail("an offset out of place");
        break;
      }
      item.hasOffset = true;
      item.offset64 = kind == 0xBF;
      item.offset = LittleEndian(payload, length);
      // The parts counted so far, which tells where the offset stood among them.
      item.partsBeforeOffset = item.partCount;
    } else if (kind == 0x1F) {
      if (length != 4) {
        Fail("a size record of the wrong length");
        break;
      }
      if (item.hasSize) {
        Fail("a size out of place");
        break;
      }
      item.hasSize = true;
      item.size = static_cast<uint32_t>(LittleEndian(payload, length));
      item.partsBeforeSize = item.partCount;
    } else if (detail::kPartOfKind[high] < 0) {
      Fail("an unknown kind byte");
      break;
    } else {
      // Parts are only counted here; their bytes are found again through the range from `records`
      // to `recordsEnd`.
      ++item.partCount;
    }
    pos_ += 2u + length;
  }
  // After a fault this is the start of the bad record, so the range holds nothing but checked
  // records.
  item.recordsEnd = data_ + pos_;
  return true;
}

std::string Walker::Error() const {
  if (!why_) return std::string();
  return "malformed analyzed data at byte " + std::to_string(pos_) + ": " + why_;
}

// `items` may be null. The count includes an item whose later records failed: a file name followed
// by a value gives 1 and false. Unlike in Decode, `error` is emptied on success.
bool Check(std::string_view data, std::string& error, size_t* items) {
  Walker walker(data);
  ItemView item;
  size_t count = 0;
  while (walker.Next(item)) ++count;
  if (items) *items = count;
  error = walker.Error();
  return !walker.Failed();
}

}  // namespace decode
}  // namespace zud
