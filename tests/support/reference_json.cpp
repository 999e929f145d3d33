#include "tests/support/reference_json.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/views/file_text.h"

namespace zud {
namespace testing {
namespace {

using decode::Item;
using decode::Part;
using host::DecodeChars;
using host::DocumentInfo;
using host::Encoding;
using host::EncodingName;
using host::FailureReason;
using host::FailureReasonName;
using host::IsRollbackNote;
using host::kJsonVersion;
using host::Utf8Text;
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

// {"type", "format", "value", ["chars",] ["encoding",] "recordBytes"}: the
// value by its format, and its bytes as they stand in the record, in hex.
json ValueJson(const Part& p) {
  const std::string& b = p.bytes;
  const size_t n = b.size();
  const uint64_t u = n <= 8 ? LittleEndian(b) : 0;
  const std::string bits = std::to_string(n * 8);
  std::string type = "bytes", chars;
  Encoding encoding = Encoding::Ascii;
  json value = nullptr;
  switch (p.format) {
    case 0:
      if (IsIntegerWidth(n)) type = "u" + bits, value = u;
      break;
    case 1: {
      type = "chars";
      value = DecodeChars(b, false, &encoding);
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
  if (encoding != Encoding::Ascii) v["encoding"] = EncodingName(encoding);
  v["recordBytes"] = Hex(b);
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

json ItemJson(const std::vector<TreeNode>& nodes, size_t index, size_t& rollbacks) {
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
      if (p.kind == Part::Note && IsRollbackNote(p.bytes)) ++rollbacks;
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
    for (size_t c : node.children) children.push_back(ItemJson(nodes, c, rollbacks));
    j["children"] = std::move(children);
  }
  if (node.end >= 0) j["end"] = node.end;
  return j;
}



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

json TreeJson(const std::vector<Item>& items, size_t* rollbacks) {
  size_t count = 0;
  if (rollbacks) *rollbacks = 0;
  if (items.empty()) return nullptr;
  json tree = ItemJson(TreeNodes(items), 0, count);
  if (rollbacks) *rollbacks = count;
  return tree;
}

json DocumentJson(const std::vector<Item>& items, const DocumentInfo& info) {
  json d = json::object();
  d["zudhost"] = kJsonVersion;
  d["file"] = info.file;
  d["fileSize"] = info.fileSize >= 0 ? json(info.fileSize) : json(nullptr);
  d["ok"] = info.complete;
  if (!info.complete) {
    d["reason"] = FailureReasonName(FailureReason::Failed);
    d["message"] = info.stopMessage;
  }
  d["complete"] = info.complete;
  if (!info.complete) {
    json stop = json::object();
    stop["offset"] = info.stopOffset >= 0 ? json(info.stopOffset) : json(nullptr);
    stop["message"] = info.stopMessage;
    if (info.stopAtEnd) {
      stop["fileEnds"] = info.fileSize;
      stop["reading"] = info.stopReading;
    }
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
  d["warnings"] = info.warnings;
  size_t rollbacks = 0;
  d["tree"] = TreeJson(items, &rollbacks);
  d["rollbacks"] = rollbacks;
  return d;
}


}  // namespace testing
}  // namespace zud
