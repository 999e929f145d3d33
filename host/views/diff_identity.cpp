#include "host/views/diff_identity.h"

#include <cstring>

#include "host/views/diff_tree.h"
#include "host/views/file_text.h"
#include "host/views/structure_labels.h"
#include "host/views/tree_printer.h"

namespace zud {
namespace host {
namespace {

using decode::Item;

// A child that identifies a structure: "Field" (of the node), "Node/Field"
// (of a node of the node) or "*/Field" (of the node or of a node of it).
// An ID never changes: items of two IDs are two items. A name may: where
// a named item pairs with none of its name, it still pairs by its place,
// renamed.
struct KeyChild {
  const char* child;
  bool name;
};

// A structure the table names: the node (its label without numbers; none
// for a tagged block, told by its first fields "Signature" and "Key"), the
// children that identify it (the first one found), those that name it to a
// person where others (none: the first key found), and the word the name
// follows.
struct IdentityRow {
  const char* node;
  KeyChild keys[3];
  const char* names[2];
  const char* shown;
  bool number;  // the name is a number with its meaning: 1005 (ResolutionInfo structure)
};

constexpr IdentityRow kIdentities[] = {
    {"Image resource block[]", {{"ID", false}}, {}, "Image resource", true},
    {"Layer records[]",
     {{"Layer ID/Layer ID", false}, {"Unicode Layer Name/Unicode layer name", true}, {"*/Layer name", true}},
     {"Unicode Layer Name/Unicode layer name", "*/Layer name"},
     "Layer record",
     false},
    {"Color[]", {{"Unicode string", true}}, {}, "Color", false},
    {"Action set[]", {{"Actions name(unicode string)", true}, {"Actions set name", true}}, {}, "Action", false},
    {"Item[]", {{"Dictionary name", true}, {"Action item name", true}, {"Event", true}}, {}, "Command", false},
    {nullptr, {{"Key", false}}, {}, "block", false},
};

// A descriptor item: the key field starts it, the type and the value follow
// with the same number.
constexpr const char* kItemKey = "Key[]";
constexpr const char* kItemParts[] = {"Type[]", "item Type[]"};
constexpr const char* kItemShown = "item";

// Whether `label` with the numbers in its brackets left out is `pattern`,
// without copying it.
bool LabelIs(std::string_view label, std::string_view pattern) {
  size_t k = 0;
  for (size_t i = 0; i < label.size(); ++i) {
    if (k >= pattern.size() || label[i] != pattern[k++]) return false;
    if (label[i] != '[') continue;
    size_t j = i + 1;
    while (j < label.size() && label[j] >= '0' && label[j] <= '9') ++j;
    if (j > i + 1 && j < label.size() && label[j] == ']') i = j - 1;
  }
  return k == pattern.size();
}

bool Is(const DiffTree& t, uint32_t i, Item::Kind kind, std::string_view label) {
  return t[i].kind == kind && LabelIs(t.Label(i), label);
}

// The field named by `child` (see IdentityRow) below node `node`; 0 when there is none.
uint32_t FindChild(const DiffTree& t, uint32_t node, std::string_view child) {
  const size_t slash = child.find('/');
  const std::string_view via = slash == std::string_view::npos ? std::string_view() : child.substr(0, slash);
  const std::string_view field = slash == std::string_view::npos ? child : child.substr(slash + 1);
  for (uint32_t c = node + 1; c < t[node].end; c = t[c].end) {
    if (t[c].kind == Item::Field) {
      if ((via.empty() || via == "*") && t.Label(c) == field) return c;
    } else if (!via.empty() && (via == "*" || t.Label(c) == via)) {
      for (uint32_t g = c + 1; g < t[c].end; g = t[g].end)
        if (t[g].kind == Item::Field && t.Label(g) == field) return g;
    }
  }
  return 0;
}

const IdentityRow* RowOf(const DiffTree& t, uint32_t i) {
  if (t[i].kind != Item::Node) return nullptr;
  const std::string_view label = t.Label(i);
  for (const IdentityRow& row : kIdentities) {
    if (row.node) {
      if (LabelIs(label, row.node)) return &row;
      continue;
    }
    const uint32_t first = i + 1, second = first < t[i].end ? t[first].end : first;
    if (second < t[i].end && t[first].kind == Item::Field && t.Label(first) == labels::kBlockSignature &&
        t[second].kind == Item::Field && t.Label(second) == labels::kBlockKey)
      return &row;
  }
  return nullptr;
}

// What identifies field `f`: the text zudhost read, else its parts' bytes.
void AppendKey(const DiffTree& t, uint32_t f, std::string& key) {
  if (t[f].hostText) {
    key += 'h';
    key += t.HostText(f);
    return;
  }
  key += 'v';
  for (const decode::Part& p : t.Parts(f)) {
    key += static_cast<char>('0' + p.kind);
    key += static_cast<char>(p.bytes.size());
    key += p.bytes;
  }
}

// How a name reads: a string in double quotes, a number with its meaning.
std::string Shown(const DiffTree& t, uint32_t f, bool number) {
  if (t[f].hostText) return "\"" + TerminalUtf8(t.HostText(f)) + "\"";
  const std::vector<decode::Part> parts = t.Parts(f);
  const decode::Part* value = nullptr;
  const decode::Part* text = nullptr;
  for (const decode::Part& p : parts) {
    if (p.kind == decode::Part::Value && !value) value = &p;
    if (p.kind == decode::Part::Text && !text) text = &p;
  }
  if (value && value->format == 1) return ValueText(*value);
  if (number && value) return ValueText(*value) + (text ? " (" + TerminalText(text->bytes) + ")" : "");
  if (text) return "\"" + TerminalText(text->bytes) + "\"";
  return value ? ValueText(*value) : std::string();
}

// The key field of the descriptor item whose value or type `i` is; 0 when it is none.
uint32_t ItemKeyOf(const DiffTree& t, uint32_t i) {
  const std::string_view label = t.Label(i);
  if (!LabelIs(label, kItemParts[0]) && !LabelIs(label, kItemParts[1])) return 0;
  const std::string_view number = t.Label(i).substr(t.Label(i).rfind('['));
  const uint32_t parent = t[i].parent;
  // The unit's items stand right before it: a field each, or the type.
  for (uint32_t back = 1; back <= 2 && i >= parent + 1 + back; ++back) {
    const uint32_t k = i - back;
    if (t[k].parent != parent || t[k].kind != Item::Field) return 0;
    const std::string_view kl = t.Label(k);
    if (LabelIs(kl, kItemKey)) return kl.substr(kl.rfind('[')) == number ? k : 0;
  }
  return 0;
}

}  // namespace

std::string_view Unnumbered(std::string_view label, std::string& buffer) {
  if (label.find('[') == std::string_view::npos) return label;
  buffer.clear();
  for (size_t i = 0; i < label.size(); ++i) {
    buffer += label[i];
    if (label[i] != '[') continue;
    size_t j = i + 1;
    while (j < label.size() && label[j] >= '0' && label[j] <= '9') ++j;
    if (j > i + 1 && j < label.size() && label[j] == ']') i = j - 1;
  }
  return buffer;
}

bool IdentityOf(const DiffTree& t, uint32_t i, std::string& key, bool& isName) {
  isName = false;
  if (t[i].kind == Item::Field && Is(t, i, Item::Field, kItemKey)) {
    key = "k";
    AppendKey(t, i, key);
    return true;
  }
  const IdentityRow* row = RowOf(t, i);
  if (!row) return false;
  for (size_t k = 0; k < 3 && row->keys[k].child; ++k) {
    if (const uint32_t f = FindChild(t, i, row->keys[k].child)) {
      key.assign(1, static_cast<char>('A' + (row - kIdentities)));
      key += static_cast<char>('0' + k);
      AppendKey(t, f, key);
      isName = row->keys[k].name;
      return true;
    }
  }
  return false;
}

std::string NameOf(const DiffTree& t, uint32_t i) {
  if (const uint32_t k = ItemKeyOf(t, i)) return std::string(kItemShown) + " " + Shown(t, k, false);
  if (t[i].kind == Item::Field && Is(t, i, Item::Field, kItemKey)) return std::string(kItemShown) + " " + Shown(t, i, false);
  const IdentityRow* row = RowOf(t, i);
  if (!row) return std::string();
  for (size_t k = 0; k < 3; ++k) {
    const char* child = row->names[0] ? (k < 2 ? row->names[k] : nullptr) : row->keys[k].child;
    if (!child) break;
    if (const uint32_t f = FindChild(t, i, child)) return std::string(row->shown) + " " + Shown(t, f, row->number);
  }
  return std::string();
}

uint32_t UnitEnd(const DiffTree& t, uint32_t first, uint32_t end) {
  uint32_t next = t[first].end;
  if (!Is(t, first, Item::Field, kItemKey)) return next;
  const std::string_view number = t.Label(first).substr(t.Label(first).rfind('['));
  for (const char* part : kItemParts) {
    if (next >= end) break;
    const std::string_view label = t.Label(next);
    if (!LabelIs(label, part) || label.substr(label.rfind('[')) != number) break;
    next = t[next].end;
  }
  return next;
}

}  // namespace host
}  // namespace zud
