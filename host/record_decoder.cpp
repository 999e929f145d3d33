/*
 * Turns a flat stream of tagged records into a list of items, and prints such a list as one text
 * line per item. Decode reads the stream once, front to back: a label or a level end starts a new
 * item, and the records after a label are added to the item at the back of the list. The first
 * rule broken stops it, with the position in the error text and the items built so far left in the
 * list. Dump takes a finished list and writes each item through DumpLine, which uses FormatValue
 * for values and Escape for text.
 */
#include "host/record_decoder.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace zud {
namespace decode {
namespace {

// Runs from the last byte to the first, so that the first byte ends up lowest: 34 12 gives 0x1234.
// No bytes give 0, and beyond 8 bytes the later ones would be shifted out, so callers check the
// length first.
uint64_t LittleEndian(const std::string& b) {
  uint64_t v = 0;
  for (size_t i = b.size(); i-- > 0;) v = (v << 8) | static_cast<uint8_t>(b[i]);
  return v;
}

// The numbers returned are the ones FormatValue switches on, so the two must change together.
// Decode turns -1 into an error.
int FormatOfKind(uint8_t kind) {
  switch (kind) {
    case 0x2F: return 0;
    case 0x3F: return 1;
    case 0x4F: return 2;
    case 0x8F: return 3;
    case 0x9F: return 4;
    case 0xAF: return 5;
    default: return -1;
  }
}

std::string Hex(const std::string& b) {
  std::string out;
  char buf[4];
  for (size_t i = 0; i < b.size(); ++i) {
    // The cast keeps bytes from 0x80 up from being sign-extended into longer hex; four chars hold
    // the blank, two digits and the terminator.
    std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", static_cast<uint8_t>(b[i]));
    out += buf;
  }
  return out;
}

}  // namespace

// True only if the whole input was read; `error` is written on failure and otherwise left as it
// was.
bool Decode(const uint8_t* data, size_t size, std::vector<Item>& items, std::string& error) {
  items.clear();
  size_t pos = 0;
  // Reads `pos` by reference. It moves only at the end of a pass, so the message names the first
  // byte of the record at fault.
  auto fail = [&](const char* why) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "malformed analyzed data at byte %zu: %s", pos, why);
    error = buf;
    return false;
  };
  while (pos < size) {
    if (size - pos < 2) return fail("a record is cut short in its tag");
    const uint8_t length = data[pos];
    const uint8_t kind = data[pos + 1];
    // The check above guarantees two bytes, so this subtraction can't wrap around.
    if (size - pos - 2 < length) return fail("a record is cut short in its payload");
    const std::string payload(reinterpret_cast<const char*>(data + pos + 2), length);
    const uint8_t high = kind >> 4, low = kind & 0x0F;
    // Fetched anew on each pass, because a push_back may move the items and leave an older pointer
    // dangling.
    Item* last = items.empty() ? nullptr : &items.back();
    // After a level end nothing is open, so a value or an offset has no owner until the next
    // label.
    const bool open = last && last->kind != Item::LevelEnd;

    if (high == 0x5) {
      if (low == 15) return fail("a label at level 15");
      // One comparison for both rules: it fails for a first label above level 0 and for a later
      // label at level 0.
      if (items.empty() != (low == 0)) return fail("the file name must be the first record and the only one at level 0");
      Item item;
      item.kind = low == 0 ? Item::Root : low == 14 ? Item::Field : Item::Node;
      item.level = low;
      item.label = payload;
      items.push_back(item);
    } else if (high == 0xE) {
      if (length != 0) return fail("a level end with a payload");
      if (low == 0 || low >= 14) return fail("a level end outside node levels");
      Item item;
      item.kind = Item::LevelEnd;
      item.level = low;
      items.push_back(item);
    } else if (low != 0xF) {
      return fail("an unknown kind byte");
    } else if (!open || last->kind == Item::Root) {
      return fail("a record that belongs to no item");
    } else if (kind == 0x0F || kind == 0xBF) {
      if (length != (kind == 0x0F ? 4 : 8)) return fail("an offset record of the wrong length");
      // At most one offset and one size, and the offset can't follow the size. Parts may stand
      // before, between or after them.
      if (last->hasOffset || last->hasSize) return fail("an offset out of place");
      last->hasOffset = true;
      last->offset64 = kind == 0xBF;
      last->offset = LittleEndian(payload);
      // Offset and parts are stored apart, so this count is what keeps their order in the stream:
      // 2 means that two parts came first.
      last->partsBeforeOffset = static_cast<uint32_t>(last->parts.size());
    } else if (kind == 0x1F) {
      if (length != 4) return fail("a size record of the wrong length");
      if (last->hasSize) return fail("a size out of place");
      last->hasSize = true;
      last->size = static_cast<uint32_t>(LittleEndian(payload));
      last->partsBeforeSize = static_cast<uint32_t>(last->parts.size());
    } else if (kind == 0x6F || kind == 0x7F) {
      last->parts.push_back(Part{kind == 0x6F ? Part::Text : Part::Note, 0, payload});
    } else {
      int format = FormatOfKind(kind);
      if (format < 0) return fail("an unknown kind byte");
      last->parts.push_back(Part{Part::Value, format, payload});
    }
    pos += 2u + length;
  }
  // Reached by empty input, which skips the loop and is reported at byte 0.
  if (items.empty()) return fail("no file name record");
  return true;
}

// Quotes and backslashes are escaped too, so a quote in the output always ends the text: a"b
// becomes a\x22b.
std::string Escape(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}

// A width that doesn't suit the format isn't an error but is shown as raw bytes: format 0 with 01
// 02 03 gives v0:[01 02 03].
std::string FormatValue(const Part& p) {
  const std::string& b = p.bytes;
  const size_t n = b.size();
  char buf[64];
  const uint64_t u = n <= 8 ? LittleEndian(b) : 0;
  switch (p.format) {
    case 0:
      if (n == 1 || n == 2 || n == 4 || n == 8) {
        std::snprintf(buf, sizeof buf, "u%zu:%" PRIu64, n * 8, u);
        return buf;
      }
      break;
    case 1:
      return "\"" + Escape(b) + "\"";
    case 2:
      if (n == 4) {
        std::snprintf(buf, sizeof buf, "x32:0x%08" PRIX64, u);
        return buf;
      }
      break;
    case 3:
      if (n == 2) {
        // The narrowing cast brings the sign back: FF FF is read as 65535 and printed as -1.
        std::snprintf(buf, sizeof buf, "i16:%d", static_cast<int16_t>(u));
        return buf;
      }
      if (n == 4) {
        std::snprintf(buf, sizeof buf, "i32:%d", static_cast<int32_t>(u));
        return buf;
      }
      break;
    case 4:
      if (n == 8) {
        double d;
        std::memcpy(&d, &u, 8);
        // 17 significant digits are enough for any finite double to be read back unchanged.
        std::snprintf(buf, sizeof buf, "f64:%.17g", d);
        return buf;
      }
      break;
    case 5:
      if (n == 8) {
        std::snprintf(buf, sizeof buf, "x64:0x%016" PRIX64, u);
        return buf;
      }
      break;
  }
  std::snprintf(buf, sizeof buf, "v%d:[", p.format);
  return buf + Hex(b) + "]";
}

std::string DumpLine(const Item& item) {
  char buf[64];
  std::string line;
  switch (item.kind) {
    case Item::Root: line = "R"; break;
    case Item::Field: line = "F"; break;
    case Item::Node:
      std::snprintf(buf, sizeof buf, "N%d", item.level);
      line = buf;
      break;
    case Item::LevelEnd:
      std::snprintf(buf, sizeof buf, "E%d", item.level);
      return buf;
  }
  line += " \"" + Escape(item.label) + "\"";
  if (item.hasOffset) {
    // A double @ marks an offset that came in the 8-byte record, even if its value would fit in 4
    // bytes.
    std::snprintf(buf, sizeof buf, item.offset64 ? " @@%" PRIu64 : " @%" PRIu64, item.offset);
    line += buf;
  }
  if (item.hasSize) {
    std::snprintf(buf, sizeof buf, " +%u", item.size);
    line += buf;
  }
  // Parts are written after the offset and size, wherever they stood in the stream.
  for (const Part& p : item.parts) {
    if (p.kind == Part::Value) line += " " + FormatValue(p);
    else line += (p.kind == Part::Text ? " =\"" : " !\"") + Escape(p.bytes) + "\"";
  }
  return line;
}

std::string Dump(const std::vector<Item>& items) {
  std::string out;
  for (const Item& item : items) out += DumpLine(item) + "\n";
  return out;
}

}  // namespace decode
}  // namespace zud
