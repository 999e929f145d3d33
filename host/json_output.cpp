#include "host/json_output.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/codepage.h"

namespace zud {
namespace host {
namespace {

using decode::Item;
using decode::Part;
using json = nlohmann::ordered_json;

uint64_t LittleEndian(const std::string& b) {
  uint64_t v = 0;
  for (size_t i = b.size(); i-- > 0;) v = (v << 8) | static_cast<uint8_t>(b[i]);
  return v;
}

std::string Hex(const std::string& b) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(b.size() * 2);
  for (unsigned char c : b) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

bool IsIntegerWidth(size_t n) { return n == 1 || n == 2 || n == 4 || n == 8; }

// A bit pattern as 0x.. and its characters in file order ('.' for unprintable ones).
std::string BitPattern(const std::string& b, std::string& chars) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%0*" PRIX64, static_cast<int>(b.size() * 2), LittleEndian(b));
  for (size_t i = b.size(); i-- > 0;) {
    const unsigned char c = static_cast<unsigned char>(b[i]);
    chars += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '.';
  }
  return buf;
}

// {"type", "format", "value", ["chars",] "bytes"}: the value by its format,
// and its bytes as they stand in the record, in hex.
json ValueJson(const Part& p) {
  const std::string& b = p.bytes;
  const size_t n = b.size();
  const uint64_t u = n <= 8 ? LittleEndian(b) : 0;
  const std::string bits = std::to_string(n * 8);
  std::string type = "bytes", chars;
  json value = nullptr;
  switch (p.format) {
    case 0:
      if (IsIntegerWidth(n)) type = "u" + bits, value = u;
      break;
    case 1: {
      bool exact = true;
      type = "chars";
      value = Utf8Text(b, &exact);
      break;
    }
    case 2:
    case 5:
      if ((p.format == 2 && n == 4) || (p.format == 5 && n == 8)) type = "x" + bits, value = BitPattern(b, chars);
      break;
    case 3:
      if (IsIntegerWidth(n)) {
        type = "i" + bits;
        const unsigned width = static_cast<unsigned>(n * 8);
        int64_t s = static_cast<int64_t>(u);
        if (width < 64 && (u >> (width - 1)) != 0) s = static_cast<int64_t>(u | (~uint64_t{0} << width));
        value = s;
      }
      break;
    case 4:
      if (n == 8) {
        type = "f64";
        double d;
        std::memcpy(&d, &u, sizeof d);
        if (std::isfinite(d)) value = d;
      }
      break;
  }
  json v = json::object();
  v["type"] = type;
  v["format"] = p.format;
  v["value"] = std::move(value);
  if (!chars.empty()) v["chars"] = chars;
  v["bytes"] = Hex(b);
  return v;
}

// Text or note: its UTF-8 form, and its bytes when they do not come back from it.
json TextJson(const char* key, const std::string& sjis) {
  bool exact = true;
  json t = json::object();
  t[key] = Utf8Text(sjis, &exact);
  if (!exact) t["bytes"] = Hex(sjis);
  return t;
}

// The items as a tree: each item's children, and the level end that closed
// it. A level end at L closes every open node of level L or deeper; it is
// kept on the outermost of them. One that closes nothing is a child entry of
// its own.
struct TreeNode {
  const Item* item;
  std::vector<size_t> children;  // indices into the node list
  int end = -1;                  // level of the level end that closed it
};

json ItemJson(const std::vector<TreeNode>& nodes, size_t index) {
  const TreeNode& node = nodes[index];
  const Item& item = *node.item;
  json j = json::object();
  if (item.kind == Item::LevelEnd) {
    j["kind"] = "end";
    j["level"] = item.level;
    return j;
  }
  j["kind"] = item.kind == Item::Root ? "root" : item.kind == Item::Node ? "node" : "field";
  j["level"] = item.level;
  bool exact = true;
  j["label"] = Utf8Text(item.label, &exact);
  if (!exact) j["labelBytes"] = Hex(item.label);
  if (item.hasOffset) {
    j["offset"] = item.offset;
    if (item.offset64) j["offset64"] = true;
  }
  if (item.hasSize) j["size"] = item.size;
  if (!item.parts.empty()) {
    json parts = json::array();
    for (size_t i = 0; i < item.parts.size(); ++i) {
      const Part& p = item.parts[i];
      json part = p.kind == Part::Value ? ValueJson(p) : TextJson(p.kind == Part::Text ? "text" : "note", p.bytes);
      // A part that came straight after the label, before the offset or size.
      if (item.hasOffset && i < item.partsBeforeOffset) part["before"] = "offset";
      else if (item.hasSize && i < item.partsBeforeSize) part["before"] = "size";
      parts.push_back(std::move(part));
    }
    j["parts"] = std::move(parts);
  }
  if (item.kind != Item::Field) {
    json children = json::array();
    for (size_t c : node.children) children.push_back(ItemJson(nodes, c));
    j["children"] = std::move(children);
  }
  if (node.end >= 0) j["end"] = node.end;
  return j;
}

}  // namespace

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

// The items linked into a tree (see TreeNode); empty when there are no items.
std::vector<TreeNode> TreeNodes(const std::vector<Item>& items) {
  std::vector<TreeNode> nodes;
  nodes.reserve(items.size());
  std::vector<size_t> open;  // the root and the open nodes, innermost last
  for (const Item& item : items) {
    const size_t index = nodes.size();
    nodes.push_back(TreeNode{&item, {}, -1});
    if (item.kind == Item::Root) {
      open.assign(1, index);
      continue;
    }
    if (open.empty()) continue;  // only the root starts a tree
    if (item.kind == Item::LevelEnd) {
      size_t outermost = 0;
      while (open.size() > 1 && nodes[open.back()].item->level >= item.level) {
        outermost = open.back();
        open.pop_back();
      }
      if (outermost) nodes[outermost].end = item.level;
      else nodes[open.back()].children.push_back(index);
      continue;
    }
    if (item.kind == Item::Node) {
      while (open.size() > 1 && nodes[open.back()].item->level >= item.level) open.pop_back();
    }
    nodes[open.back()].children.push_back(index);
    if (item.kind == Item::Node) open.push_back(index);
  }
  return nodes;
}

}  // namespace

json TreeJson(const std::vector<Item>& items) {
  if (items.empty()) return nullptr;
  return ItemJson(TreeNodes(items), 0);
}

json DocumentJson(const std::vector<Item>& items, const DocumentInfo& info) {
  json d = json::object();
  d["zudhost"] = 1;
  d["file"] = info.file;
  d["fileSize"] = info.fileSize >= 0 ? json(info.fileSize) : json(nullptr);
  d["complete"] = info.complete;
  if (!info.complete) {
    json stop = json::object();
    stop["offset"] = info.stopOffset >= 0 ? json(info.stopOffset) : json(nullptr);
    stop["message"] = info.stopMessage;
    d["stop"] = std::move(stop);
  }
  if (info.hasReport) {
    // The report as plain lines.
    std::string text;
    bool exact = true;
    for (char c : Utf8Text(info.report, &exact))
      if (c != '\r') text += c;
    d["report"] = text;
  } else {
    d["report"] = nullptr;
  }
  d["tree"] = TreeJson(items);
  return d;
}

std::string JsonText(const json& document, int indent) {
  return document.dump(indent, ' ', false, json::error_handler_t::replace);
}

namespace {

// Writes the document of DocumentJson as JsonText(DocumentJson(...)) would,
// character for character, without building it: strings and doubles that
// need nlohmann's escaping or number format go through it one at a time.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void key(const char* k) {
    comma();
    out_ += '"';
    out_ += k;
    out_ += "\":";
    first_ = true;  // the value follows without a comma
  }
  void string(const std::string& v) {
    comma();
    bool plain = true;
    for (unsigned char c : v) plain = plain && c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
    if (plain) {
      out_ += '"';
      out_ += v;
      out_ += '"';
    } else {
      out_ += JsonText(json(v));
    }
  }
  void unsignedNumber(uint64_t v) {
    comma();
    char buf[24];
    size_t at = sizeof buf;
    do {
      buf[--at] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
    out_.append(buf + at, sizeof buf - at);
  }
  void signedNumber(int64_t v) {
    if (v >= 0) return unsignedNumber(static_cast<uint64_t>(v));
    comma();
    out_ += '-';
    first_ = true;
    unsignedNumber(0 - static_cast<uint64_t>(v));
  }
  void literal(const char* v) {
    comma();
    out_ += v;
  }
  void value(const json& v) {
    comma();
    out_ += JsonText(v);
  }
  void open(char bracket) {
    comma();
    out_ += bracket;
    first_ = true;
  }
  void close(char bracket) {
    out_ += bracket;
    first_ = false;
  }

 private:
  void comma() {
    if (!first_) out_ += ',';
    first_ = false;
  }
  std::string& out_;
  bool first_ = true;
};

void WriteValue(JsonWriter& w, const Part& p) {
  const std::string& b = p.bytes;
  const size_t n = b.size();
  const uint64_t u = n <= 8 ? LittleEndian(b) : 0;
  const std::string bits = std::to_string(n * 8);
  w.open('{');
  std::string chars;
  bool typed = false;  // false: shown as plain bytes
  switch (p.format) {
    case 0:
      if (IsIntegerWidth(n)) {
        typed = true;
        w.key("type"), w.string("u" + bits), w.key("format"), w.signedNumber(p.format);
        w.key("value"), w.unsignedNumber(u);
      }
      break;
    case 1: {
      bool exact = true;
      typed = true;
      w.key("type"), w.string("chars"), w.key("format"), w.signedNumber(p.format);
      w.key("value"), w.string(Utf8Text(b, &exact));
      break;
    }
    case 2:
    case 5:
      if ((p.format == 2 && n == 4) || (p.format == 5 && n == 8)) {
        typed = true;
        w.key("type"), w.string("x" + bits), w.key("format"), w.signedNumber(p.format);
        w.key("value"), w.string(BitPattern(b, chars));
      }
      break;
    case 3:
      if (IsIntegerWidth(n)) {
        const unsigned width = static_cast<unsigned>(n * 8);
        int64_t v = static_cast<int64_t>(u);
        if (width < 64 && (u >> (width - 1)) != 0) v = static_cast<int64_t>(u | (~uint64_t{0} << width));
        typed = true;
        w.key("type"), w.string("i" + bits), w.key("format"), w.signedNumber(p.format);
        w.key("value"), w.signedNumber(v);
      }
      break;
    case 4:
      if (n == 8) {
        double d;
        std::memcpy(&d, &u, sizeof d);
        typed = true;
        w.key("type"), w.string("f64"), w.key("format"), w.signedNumber(p.format);
        w.key("value");
        if (std::isfinite(d)) w.value(json(d));
        else w.literal("null");
      }
      break;
  }
  if (!typed) {
    w.key("type"), w.string("bytes"), w.key("format"), w.signedNumber(p.format), w.key("value"), w.literal("null");
  }
  if (!chars.empty()) w.key("chars"), w.string(chars);
  w.key("bytes"), w.string(Hex(b));
}

void WriteItem(JsonWriter& w, const std::vector<TreeNode>& nodes, size_t index) {
  const TreeNode& node = nodes[index];
  const Item& item = *node.item;
  w.open('{');
  if (item.kind == Item::LevelEnd) {
    w.key("kind"), w.string("end"), w.key("level"), w.signedNumber(item.level);
    return w.close('}');
  }
  w.key("kind"), w.string(item.kind == Item::Root ? "root" : item.kind == Item::Node ? "node" : "field");
  w.key("level"), w.signedNumber(item.level);
  bool exact = true;
  w.key("label"), w.string(Utf8Text(item.label, &exact));
  if (!exact) w.key("labelBytes"), w.string(Hex(item.label));
  if (item.hasOffset) {
    w.key("offset"), w.unsignedNumber(item.offset);
    if (item.offset64) w.key("offset64"), w.literal("true");
  }
  if (item.hasSize) w.key("size"), w.unsignedNumber(item.size);
  if (!item.parts.empty()) {
    w.key("parts"), w.open('[');
    for (size_t i = 0; i < item.parts.size(); ++i) {
      const Part& p = item.parts[i];
      if (p.kind == Part::Value) {
        WriteValue(w, p);
      } else {
        w.open('{');
        w.key(p.kind == Part::Text ? "text" : "note"), w.string(Utf8Text(p.bytes, &exact));
        if (!exact) w.key("bytes"), w.string(Hex(p.bytes));
      }
      if (item.hasOffset && i < item.partsBeforeOffset) w.key("before"), w.string("offset");
      else if (item.hasSize && i < item.partsBeforeSize) w.key("before"), w.string("size");
      w.close('}');
    }
    w.close(']');
  }
  if (item.kind != Item::Field) {
    w.key("children"), w.open('[');
    for (size_t c : node.children) WriteItem(w, nodes, c);
    w.close(']');
  }
  if (node.end >= 0) w.key("end"), w.signedNumber(node.end);
  w.close('}');
}

}  // namespace

std::string DocumentJsonText(const std::vector<Item>& items, const DocumentInfo& info) {
  // Everything but the tree is small: made as DocumentJson makes it, with a
  // stand-in for the tree that is replaced by the tree written directly.
  DocumentInfo head = info;
  json d = DocumentJson(std::vector<Item>(), head);
  d.erase("tree");
  std::string out = JsonText(d);
  out.pop_back();  // the closing brace
  out += ",\"tree\":";
  JsonWriter w(out);
  std::vector<TreeNode> nodes = TreeNodes(items);
  if (nodes.empty()) w.literal("null");
  else WriteItem(w, nodes, 0);
  out += '}';
  return out;
}

}  // namespace host
}  // namespace zud
