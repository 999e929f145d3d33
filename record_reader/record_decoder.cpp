/*
 * Copies a record stream into items that own their bytes, and prints items as text. Decode pulls
 * views from a Walker and turns each into an Item, stopping at the end or the first fault. Dump
 * joins the lines of DumpLine, which leaves values to FormatValue and the escaping of labels and
 * texts to Escape.
 */
#include "record_reader/record_decoder.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "record_reader/record_walker.h"

namespace zud {
namespace decode {
namespace {

// Starts from the last byte, the most significant: bytes 02 01 give 0x0102, or 258. The cast keeps
// a byte of 0x80 or more from being sign-extended into the higher bits.
uint64_t LittleEndian(const std::string& b) {
  uint64_t v = 0;
  for (size_t i = b.size(); i-- > 0;) v = (v << 8) | static_cast<uint8_t>(b[i]);
  return v;
}

std::string Hex(const std::string& b) {
  std::string out;
  char buf[4];
  for (size_t i = 0; i < b.size(); ++i) {
    std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", static_cast<uint8_t>(b[i]));
    out += buf;
  }
  return out;
}

}  // namespace

bool Decode(const uint8_t* data, size_t size, std::vector<Item>& items, std::string& error) {
  items.clear();
  items.reserve(size / 24);  // an item takes some 24 bytes of records or more
  Walker walker(data, size);
  ItemView view;
  while (walker.Next(view)) {
    items.emplace_back();
    Item& item = items.back();
    item.kind = view.kind;
    item.level = view.level;
    item.label.assign(view.label.data(), view.label.size());
    item.hasOffset = view.hasOffset;
    item.offset64 = view.offset64;
    item.offset = view.offset;
    item.hasSize = view.hasSize;
    item.size = view.size;
    item.partsBeforeOffset = view.partsBeforeOffset;
    item.partsBeforeSize = view.partsBeforeSize;
    item.parts.reserve(view.partCount);
    view.ForEachPart([&item](const PartView& p) {
      item.parts.push_back(Part{p.kind, p.format, std::string(p.bytes.data(), p.bytes.size())});
    });
  }
  // A fault met after an item's label still yields that item, so on failure `items` keeps what was
  // read up to there.
  error = walker.Error();
  return !walker.Failed();
}

std::string Escape(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    // The quote and backslash are escaped too, so a quoted text ends only at its closing quote:
    // a"b becomes a\x22b.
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

std::string FormatValue(const Part& p) {
  const std::string& b = p.bytes;
  const size_t n = b.size();
  char buf[64];
  // Wider values get 0 here, which is never printed: the cases that use `u` need an exact width of
  // 8 bytes or less.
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
        // The narrowing cast brings back the sign: bytes FF FF are 65535 in `u` and print as
        // i16:-1.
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
  // Reached when the width doesn't fit the format or the format is unknown: format 2 with bytes 01
  // 02 gives v2:[01 02].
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
      // A level end returns at once, without the label, offset and parts added below.
      return buf;
  }
  line += " \"" + Escape(item.label) + "\"";
  if (item.hasOffset) {
    // The doubled @ marks a 64-bit offset record, however small its value.
    std::snprintf(buf, sizeof buf, item.offset64 ? " @@%" PRIu64 : " @%" PRIu64, item.offset);
    line += buf;
  }
  if (item.hasSize) {
    std::snprintf(buf, sizeof buf, " +%u", item.size);
    line += buf;
  }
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
