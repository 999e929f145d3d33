#include "host/views/tree_printer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <cstdio>
#include <cstring>

#include "host/views/checked_walk.h"
#include "host/views/file_text.h"
#include "host/views/host_names.h"
#include "host/views/host_texts.h"
#include "platform/codepage.h"
#include "record_reader/record_tree.h"
#include "record_reader/record_walker.h"

namespace zud {
namespace host {
namespace {

using decode::Item;
using decode::ItemView;
using decode::Part;
using decode::PartView;
using decode::Walker;

bool IsIntegerWidth(size_t n) { return n == 1 || n == 2 || n == 4 || n == 8; }

uint64_t LittleEndian(std::string_view b) {
  uint64_t v = 0;
  for (size_t i = b.size(); i-- > 0;) v = (v << 8) | static_cast<uint8_t>(b[i]);
  return v;
}

// "<prefix>1234 (0x4D2)"
template <size_t N>
void PutPosition(TextBuffer& out, const char (&prefix)[N], uint64_t n) {
  char* to = out.Room(N + 44);
  to = TextBuffer::WriteText(to, prefix);
  to = TextBuffer::WriteDecimal(to, n);
  to = TextBuffer::WriteText(to, " (0x");
  to = TextBuffer::WriteHex(to, n);
  *to++ = ')';
  out.EndAt(to);
}

// Flags a group of eight bytes that holds one outside printable ASCII: a
// control byte, DEL or a byte of a Shift-JIS character.
uint64_t NotPlainText(uint64_t w) {
  return ((w - 0x2020202020202020u) | (w + 0x0101010101010101u) | w) & 0x8080808080808080u;
}

// Printable ASCII is the same in Shift-JIS and UTF-8 and needs no \xNN.
void PutTerminalText(TextBuffer& out, std::string_view sjis) {
  if (!out.PutClean(sjis, NotPlainText)) out.Put(TerminalText(std::string(sjis)));
}

// 0x38425053 '8BPS': the value bytes are little-endian, the characters are
// shown in file order, most significant byte first.
void PutBitPattern(TextBuffer& out, std::string_view b) {
  out.Put("0x", 2);
  out.Hex(LittleEndian(b), b.size() * 2);
  out.Put(" '", 2);
  char* chars = out.Room(b.size() + 1);
  for (size_t i = b.size(); i-- > 0;) {
    const unsigned char c = static_cast<unsigned char>(b[i]);
    *chars++ = (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '.';
  }
  *chars = '\'';
  out.Advance(b.size() + 1);
}

int64_t SignExtended(std::string_view b) {
  const uint64_t u = LittleEndian(b);
  const unsigned bits = static_cast<unsigned>(b.size() * 8);
  if (bits < 64 && (u >> (bits - 1)) != 0) return static_cast<int64_t>(u | (~uint64_t{0} << bits));
  return static_cast<int64_t>(u);
}

// The digits of a double: the shortest that read back as it (scientific
// form), or %.*g's. Where the C++ library lacks the floating-point forms of
// to_chars (the browser build's), printf and strtod give the same text: the
// shortest precision of %.*e that reads back is the shortest form, and
// among forms of that length printf's rounding is the closest, as to_chars's is.
#if defined(__cpp_lib_to_chars)
char* ShortestScientific(char* buf, char* end, double d) {
  return std::to_chars(buf, end, d, std::chars_format::scientific).ptr;
}
char* GeneralDigits(char* buf, char* end, double d, int digits) {
  return std::to_chars(buf, end, d, std::chars_format::general, digits).ptr;
}
double ReadDouble(const char* buf, const char* end) {
  double back = 0;
  std::from_chars(buf, end, back);
  return back;
}
#else
double ReadDouble(const char* buf, const char* end) {
  char text[64];
  const size_t n = std::min(static_cast<size_t>(end - buf), sizeof text - 1);
  std::memcpy(text, buf, n);
  text[n] = '\0';
  return std::strtod(text, nullptr);
}
char* ShortestScientific(char* buf, char* end, double d) {
  int n = 0;
  for (int precision = 0; precision <= 16; ++precision) {
    n = std::snprintf(buf, static_cast<size_t>(end - buf), "%.*e", precision, d);
    if (n < 0 || n >= end - buf) return buf;
    if (!std::isfinite(d) || ReadDouble(buf, buf + n) == d) break;
  }
  return buf + n;
}
char* GeneralDigits(char* buf, char* end, double d, int digits) {
  const int n = std::snprintf(buf, static_cast<size_t>(end - buf), "%.*g", digits, d);
  return n < 0 || n >= end - buf ? buf : buf + n;
}
#endif

// %.15g written from the fewest digits that read back as `d` (at most 15
// of them, with no trailing zeros): those are the digits %.15g rounds to,
// since a double is closer to them than half a unit in the 15th digit.
// 0 when `d` needs more digits, is subnormal (too coarse for that) or is not
// finite.
size_t FormatShortDouble(double d, char* buf) {
  if (d != 0 && !(std::fabs(d) >= std::numeric_limits<double>::min())) return 0;
  char sci[40];  // "-d.ddddde-308" at most
  const char* const sciEnd = ShortestScientific(sci, sci + sizeof sci, d);
  const char* e = static_cast<const char*>(std::memchr(sci, 'e', static_cast<size_t>(sciEnd - sci)));
  if (!e) return 0;  // inf or nan
  const bool negative = sci[0] == '-';
  char digits[17];
  size_t count = 0;
  for (const char* p = sci + negative; p < e; ++p)
    if (*p != '.') digits[count++] = *p;
  if (count > 15) return 0;
  int exponent = 0;
  std::from_chars(e + 1 + (e[1] == '+'), sciEnd, exponent);
  char* to = buf;
  if (negative) *to++ = '-';
  if (exponent >= -4 && exponent < 15) {
    if (exponent < 0) {
      *to++ = '0', *to++ = '.';
      for (int i = -1; i > exponent; --i) *to++ = '0';
      for (size_t i = 0; i < count; ++i) *to++ = digits[i];
    } else {
      for (size_t i = 0; i <= static_cast<size_t>(exponent); ++i) *to++ = i < count ? digits[i] : '0';
      if (count > static_cast<size_t>(exponent) + 1) {
        *to++ = '.';
        for (size_t i = static_cast<size_t>(exponent) + 1; i < count; ++i) *to++ = digits[i];
      }
    }
  } else {
    *to++ = digits[0];
    if (count > 1) {
      *to++ = '.';
      for (size_t i = 1; i < count; ++i) *to++ = digits[i];
    }
    *to++ = 'e';
    *to++ = exponent < 0 ? '-' : '+';
    const unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    if (magnitude >= 100) *to++ = static_cast<char>('0' + magnitude / 100);
    *to++ = static_cast<char>('0' + magnitude / 10 % 10);
    *to++ = static_cast<char>('0' + magnitude % 10);
  }
  return static_cast<size_t>(to - buf);
}

// The shortest of 15 to 17 significant digits that reads back as the same
// double, as printf's %.*g writes them.
size_t FormatDouble(double d, char* buf, size_t room) {
  if (const size_t n = FormatShortDouble(d, buf)) return n;
  char* end = buf;
  for (int digits = 15; digits <= 17; ++digits) {
    end = GeneralDigits(buf, buf + room, d, digits);
    if (ReadDouble(buf, end) == d) break;
  }
  return static_cast<size_t>(end - buf);
}

bool NotConverted() { return false; }
template <typename ConvertedFn>
void PutChars(TextBuffer& out, std::string_view b, ConvertedFn converted);

void PutValue(TextBuffer& out, int format, std::string_view b) {
  const size_t n = b.size();
  switch (format) {
    case 0:
      if (IsIntegerWidth(n)) return out.Decimal(LittleEndian(b));
      break;
    case 1:
      return PutChars(out, b, NotConverted);
    case 2:
      if (n == 4) return PutBitPattern(out, b);
      break;
    case 3:
      if (IsIntegerWidth(n)) return out.Signed(SignExtended(b));
      break;
    case 4:
      if (n == 8) {
        const uint64_t u = LittleEndian(b);
        double d;
        std::memcpy(&d, &u, sizeof d);
        char* at = out.Room(40);
        return out.Advance(FormatDouble(d, at, 40));
      }
      break;
    case 5:
      if (n == 8) return PutBitPattern(out, b);
      break;
  }
  out.Put('[');
  for (size_t i = 0; i < n; ++i) {
    if (i) out.Put(' ');
    out.HexBytes(b.substr(i, 1));
  }
  out.Put(']');
}

// A character value: printable ASCII as it is, other text decoded by the
// rule of file_text.h, its control characters made visible.
// `converted` tells, when asked, whether the value is the plug-in's converted
// text; plain ASCII never asks.
template <typename ConvertedFn>
void PutChars(TextBuffer& out, std::string_view b, ConvertedFn converted) {
  out.Put('"');
  if (!out.PutClean(b, NotPlainText)) {
    Encoding used;
    out.Put(TerminalUtf8(DecodeChars(b, converted(), &used)));
  }
  out.Put('"');
}

// A Unicode string the plug-in could not convert, read from the file (a
// field without parts only).
__attribute__((noinline)) void PutHostText(TextBuffer& line, const ItemView& item, const UnicodeFields& unicode) {
  std::string text;
  if (!unicode.HostText(item, text)) return;
  line.Put("  \"", 3);
  line.Put(TerminalUtf8(text));
  line.Put("\" ", 2);
  line.Put(Text(HostText::HostReadUtf16));
}

// What the host names or reads where the plug-in does not, marked as its own.
__attribute__((noinline)) void PutHostNote(TextBuffer& line, const HostNote& note) {
  if (note.kind == HostNote::None) return;
  line.Put(' ');
  line.Put(Format(note.kind == HostNote::Name ? HostText::HostNamed : HostText::HostReadValue,
                  TerminalUtf8(note.text).c_str()));
}

// What the lines read beside the items: with the file's bytes, the Unicode
// fields' texts and the host's names; and the rollbacks met.
struct Reading {
  explicit Reading(const DocumentInfo& info)
      : unicodeFields(info.bytes), hostNames(info.bytes, info.file), unicode(info.bytes ? &unicodeFields : nullptr),
        names(info.bytes ? &hostNames : nullptr) {}
  UnicodeFields unicodeFields;
  HostNames hostNames;
  UnicodeFields* unicode;
  HostNames* names;
  size_t rollbacks = 0;
};

// One line of the tree, without its line end.
void PutLine(TextBuffer& line, const ItemView& item, int indentLevel, Reading* reading = nullptr) {
  line.Blanks(static_cast<size_t>(indentLevel) * 2);
  PutTerminalText(line, item.label);
  if (item.hasOffset) PutPosition(line, "  @", item.offset);
  if (item.hasSize) {
    if (item.hasOffset) PutPosition(line, " size ", item.size);
    else PutPosition(line, "  size ", item.size);
  }
  const UnicodeFields* unicode = reading ? reading->unicode : nullptr;
  item.ForEachPart([&](const PartView& p) {
    switch (p.kind) {
      case Part::Value:
        line.Put("  ", 2);
        if (p.format == 1) PutChars(line, p.bytes, [&] { return unicode && unicode->IsUnicode(item, nullptr); });
        else PutValue(line, p.format, p.bytes);
        break;
      case Part::Text: line.Put(" = ", 3); PutTerminalText(line, p.bytes); break;
      case Part::Note:
        line.Put(" ! ", 3);
        PutTerminalText(line, p.bytes);
        if (reading && IsRollbackNote(p.bytes)) ++reading->rollbacks;
        break;
    }
  });
  if (item.partCount == 0 && unicode) PutHostText(line, item, *unicode);
  if (reading && reading->names)
    if (const HostNote* note = reading->names->For(item)) PutHostNote(line, *note);
}

// Calls `line(item, indent level)` for each item of the walk (a Walker or a
// CheckedWalk) that makes a line. The items alternate between two places,
// which `unicode` (when given) follows to see the item before.
template <typename Walk, typename LineFn>
void ForEachLine(Walk& walker, LineFn line, UnicodeFields* unicode = nullptr) {
  decode::OpenNodes<> open;
  ItemView slots[2];
  if (unicode) unicode->Follow(slots);
  for (int at = 0; walker.Next(slots[at]); at ^= 1) {
    const ItemView& item = slots[at];
    // A node is indented by its level, a field one step in from its node.
    switch (item.kind) {
      case Item::Root:
        open.Open(0);
        line(item, 0);
        break;
      case Item::Node:
        open.Open(item.level);
        line(item, item.level);
        break;
      case Item::Field:
        line(item, open.Innermost() + 1);
        break;
      case Item::LevelEnd:
        open.End(item.level);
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
  TextBuffer out;
  PutValue(out, part.format, part.bytes);
  return out.Take();
}

std::vector<std::string> TreeLines(std::string_view data) {
  std::vector<std::string> lines;
  TextBuffer line;
  Walker walker(data);
  ForEachLine(walker, [&](const ItemView& item, int indent) {
    PutLine(line, item, indent);
    lines.push_back(line.Take());
  });
  return lines;
}

namespace {

template <typename Walk>
void PutLines(TextBuffer& out, Walk& walker, const DocumentInfo* info, size_t* rollbacks) {
  const DocumentInfo none;
  Reading reading(info ? *info : none);
  Reading* read = info || rollbacks ? &reading : nullptr;
  ForEachLine(
      walker,
      [&](const ItemView& item, int indent) {
        PutLine(out, item, indent, read);
        out.Put('\n');
        out.Block();
      },
      reading.unicode);
  if (rollbacks) *rollbacks = reading.rollbacks;
}

}  // namespace

void PutTree(TextBuffer& out, std::string_view data, const DocumentInfo* info, size_t* rollbacks) {
  Walker walker(data);
  PutLines(out, walker, info, rollbacks);
}

bool PutCheckedTree(TextBuffer& out, std::string_view data, std::string& error, const DocumentInfo* info,
                    size_t* rollbacks) {
  CheckedWalk walker(out, data);
  PutLines(out, walker, info, rollbacks);
  return walker.Finish(error);
}

bool WriteTree(std::FILE* file, std::string_view data) {
  TextBuffer out(file);
  PutTree(out, data);
  return out.Finish();
}

std::string OpenNodeLabel(std::string_view data) {
  Walker walker(data);
  ItemView item;
  decode::OpenNodes<std::string_view> open;  // with their labels
  while (walker.Next(item)) {
    open.Follow(item);
    if (item.kind == Item::Root || item.kind == Item::Node) open.Top() = item.label;
  }
  return open.Empty() ? std::string() : platform::SjisToUtf8(std::string(open.Top()));
}

std::string StopLine(std::string_view data, int64_t offset, const std::string& message, int64_t fileSize) {
  decode::OpenNodes<> open;
  Walker walker(data);
  ItemView item;
  while (walker.Next(item)) open.Follow(item);
  std::string line(static_cast<size_t>(open.Innermost() + 1) * 2, ' ');
  line += "-- stopped";
  if (offset >= 0) {
    TextBuffer position;
    PutPosition(position, " at @", static_cast<uint64_t>(offset));
    line += position.Take();
  }
  line += ": ";
  // A message of two lines stays on the one line.
  for (size_t i = 0; i < message.size(); ++i) {
    const char c = message[i];
    if (c != '\r' && c != '\n') line += c;
    else if (i + 1 < message.size() && message[i + 1] != '\r' && message[i + 1] != '\n') line += ' ';
  }
  // A stop at the end of the file: the file is cut short.
  if (fileSize >= 0 && offset >= fileSize) {
    line += " (";
    line += Format(HostText::FileEndsWhileReading, std::to_string(fileSize).c_str(),
                   TerminalUtf8(OpenNodeLabel(data)).c_str());
    line += ')';
  }
  return line;
}

}  // namespace host
}  // namespace zud
