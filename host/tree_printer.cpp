/*
 * Lays decoded items out as an indented tree for reading on a terminal. TreeLines keeps a stack of
 * the open node levels, which decides how far fields are indented, and Line builds the text of an
 * item from its label, offset, size and parts. Labels and texts go through TerminalText, which
 * converts them from Shift-JIS to UTF-8, and values through ValueText. StopLine replays the same
 * stack to put a closing message where the next field would have stood.
 */
#include "host/tree_printer.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/codepage.h"

namespace zud {
namespace host {
namespace {

using decode::Item;
using decode::Part;

// Holds 8 bytes at most; ValueText checks the width before any helper calls this.
uint64_t LittleEndian(const std::string& b) {
  uint64_t v = 0;
  for (size_t i = b.size(); i-- > 0;) v = (v << 8) | static_cast<uint8_t>(b[i]);
  return v;
}

bool IsIntegerWidth(size_t n) { return n == 1 || n == 2 || n == 4 || n == 8; }

std::string HexBytes(const std::string& b) {
  std::string out = "[";
  char buf[4];
  for (size_t i = 0; i < b.size(); ++i) {
    std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", static_cast<uint8_t>(b[i]));
    out += buf;
  }
  return out + "]";
}

// 0x38425053 '8BPS': the value bytes are little-endian, the characters are
// shown in file order, most significant byte first.
std::string BitPattern(const std::string& b) {
  // Two digits per byte keep the leading zeros; with 8 bytes that makes 18 characters and the
  // terminator.
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%0*" PRIX64, static_cast<int>(b.size() * 2), LittleEndian(b));
  std::string out = buf;
  out += " '";
  for (size_t i = b.size(); i-- > 0;) {
    const unsigned char c = static_cast<unsigned char>(b[i]);
    out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '.';
  }
  return out + "'";
}

std::string Signed(const std::string& b) {
  const uint64_t u = LittleEndian(b);
  const unsigned bits = static_cast<unsigned>(b.size() * 8);
  int64_t v = static_cast<int64_t>(u);
  // Fills the bits above the value with its sign. The byte FE is 254, its top bit is set, and OR
  // with all ones shifted left by 8 gives -2. Eight bytes need no filling, and a shift by 64 would
  // be undefined.
  if (bits < 64 && (u >> (bits - 1)) != 0) v = static_cast<int64_t>(u | (~uint64_t{0} << bits));
  char buf[24];
  std::snprintf(buf, sizeof buf, "%" PRId64, v);
  return buf;
}

// The shortest of 15 to 17 significant digits that reads back as the same double.
std::string Double(const std::string& b) {
  const uint64_t u = LittleEndian(b);
  double d;
  std::memcpy(&d, &u, sizeof d);
  char buf[40];
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, d);
    // 0.1 stops at 15 digits. A NaN never equals itself, so it runs through all three widths and
    // keeps the last text.
    if (std::strtod(buf, nullptr) == d) break;
  }
  return buf;
}

// Decimal and hex side by side: 4096 with the prefix "  @" gives "  @4096 (0x1000)".
std::string Position(const char* prefix, uint64_t n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%" PRIu64 " (0x%" PRIX64 ")", prefix, n, n);
  return buf;
}

std::string Line(const Item& item, int indentLevel) {
  std::string line(static_cast<size_t>(indentLevel) * 2, ' ');
  line += TerminalText(item.label);
  if (item.hasOffset) line += Position("  @", item.offset);
  // One blank instead of two after an offset, so that the pair reads as one group.
  if (item.hasSize) line += Position(item.hasOffset ? " size " : "  size ", item.size);
  for (const Part& p : item.parts) {
    switch (p.kind) {
      case Part::Value: line += "  " + ValueText(p); break;
      case Part::Text: line += " = " + TerminalText(p.bytes); break;
      case Part::Note: line += " ! " + TerminalText(p.bytes); break;
    }
  }
  return line;
}

}  // namespace

std::string TerminalText(const std::string& sjis) {
  // Control bytes never occur inside a Shift-JIS character, so the runs
  // between them convert on their own.
  std::string out, run;
  for (unsigned char c : sjis) {
    // Bytes from 0x80 up must stay in the run, as they can be half of a character. A line feed
    // becomes \x0A, which keeps an item on one line.
    if (c >= 0x20 && c != 0x7F) {
      run += static_cast<char>(c);
      continue;
    }
    out += platform::SjisToUtf8(run);
    run.clear();
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", c);
    out += buf;
  }
  return out + platform::SjisToUtf8(run);
}

// A width that the format doesn't allow falls out of the switch and is shown as hex bytes, so no
// value is dropped.
std::string ValueText(const Part& part) {
  const std::string& b = part.bytes;
  const size_t n = b.size();
  switch (part.format) {
    case 0:
      if (IsIntegerWidth(n)) return std::to_string(LittleEndian(b));
      break;
    case 1:
      return "\"" + TerminalText(b) + "\"";
    case 2:
      if (n == 4) return BitPattern(b);
      break;
    case 3:
      if (IsIntegerWidth(n)) return Signed(b);
      break;
    case 4:
      if (n == 8) return Double(b);
      break;
    case 5:
      if (n == 8) return BitPattern(b);
      break;
  }
  return HexBytes(b);
}

std::vector<std::string> TreeLines(const std::vector<Item>& items) {
  std::vector<std::string> lines;
  std::vector<int> open;  // levels of the nodes open, innermost last
  auto closeFrom = [&open](int level) {
    while (!open.empty() && open.back() >= level) open.pop_back();
  };
  for (const Item& item : items) {
    switch (item.kind) {
      case Item::Root:
        lines.push_back(Line(item, 0));
        break;
      case Item::Node:
        // Closes nodes at the same level or deeper first: with 1, 2 and 3 open, a new node at
        // level 2 leaves only 1 above it.
        closeFrom(item.level);
        open.push_back(item.level);
        lines.push_back(Line(item, item.level));
        break;
      case Item::Field:
        // A field's own level is 14 wherever it stands, so its indent comes from the innermost
        // open node, or is one step when none is open.
        lines.push_back(Line(item, (open.empty() ? 0 : open.back()) + 1));
        break;
      case Item::LevelEnd:
        // Makes no line but moves what follows: with 1 and 2 open, an end of level 2 puts the next
        // field at indent 2 instead of 3.
        closeFrom(item.level);
        break;
    }
  }
  return lines;
}

// A negative `offset` means that no position is known, and none is printed.
std::string StopLine(const std::vector<Item>& items, int64_t offset, const std::string& message) {
  std::vector<int> open;
  for (const Item& item : items) {
    if (item.kind != Item::Node && item.kind != Item::LevelEnd) continue;
    while (!open.empty() && open.back() >= item.level) open.pop_back();
    if (item.kind == Item::Node) open.push_back(item.level);
  }
  // With nodes 1 and 2 open this is (2 + 1) * 2 = 6 blanks.
  std::string line(static_cast<size_t>((open.empty() ? 0 : open.back()) + 1) * 2, ' ');
  line += "-- stopped";
  if (offset >= 0) line += Position(" at @", static_cast<uint64_t>(offset));
  line += ": ";
  // A message of two lines stays on the one line.
  for (size_t i = 0; i < message.size(); ++i) {
    const char c = message[i];
    if (c != '\r' && c != '\n') line += c;
    else if (i + 1 < message.size() && message[i + 1] != '\r' && message[i + 1] != '\n') line += ' ';
  }
  return line;
}

}  // namespace host
}  // namespace zud
