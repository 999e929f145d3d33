#include "host/views/json_output.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/views/checked_walk.h"
#include "host/views/file_text.h"
#include "host/views/host_names.h"
#include "host/views/json_number.h"
#include "platform/codepage.h"
#include "record_reader/record_tree.h"
#include "record_reader/record_walker.h"

namespace zud {
namespace host {

std::string Utf8Text(const std::string& sjis, bool* exact) {
  bool ascii = true;
  for (unsigned char c : sjis) ascii = ascii && c < 0x80;
  if (ascii) {
    *exact = true;
    return sjis;
  }
  std::string utf8 = platform::SjisToUtf8(sjis), back;
  *exact = platform::Utf8ToSjis(utf8, back) && back == sjis;
  return utf8;
}

namespace {

using decode::Item;
using decode::ItemView;
using decode::Part;
using decode::PartView;

const char kHexLower[] = "0123456789abcdef";

// UTF-8 text as a JSON string: quotes, backslashes and control characters
// escaped, the rest as it is; what is not UTF-8 as U+FFFD (Utf8Replacing).
void PutJsonString(TextBuffer& out, std::string_view utf8) {
  bool plain = true, ascii = true;
  for (unsigned char c : utf8) {
    plain = plain && c >= 0x20 && c != '"' && c != '\\';
    ascii = ascii && c < 0x80;
  }
  if (!ascii && !IsUtf8(utf8)) return PutJsonString(out, Utf8Replacing(utf8));
  out.Put('"');
  if (plain) {
    out.Put(utf8);
    return out.Put('"');
  }
  const char* run = utf8.data();
  const char* const end = run + utf8.size();
  for (const char* p = run; p < end; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.Put(run, static_cast<size_t>(p - run));
    run = p + 1;
    char* e = out.Room(6);
    e[0] = '\\';
    switch (c) {
      case '"': e[1] = '"'; break;
      case '\\': e[1] = '\\'; break;
      case '\b': e[1] = 'b'; break;
      case '\t': e[1] = 't'; break;
      case '\n': e[1] = 'n'; break;
      case '\f': e[1] = 'f'; break;
      case '\r': e[1] = 'r'; break;
      default:
        std::memcpy(e + 1, "u00", 3);
        e[4] = kHexLower[c >> 4];
        e[5] = kHexLower[c & 15];
        out.Advance(6);
        continue;
    }
    out.Advance(2);
  }
  out.Put(run, static_cast<size_t>(end - run));
  out.Put('"');
}

// Flags a group of eight bytes that holds one a JSON string cannot take as
// it is (a control character, a quote, a backslash) or one outside ASCII.
uint64_t NotPlainJson(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  auto zeroByte = [](uint64_t x) { return (x - kOnes) & ~x; };
  return ((w - 0x20 * kOnes) | w | zeroByte(w ^ ('"' * kOnes)) | zeroByte(w ^ ('\\' * kOnes))) & (0x80 * kOnes);
}

// Shift-JIS text as a JSON string of its UTF-8 form; `exact` (when given)
// whether the UTF-8 converts back to the same bytes.
void PutSjisString(TextBuffer& out, std::string_view sjis, bool* exact) {
  out.Put('"');
  if (out.PutClean(sjis, NotPlainJson)) {
    // Plain ASCII, the same in both.
    if (exact) *exact = true;
    return out.Put('"');
  }
  out.Drop(1);
  bool ascii = true;
  for (unsigned char c : sjis) ascii = ascii && c < 0x80;
  if (ascii) {
    if (exact) *exact = true;
    return PutJsonString(out, sjis);
  }
  bool roundTrip = true;
  const std::string utf8 = exact ? Utf8Text(std::string(sjis), &roundTrip) : platform::SjisToUtf8(std::string(sjis));
  if (exact) *exact = roundTrip;
  PutJsonString(out, utf8);
}

void PutHexString(TextBuffer& out, std::string_view bytes) {
  out.Put('"');
  out.HexBytes(bytes);
  out.Put('"');
}

uint64_t LittleEndian(std::string_view b) {
  uint64_t v = 0;
  for (size_t i = b.size(); i-- > 0;) v = (v << 8) | static_cast<uint8_t>(b[i]);
  return v;
}

// Fixed openings made once: a constant string of up to 40 characters and its
// length, written with one copy.
struct Opening {
  char text[40] = {};
  uint8_t length = 0;
};

constexpr void Append(Opening& o, const char* text) {
  while (*text) o.text[o.length++] = *text++;
}
constexpr void AppendNumber(Opening& o, unsigned n) {
  if (n >= 10) AppendNumber(o, n / 10);
  o.text[o.length++] = static_cast<char>('0' + n % 10);
}

inline char* WriteOpening(char* to, const Opening& o) {
  std::memcpy(to, o.text, sizeof o.text);
  return to + o.length;
}

// {"type":"u16","format":0,"value": and the like, by format (0 u, 2 and 5 x,
// 3 i) and width of 1, 2, 4 or 8 bytes (by its log2).
struct TypedValueOpenings {
  Opening of[6][4];
  constexpr TypedValueOpenings() : of() {
    for (unsigned format = 0; format < 6; ++format) {
      for (unsigned width = 0; width < 4; ++width) {
        Opening& o = of[format][width];
        Append(o, "{\"type\":\"");
        Append(o, format == 0 ? "u" : format == 3 ? "i" : "x");
        AppendNumber(o, 8u << width);
        Append(o, "\",\"format\":");
        AppendNumber(o, format);
        Append(o, ",\"value\":");
      }
    }
  }
};
constexpr TypedValueOpenings kTypedValueOpenings;

char* WriteTypedValue(char* to, size_t bytes, int format) {
  const unsigned width = bytes == 1 ? 0 : bytes == 2 ? 1 : bytes == 4 ? 2 : 3;
  return WriteOpening(to, kTypedValueOpenings.of[format][width]);
}

// {"type":"chars","format":1,"value": and the like, for a type without a width.
template <size_t N>
char* WriteNamedValue(char* to, const char (&type)[N], int format) {
  to = TextBuffer::WriteText(to, "{\"type\":\"");
  to = TextBuffer::WriteText(to, type);
  to = TextBuffer::WriteText(to, "\",\"format\":");
  *to++ = static_cast<char>('0' + format);
  return TextBuffer::WriteText(to, ",\"value\":");
}

// What the walk of the document knows of the file.
struct Walk {
  const FileBytes* bytes = nullptr;
  UnicodeFields unicode{nullptr};
  size_t rollbacks = 0;
  HostNames* names = nullptr;  // with the file's bytes
};

// {"type", "format", "value", ["chars",] ["encoding",] "recordBytes"}: the
// value by its format, and its bytes as they stand in the record, in hex;
// see ValueJson. `converted()` tells whether it is the plug-in's converted
// text of a Unicode field (asked of non-ASCII text only).
template <typename ConvertedFn>
void PutValue(TextBuffer& out, int format, std::string_view b, ConvertedFn converted) {
  const size_t n = b.size();
  const uint64_t u = n <= 8 ? LittleEndian(b) : 0;
  const bool integer = n == 1 || n == 2 || n == 4 || n == 8;
  char* to = out.Room(2 * n + 128);
  if (format == 0 && integer) {
    to = WriteTypedValue(to, n, format);
    to = TextBuffer::WriteDecimal(to, u);
  } else if (format == 3 && integer) {
    to = WriteTypedValue(to, n, format);
    const unsigned width = static_cast<unsigned>(n * 8);
    int64_t v = static_cast<int64_t>(u);
    if (width < 64 && (u >> (width - 1)) != 0) v = static_cast<int64_t>(u | (~uint64_t{0} << width));
    if (v < 0) *to++ = '-';
    to = TextBuffer::WriteDecimal(to, v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
  } else if ((format == 2 && n == 4) || (format == 5 && n == 8)) {
    // A bit pattern, and its characters in file order, most significant
    // byte first ('.' for unprintable ones).
    to = WriteTypedValue(to, n, format);
    to = TextBuffer::WriteText(to, "\"0x");
    to = TextBuffer::WriteHex(to, u, n * 2);
    to = TextBuffer::WriteText(to, "\",\"chars\":\"");
    for (size_t i = n; i-- > 0;) {
      const char c = b[i];
      if (c == '"' || c == '\\') *to++ = '\\';
      *to++ = (c >= 0x20 && c < 0x7F) ? c : '.';
    }
    *to++ = '"';
  } else if (format == 4 && n == 8) {
    to = WriteNamedValue(to, "f64", format);
    double d;
    std::memcpy(&d, &u, sizeof d);
    if (std::isfinite(d)) to = WriteJsonDouble(to, d);
    else to = TextBuffer::WriteText(to, "null");
  } else if (format == 1) {
    out.EndAt(WriteNamedValue(to, "chars", format));
    out.Put('"');
    if (out.PutClean(b, NotPlainJson)) {
      out.Put('"');
    } else {
      out.Drop(1);
      Encoding used;
      PutJsonString(out, DecodeChars(b, converted(), &used));
      if (used != Encoding::Ascii) {
        out.Put(",\"encoding\":\"");
        out.Put(EncodingName(used));
        out.Put('"');
      }
    }
    to = out.Room(2 * n + 24);
  } else {
    to = WriteNamedValue(to, "bytes", format);
    to = TextBuffer::WriteText(to, "null");
  }
  to = TextBuffer::WriteText(to, ",\"recordBytes\":\"");
  out.EndAt(to);
  out.HexBytes(b);
  out.Put('"');
}

void PutPart(TextBuffer& out, const ItemView& item, const PartView& p, Walk& walk) {
  if (p.kind == Part::Value) {
    PutValue(out, p.format, p.bytes, [&] { return walk.unicode.IsUnicode(item, nullptr); });
  } else {
    if (p.kind == Part::Note && IsRollbackNote(p.bytes)) ++walk.rollbacks;
    out.Put(p.kind == Part::Text ? "{\"text\":" : "{\"note\":");
    bool exact = true;
    PutSjisString(out, p.bytes, &exact);
    if (!exact) out.Put(",\"bytes\":"), PutHexString(out, p.bytes);
  }
  if (p.before == PartView::Offset) out.Put(",\"before\":\"offset\"");
  else if (p.before == PartView::Size) out.Put(",\"before\":\"size\"");
  out.Put('}');
}

void PutLevelEnd(TextBuffer& out, int level) {
  char* to = out.Room(32);
  to = TextBuffer::WriteText(to, "{\"kind\":\"end\",\"level\":");
  to = TextBuffer::WriteDecimal(to, static_cast<uint64_t>(level));
  *to++ = '}';
  out.EndAt(to);
}

// An item up to its children: the whole of a field, the opening of a root
// or node (whose children and closing follow).
// {"kind":"node","level":3,"label": and the like, by kind (root, node,
// field) and level.
struct ItemOpenings {
  Opening of[3][16];
  constexpr ItemOpenings() : of() {
    for (unsigned kind = 0; kind < 3; ++kind) {
      for (unsigned level = 0; level < 16; ++level) {
        Opening& o = of[kind][level];
        Append(o, kind == Item::Root ? "{\"kind\":\"root\",\"level\":"
                  : kind == Item::Node ? "{\"kind\":\"node\",\"level\":"
                                       : "{\"kind\":\"field\",\"level\":");
        AppendNumber(o, level);
        Append(o, ",\"label\":");
      }
    }
  }
};
constexpr ItemOpenings kItemOpenings;

void PutItemHead(TextBuffer& out, const ItemView& item, Walk& walk) {
  const unsigned kind = item.kind == Item::Root ? 0 : item.kind == Item::Node ? 1 : 2;
  char* to = WriteOpening(out.Room(sizeof(Opening::text)), kItemOpenings.of[kind][item.level & 15]);
  out.EndAt(to);
  bool exact = true;
  PutSjisString(out, item.label, &exact);
  if (!exact) out.Put(",\"labelBytes\":"), PutHexString(out, item.label);
  to = out.Room(80);
  if (item.hasOffset) {
    to = TextBuffer::WriteText(to, ",\"offset\":");
    to = TextBuffer::WriteDecimal(to, item.offset);
    if (item.offset64) to = TextBuffer::WriteText(to, ",\"offset64\":true");
  }
  if (item.hasSize) {
    to = TextBuffer::WriteText(to, ",\"size\":");
    to = TextBuffer::WriteDecimal(to, item.size);
  }
  out.EndAt(to);
  if (item.partCount) {
    out.Put(",\"parts\":[");
    bool first = true;
    item.ForEachPart([&](const PartView& p) {
      if (!first) out.Put(',');
      first = false;
      PutPart(out, item, p, walk);
    });
    out.Put(']');
  }
  if (walk.bytes && item.kind == Item::Field && item.hasOffset && item.hasSize) {
    // The field's first bytes as the file holds them.
    out.Put(",\"fileBytes\":\"");
    out.HexBytes(walk.bytes->At(item.offset, std::min<uint64_t>(item.size, kFileBytesPerField)));
    out.Put('"');
    std::string text;
    if (walk.unicode.HostText(item, text)) {
      out.Put(",\"hostText\":");
      PutJsonString(out, text);
    }
  }
  if (const HostNote* note = walk.names ? walk.names->For(item) : nullptr) {
    out.Put(note->kind == HostNote::Name ? ",\"hostName\":" : ",\"hostValue\":");
    PutJsonString(out, note->text);
  }
  if (item.kind == Item::Field) out.Put('}');
  else out.Put(",\"children\":[");
}

// The tree of TreeJson, item by item as the walker gives them: a node's
// children follow its head, and the level end (or the sibling, or the end of
// the data) that closes it closes its children's list.
template <typename Walker>
void PutTreeJson(TextBuffer& out, Walker& walker, Walk& walk) {
  // The items alternate between two places, so that the one before stays at hand.
  ItemView slots[2];
  walk.unicode.Follow(slots);
  if (!walker.Next(slots[0])) return out.Put("null");
  if (slots[0].kind == Item::LevelEnd) return PutLevelEnd(out, slots[0].level);  // only a root starts a tree
  // Whether each open node has had a child yet, for the commas between them.
  decode::OpenNodes<bool> open;
  PutItemHead(out, slots[0], walk);
  open.Open(0);
  auto child = [&]() {
    if (open.Top()) out.Put(',');
    open.Top() = true;
  };
  auto closeNode = [&out](bool&) { out.Put("]}"); };
  for (int at = 1; walker.Next(slots[at]); at ^= 1) {
    const ItemView& item = slots[at];
    if (item.kind == Item::LevelEnd) {
      // The outermost node it closes keeps it; one that closes nothing is a
      // child entry of its own.
      const int closed = open.End(item.level, [&](bool&, bool outermost) {
        out.Put(']');
        if (outermost) {
          out.Put(",\"end\":");
          out.Decimal(static_cast<uint64_t>(item.level));
        }
        out.Put('}');
      });
      if (!closed) {
        child();
        PutLevelEnd(out, item.level);
      }
    } else {
      if (item.kind == Item::Node) open.CloseFrom(item.level, closeNode);
      child();
      PutItemHead(out, item, walk);
      if (item.kind == Item::Node) open.Push(item.level);
    }
    out.Block();
  }
  open.CloseAll(closeNode);
}

// A number, or null when negative (unknown).
void PutKnown(TextBuffer& out, int64_t n) {
  if (n < 0) return out.Put("null", 4);
  out.Decimal(static_cast<uint64_t>(n));
}

// The document up to its tree, as DocumentJson has it.
void PutDocumentHead(TextBuffer& out, const DocumentInfo& info) {
  out.Put("{\"zudhost\":");
  out.Decimal(kJsonVersion);
  out.Put(",\"file\":");
  PutJsonString(out, info.file);
  out.Put(",\"fileSize\":");
  PutKnown(out, info.fileSize);
  if (info.complete) {
    out.Put(",\"ok\":true");
  } else {
    out.Put(",\"ok\":false,\"reason\":\"");
    out.Put(FailureReasonName(FailureReason::Failed));
    out.Put("\",\"message\":");
    PutJsonString(out, info.stopMessage);
  }
  out.Put(info.complete ? ",\"complete\":true" : ",\"complete\":false");
  if (!info.complete) {
    out.Put(",\"stop\":{\"offset\":");
    PutKnown(out, info.stopOffset);
    out.Put(",\"message\":");
    PutJsonString(out, info.stopMessage);
    if (info.stopAtEnd) {
      out.Put(",\"fileEnds\":");
      PutKnown(out, info.fileSize);
      out.Put(",\"reading\":");
      PutJsonString(out, info.stopReading);
    }
    out.Put('}');
  }
  out.Put(",\"report\":");
  if (info.hasReport) {
    // The report as plain lines.
    bool ascii = true;
    for (unsigned char c : info.report) ascii = ascii && c < 0x80;
    std::string text = ascii ? info.report : platform::SjisToUtf8(info.report);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    PutJsonString(out, text);
  } else {
    out.Put("null", 4);
  }
  out.Put(",\"warnings\":[");
  for (size_t i = 0; i < info.warnings.size(); ++i) {
    if (i) out.Put(',');
    PutJsonString(out, info.warnings[i]);
  }
  out.Put("],\"tree\":");
}

// The members after the tree.
void PutDocumentTail(TextBuffer& out, const Walk& walk) {
  out.Put(",\"rollbacks\":");
  out.Decimal(walk.rollbacks);
  out.Put('}');
}

}  // namespace

const char* FailureReasonName(FailureReason reason) {
  switch (reason) {
    case FailureReason::Unreadable: return "unreadable";
    case FailureReason::Refused: return "refused";
    case FailureReason::Failed: return "failed";
    case FailureReason::Malformed: return "malformed";
  }
  return "failed";
}

void PutFailureJson(TextBuffer& out, const std::string& file, int64_t fileSize, FailureReason reason,
                    const std::string& message) {
  out.Put("{\"zudhost\":");
  out.Decimal(kJsonVersion);
  out.Put(",\"file\":");
  PutJsonString(out, file);
  out.Put(",\"fileSize\":");
  PutKnown(out, fileSize);
  out.Put(",\"ok\":false,\"reason\":\"");
  out.Put(FailureReasonName(reason));
  out.Put("\",\"message\":");
  PutJsonString(out, message);
  out.Put('}');
}

void PutDocumentJson(TextBuffer& out, std::string_view data, const DocumentInfo& info, size_t* rollbacks) {
  PutDocumentHead(out, info);
  decode::Walker walker(data);
  HostNames names(info.bytes, info.file);
  Walk walk{info.bytes, UnicodeFields(info.bytes), 0, info.bytes ? &names : nullptr};
  PutTreeJson(out, walker, walk);
  PutDocumentTail(out, walk);
  if (rollbacks) *rollbacks = walk.rollbacks;
}

bool PutCheckedDocumentJson(TextBuffer& out, std::string_view data, const DocumentInfo& info, std::string& error,
                            size_t* rollbacks) {
  CheckedWalk walker(out, data);
  PutDocumentHead(out, info);
  HostNames names(info.bytes, info.file);
  Walk walk{info.bytes, UnicodeFields(info.bytes), 0, info.bytes ? &names : nullptr};
  PutTreeJson(out, walker, walk);
  PutDocumentTail(out, walk);
  if (rollbacks) *rollbacks = walk.rollbacks;
  return walker.Finish(error);
}

struct ItemHeadWriter::Walking {
  Walking(const FileBytes* bytes, const std::string& file)
      : names(bytes, file), walk{bytes, UnicodeFields(bytes), 0, bytes ? &names : nullptr} {
    walk.unicode.Follow(slots);
  }
  HostNames names;
  Walk walk;
  decode::ItemView slots[2];  // the item and the one before, in turn
  int at = 0;
};

ItemHeadWriter::ItemHeadWriter(const FileBytes* bytes, const std::string& file) : walking_(new Walking(bytes, file)) {}
ItemHeadWriter::~ItemHeadWriter() { delete walking_; }

void ItemHeadWriter::Put(TextBuffer& out, const decode::ItemView& item) {
  Walking& w = *walking_;
  w.at ^= 1;
  w.slots[w.at] = item;
  PutItemHead(out, w.slots[w.at], w.walk);
}

void ItemHeadWriter::Pass(const decode::ItemView& item) {
  Walking& w = *walking_;
  w.at ^= 1;
  w.slots[w.at] = item;
}

size_t ItemHeadWriter::Rollbacks() const { return walking_->walk.rollbacks; }

std::string DocumentJsonText(std::string_view data, const DocumentInfo& info) {
  TextBuffer out;
  PutDocumentJson(out, data, info);
  return out.Take();
}

}  // namespace host
}  // namespace zud
