#include "host/tree_printer.h"

#include <algorithm>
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
    if (std::strtod(buf, nullptr) == d) break;
  }
  return buf;
}

// The text being made: a block of memory written through a pointer, grown
// as needed, so that a line costs no allocations and no library calls.
class Out {
 public:
  void put(const char* text, size_t n) {
    need(n);
    std::memcpy(&bytes_[size_], text, n);
    size_ += n;
  }
  void put(const std::string& text) { put(text.data(), text.size()); }
  void put(const char* text) { put(text, std::strlen(text)); }
  void put(char c) {
    need(1);
    bytes_[size_++] = c;
  }
  void blanks(size_t n) {
    need(n);
    std::memset(&bytes_[size_], ' ', n);
    size_ += n;
  }
  const char* data() const { return bytes_.data(); }
  size_t size() const { return size_; }
  void clear() { size_ = 0; }

 private:
  void need(size_t n) {
    if (size_ + n > bytes_.size()) bytes_.resize(std::max(2 * bytes_.size(), size_ + n + 4096));
  }
  std::string bytes_;
  size_t size_ = 0;
};

void PutDecimal(Out& out, uint64_t n) {
  char buf[24];
  size_t at = sizeof buf;
  do {
    buf[--at] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  out.put(buf + at, sizeof buf - at);
}

const char kHexDigits[] = "0123456789ABCDEF";

// Upper-case hex digits, at least `width` of them.
void PutHex(Out& out, uint64_t n, size_t width = 1) {
  char buf[16];
  size_t at = sizeof buf;
  do {
    buf[--at] = kHexDigits[n & 0xF];
    n >>= 4;
  } while (n != 0 || sizeof buf - at < width);
  out.put(buf + at, sizeof buf - at);
}

// "<prefix>1234 (0x4D2)"
void PutPosition(Out& out, const char* prefix, uint64_t n) {
  out.put(prefix);
  PutDecimal(out, n);
  out.put(" (0x", 4);
  PutHex(out, n);
  out.put(')');
}

// Printable ASCII is the same in Shift-JIS and UTF-8 and needs no \xNN.
bool PlainText(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c >= 0x7F) return false;
  return true;
}

void PutTerminalText(Out& out, const std::string& sjis) {
  if (PlainText(sjis)) out.put(sjis);
  else out.put(TerminalText(sjis));
}

// 0x38425053 '8BPS': the value bytes are little-endian, the characters are
// shown in file order, most significant byte first.
void PutBitPattern(Out& out, const std::string& b) {
  out.put("0x", 2);
  PutHex(out, LittleEndian(b), b.size() * 2);
  out.put(" '", 2);
  for (size_t i = b.size(); i-- > 0;) {
    const unsigned char c = static_cast<unsigned char>(b[i]);
    out.put((c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '.');
  }
  out.put('\'');
}

void PutSigned(Out& out, const std::string& b) {
  const uint64_t u = LittleEndian(b);
  const unsigned bits = static_cast<unsigned>(b.size() * 8);
  int64_t v = static_cast<int64_t>(u);
  if (bits < 64 && (u >> (bits - 1)) != 0) v = static_cast<int64_t>(u | (~uint64_t{0} << bits));
  if (v < 0) out.put('-');
  PutDecimal(out, v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
}

void PutValue(Out& out, const Part& part) {
  const size_t n = part.bytes.size();
  switch (part.format) {
    case 0:
      if (IsIntegerWidth(n)) return PutDecimal(out, LittleEndian(part.bytes));
      break;
    case 1:
      out.put('"');
      PutTerminalText(out, part.bytes);
      return out.put('"');
    case 2:
      if (n == 4) return PutBitPattern(out, part.bytes);
      break;
    case 3:
      if (IsIntegerWidth(n)) return PutSigned(out, part.bytes);
      break;
    case 5:
      if (n == 8) return PutBitPattern(out, part.bytes);
      break;
  }
  out.put(ValueText(part));
}

// One line of the tree, without its line end.
void PutLine(Out& line, const Item& item, int indentLevel) {
  line.blanks(static_cast<size_t>(indentLevel) * 2);
  PutTerminalText(line, item.label);
  if (item.hasOffset) PutPosition(line, "  @", item.offset);
  if (item.hasSize) PutPosition(line, item.hasOffset ? " size " : "  size ", item.size);
  for (const Part& p : item.parts) {
    switch (p.kind) {
      case Part::Value: line.put("  ", 2); PutValue(line, p); break;
      case Part::Text: line.put(" = ", 3); PutTerminalText(line, p.bytes); break;
      case Part::Note: line.put(" ! ", 3); PutTerminalText(line, p.bytes); break;
    }
  }
}

// Calls `line(item, indent level)` for each item that makes a line.
template <typename LineFn>
void ForEachLine(const std::vector<Item>& items, LineFn line) {
  std::vector<int> open;  // levels of the nodes open, innermost last
  auto closeFrom = [&open](int level) {
    while (!open.empty() && open.back() >= level) open.pop_back();
  };
  for (const Item& item : items) {
    switch (item.kind) {
      case Item::Root:
        line(item, 0);
        break;
      case Item::Node:
        closeFrom(item.level);
        open.push_back(item.level);
        line(item, item.level);
        break;
      case Item::Field:
        line(item, (open.empty() ? 0 : open.back()) + 1);
        break;
      case Item::LevelEnd:
        closeFrom(item.level);
        break;
    }
  }
}

}  // namespace

std::string TerminalText(const std::string& sjis) {
  // Control bytes never occur inside a Shift-JIS character, so the runs
  // between them convert on their own.
  std::string out, run;
  for (unsigned char c : sjis) {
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
  Out line;
  ForEachLine(items, [&](const Item& item, int indent) {
    line.clear();
    PutLine(line, item, indent);
    lines.emplace_back(line.data(), line.size());
  });
  return lines;
}

bool WriteTree(std::FILE* out, const std::vector<Item>& items) {
  constexpr size_t kFlushAt = 64 * 1024;
  Out text;
  bool ok = true;
  ForEachLine(items, [&](const Item& item, int indent) {
    PutLine(text, item, indent);
    text.put('\n');
    if (text.size() >= kFlushAt) {
      ok = std::fwrite(text.data(), 1, text.size(), out) == text.size() && ok;
      text.clear();
    }
  });
  return (text.size() == 0 || std::fwrite(text.data(), 1, text.size(), out) == text.size()) && ok;
}

std::string StopLine(const std::vector<Item>& items, int64_t offset, const std::string& message) {
  std::vector<int> open;
  for (const Item& item : items) {
    if (item.kind != Item::Node && item.kind != Item::LevelEnd) continue;
    while (!open.empty() && open.back() >= item.level) open.pop_back();
    if (item.kind == Item::Node) open.push_back(item.level);
  }
  std::string line(static_cast<size_t>((open.empty() ? 0 : open.back()) + 1) * 2, ' ');
  line += "-- stopped";
  if (offset >= 0) {
    Out position;
    PutPosition(position, " at @", static_cast<uint64_t>(offset));
    line.append(position.data(), position.size());
  }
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
