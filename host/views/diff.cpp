/*
 * Turns the analyses of two files into a listing or a JSON document and an exit status. DiffFiles
 * reads each side that is there into a DiffTree, takes a flat list of changes from CompareTrees,
 * or from OneSided when a side is absent, and hands trees and list to Listing or ChangesJson. A
 * change holds item numbers, not items: its a counts in tree A and its b in tree B, so neither can
 * be looked up in the other tree. The status starts at 2 and changes only after the reading has
 * brought no error.
 */
#include "host/views/diff.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "host/views/diff_identity.h"
#include "host/views/diff_texts.h"
#include "host/views/diff_tree.h"
#include "host/views/file_bytes_compare.h"
#include "host/views/file_kinds.h"
#include "host/views/host_texts.h"
#include "host/views/json_text.h"
#include "host/views/tree_printer.h"

namespace zud {
namespace host {
namespace {

using json = nlohmann::ordered_json;

// The name is the same in both languages: DiffFiles compares it to tell kinds apart, and the JSON
// document shows it. The text is the phrase for the message about different kinds.
struct Kind {
  const char* name;  // in the JSON document
  DiffText text;
};

// A file's kind: what the plug-in takes it for, and for a side file its extension.
Kind KindOf(const std::string& file, int support) {
  if (support == 1) return {"document", DiffText::KindDocument};
  if (support != 2) return {"unknown", DiffText::KindUnknown};
  if (const SideFileRow* row = SideFileRowOf(file)) return {row->name, row->diffText};
  return {"side file", DiffText::KindSideFile};
}

std::string Label(const DiffTree& t, uint32_t i) { return TerminalText(std::string(t.Label(i))); }

std::string NodeLabel(const DiffTree& t, uint32_t i) { return ItemLabel(t, i); }
std::string PartsText(const DiffTree& t, uint32_t i) { return ItemParts(t, i); }

// Only a positive number needs its sign added: 16 gives +16, while -16 and 0 stay as to_string
// writes them.
std::string Signed(int64_t n) { return (n > 0 ? "+" : "") + std::to_string(n); }

// How the bytes of a changed pair differ, where they are compared and their
// own values do not already tell (a text read from the file that changed).
bool BytesDiffer(const DiffTree& a, const DiffTree& b, const DiffChange& c) {
  // With equal parts the '-' and '+' lines show the same values, so the byte counts have to tell
  // what changed.
  return c.bytes.differ != 0 && PartsText(a, c.a) == PartsText(b, c.b);
}

// The name of a unit that moved: its name, else its label.
std::string MovedName(const DiffTree& t, uint32_t i) {
  const std::string name = NameOf(t, i);
  return name.empty() ? Label(t, i) : TerminalUtf8(name);
}

class Listing {
 public:
  Listing(const DiffTree& a, const DiffTree& b, bool japanese) : a_(a), b_(b), japanese_(japanese) {}

  std::string Make(const std::string& fileA, const std::string& fileB, const std::vector<DiffChange>& changes,
                   const DiffCounts& counts) {
    out_ = "--- " + fileA + "\n+++ " + fileB + "\n";
    for (const DiffChange& c : changes) {
      switch (c.type) {
        case DiffChange::Hunk: {
          out_ += "@@ /";
          const std::vector<std::string> path = b_.Path(c.b);
          for (size_t i = 0; i < path.size(); ++i) out_ += (i ? "/" : "") + TerminalUtf8(path[i]);
          out_ += " @@\n";
          break;
        }
        case DiffChange::Context: Line(' ', &a_, c.a, &b_, c.b, 0); break;
        case DiffChange::Changed: {
          // One tree for each call, so that each line shows its own side's offset and no arrow.
          Line('-', &a_, c.a, nullptr, 0, 0);
          Line('+', nullptr, 0, &b_, c.b, 0);
          if (BytesDiffer(a_, b_, c)) {
            const ByteDifference& d = c.bytes;
            // Line has already ended the '+' line; its newline is taken off to put the note on the
            // same line, and added again after the bracket.
            out_.pop_back();
            out_ += "  [" +
                    Fill(DiffText::BytesDiffer, japanese_,
                         {std::to_string(d.differ), std::to_string(d.of), std::to_string(d.first)}) +
                    "]\n";
          }
          break;
        }
        case DiffChange::Removed: Subtree('-', a_, c.a); break;
        case DiffChange::Added: Subtree('+', b_, c.b); break;
        case DiffChange::Moved: {
          out_ += ">  " + MovedName(b_, c.b);
          if (a_[c.a].hasOffset && b_[c.b].hasOffset)
            out_ += "  @" + std::to_string(a_[c.a].offset) + " → @" + std::to_string(b_[c.b].offset);
          out_ += "  " +
                  Fill(DiffText::Moved, japanese_, {std::to_string(a_.Place(c.a)), std::to_string(b_.Place(c.b))}) +
                  "\n";
          break;
        }
        case DiffChange::Shifted:
          // A delta of 0 means the offsets agree again. That text uses only {2}, and Fill ignores
          // the other arguments: with both items at 120 it ends in (@120).
          out_ += "~  " +
                  Fill(c.delta ? DiffText::Shifted : DiffText::ShiftedBack, japanese_,
                       {Signed(c.delta), std::to_string(a_[c.a].offset), std::to_string(b_[c.b].offset)}) +
                  "\n";
          break;
      }
    }
    // Make runs only when the counts are not the same, so four zeros here leave nothing but
    // shifted offsets to report.
    if (counts.changed + counts.added + counts.removed + counts.moved == 0) {
      out_ += std::string(Text(DiffText::OffsetsOnly, japanese_)) + "\n";
    } else {
      out_ += Fill(DiffText::Counts, japanese_,
                   {std::to_string(counts.changed), std::to_string(counts.added), std::to_string(counts.removed),
                    std::to_string(counts.moved)}) +
              "\n";
    }
    return out_;
  }

 private:
  // One item: from A, from B, or from both (context, with both offsets when they differ).
  void Line(char sign, const DiffTree* ta, uint32_t ia, const DiffTree* tb, uint32_t ib, size_t depth) {
    // B wins when both trees are given: a context line takes label, size and values from B, and
    // from A only the old offset, put before the arrow when it differs.
    const DiffTree& t = tb ? *tb : *ta;
    const uint32_t i = tb ? ib : ia;
    out_ += sign;
    out_ += "  ";
    out_.append(depth * 2, ' ');
    out_ += NodeLabel(t, i);
    if (t[i].hasOffset) {
      out_ += "  @";
      if (ta && tb && (*ta)[ia].hasOffset && (*ta)[ia].offset != t[i].offset)
        out_ += std::to_string((*ta)[ia].offset) + " → @";
      out_ += std::to_string(t[i].offset);
    }
    if (t[i].hasSize) out_ += (t[i].hasOffset ? " size " : "  size ") + std::to_string(t[i].size);
    out_ += PartsText(t, i) + "\n";
  }

  void Subtree(char sign, const DiffTree& t, uint32_t top) {
    // One slot for the top item and one for each item below it, indexed from top. A parent stands
    // before its children, so its depth is known when they are reached: with top 10, child 11 gets
    // 1 and a child of 11 gets 2.
    std::vector<size_t> depth(t.Below(top) + 1, 0);
    for (uint32_t i = top; i < t[top].end; ++i) {
      if (i != top) depth[i - top] = depth[t[i].parent - top] + 1;
      // The tree's address tells its side, so t must be a_ or b_ itself and not a copy.
      const bool fromA = &t == &a_;
      Line(sign, fromA ? &t : nullptr, i, fromA ? nullptr : &t, i, depth[i - top]);
    }
  }

  const DiffTree& a_;
  const DiffTree& b_;
  bool japanese_;
  std::string out_;
};

// The item as a JSON object, its keys in the order they are set here. A name, value, offset or
// size the item lacks is left out, not written as null. The count includes the item itself, so a
// removed item with nothing below it has 1.
json ItemJson(const DiffTree& t, uint32_t i, bool withCount) {
  json item;
  const std::string name = NameOf(t, i);
  if (!name.empty()) item["name"] = name;
  item["label"] = Label(t, i);
  if (t[i].hasOffset) item["offset"] = t[i].offset;
  if (t[i].hasSize) item["size"] = t[i].size;
  std::string parts = PartsText(t, i);
  // Takes off the blanks ItemParts puts in front, two before a value or a text read from the file,
  // one before " = " or " ! ": "  3" becomes "3" and " = Red" becomes "= Red".
  if (!parts.empty()) item["value"] = parts.substr(parts[0] == ' ' && parts[1] == ' ' ? 2 : 1);
  if (withCount) item["items"] = t.Below(i) + 1;
  return item;
}

// An absent side has a null file and no kind. The kind comes from the real file name even when
// another name is shown, since a side file is told by its extension.
json SideJson(const DiffSide& side) {
  if (side.absent) return json{{"file", nullptr}};
  return json{{"file", side.shown.empty() ? side.file : side.shown}, {"kind", KindOf(side.file, side.support).name}};
}

json ChangesJson(const DiffTree& a, const DiffTree& b, const std::vector<DiffChange>& changes) {
  json list = json::array();
  for (const DiffChange& c : changes) {
    json change;
    switch (c.type) {
      case DiffChange::Hunk:
      // This continues the loop over the changes, so nothing is appended; each change in the
      // document carries its own path instead of standing under a header.
      case DiffChange::Context: continue;
      case DiffChange::Changed: {
        change = {{"type", "changed"}, {"path", b.Path(c.b)}, {"a", ItemJson(a, c.a, false)},
                  {"b", ItemJson(b, c.b, false)}};
        if (BytesDiffer(a, b, c))
          change["bytes"] = {{"differ", c.bytes.differ}, {"of", c.bytes.of}, {"first", c.bytes.first}};
        break;
      }
      case DiffChange::Removed:
        change = {{"type", "removed"}, {"path", a.Path(c.a)}, {"a", ItemJson(a, c.a, true)}};
        break;
      case DiffChange::Added:
        change = {{"type", "added"}, {"path", b.Path(c.b)}, {"b", ItemJson(b, c.b, true)}};
        break;
      case DiffChange::Moved:
        change = {{"type", "moved"}, {"path", b.Path(c.b)}, {"from", a.Place(c.a)}, {"to", b.Place(c.b)},
                  {"a", ItemJson(a, c.a, true)}, {"b", ItemJson(b, c.b, true)}};
        break;
      case DiffChange::Shifted:
        // The doubled braces make "a" and "b" objects; with single ones the JSON library would
        // build the array ["offset", n].
        change = {{"type", "shifted"}, {"by", c.delta}, {"path", b.Path(c.b)},
                  {"a", {{"offset", a[c.a].offset}}}, {"b", {{"offset", b[c.b].offset}}}};
        break;
    }
    list.push_back(std::move(change));
  }
  return list;
}

}  // namespace

// NameOf names some fields too, such as a descriptor's key, but the listing keeps a field's label
// because its value follows on the same line.
std::string ItemLabel(const DiffTree& t, uint32_t i) {
  if (t[i].kind != decode::Item::Node) return Label(t, i);
  const std::string name = NameOf(t, i);
  return name.empty() ? Label(t, i) : TerminalUtf8(name);
}

std::string ItemParts(const DiffTree& t, uint32_t i, bool marked) {
  // Text read from the file replaces the parts altogether; they are not shown beside it.
  if (t[i].hostText)
    return "  \"" + TerminalUtf8(t.HostText(i)) + "\"" + (marked ? std::string(" ") + Text(HostText::HostReadUtf16) : "");
  std::string s;
  for (const decode::Part& p : t.Parts(i)) {
    switch (p.kind) {
      case decode::Part::Value: s += "  " + ValueText(p); break;
      case decode::Part::Text: s += " = " + TerminalText(p.bytes); break;
      case decode::Part::Note: s += " ! " + TerminalText(p.bytes); break;
    }
  }
  return s;
}

// The changes from nothing to tree `t` (or back): each item below its root
// added (removed).
std::vector<DiffChange> OneSided(const DiffTree& t, bool added, DiffCounts& counts) {
  // Item 0 is the root, so the one header stands for the top of the tree.
  std::vector<DiffChange> changes = {{DiffChange::Hunk, 0, 0, 0, {}}};
  // Stepping to each item's end visits only the root's children: if item 1 ends at 5, the next is
  // 5. What lies below them is printed by Subtree and is not counted.
  for (uint32_t c = 1; c < t.size(); c = t[c].end) {
    // Both numbers are set to c, but the output reads only the one for the side that has the tree.
    changes.push_back({added ? DiffChange::Added : DiffChange::Removed, c, c, 0, {}});
    ++(added ? counts.added : counts.removed);
  }
  // A header with nothing under it is dropped, which leaves an empty list for a tree without
  // items.
  if (changes.size() == 1) changes.clear();
  return changes;
}

DiffOutcome DiffFiles(const DiffSide& a, const DiffSide& b, bool json, bool japanese) {
  DiffOutcome outcome;
  DiffTree ta, tb;
  FileBytes bytesA(a.absent ? std::string() : a.file), bytesB(b.absent ? std::string() : b.file);
  for (const DiffSide* side : {&a, &b}) {
    if (side->absent) continue;
    std::string error;
    // A failed Read without a message becomes "?", since an empty error would let the comparison
    // go on with an unread tree. The loop goes on after an error, so trouble with both files is
    // reported at once.
    if (!side->analysis.ok) error = side->analysis.error;
    else if (!(side == &a ? ta : tb).Read(side->analysis.data, error, side == &a ? &bytesA : &bytesB))
      error = error.empty() ? "?" : error;
    if (!error.empty()) outcome.err += side->file + ": " + error + "\n";
  }
  if (!outcome.err.empty()) return outcome;  // status 2

  // Names as text: nothing of a path (git's, too) steers the terminal.
  const std::string nameA = TerminalUtf8(a.shown.empty() ? a.file : a.shown);
  const std::string nameB = TerminalUtf8(b.shown.empty() ? b.file : b.shown);
  const Kind kindA = KindOf(a.file, a.absent ? b.support : a.support);
  const Kind kindB = KindOf(b.file, b.absent ? a.support : b.support);
  // The type is spelled out because the parameter json hides the alias of that name.
  nlohmann::ordered_json doc = {{"a", SideJson(a)}, {"b", SideJson(b)}};
  // One side is made a std::string so that the characters are compared and not the pointers. Trees
  // of different kinds are not compared at all: the status is 1 and the document has neither
  // counts nor changes.
  if (!a.absent && !b.absent && std::string(kindA.name) != kindB.name) {
    outcome.status = 1;
    if (json) {
      doc["same"] = false;
      doc["differentKinds"] = true;
      outcome.out = JsonText(doc) + "\n";
    } else {
      outcome.out = Fill(DiffText::DifferentKinds, japanese,
                         {nameA, Text(kindA.text, japanese), nameB, Text(kindB.text, japanese)}) +
                    "\n";
    }
    return outcome;
  }

  // The chosen call fills the counts, so it has to come before Same is asked. With A absent
  // everything in B is added; with B absent everything in A is removed.
  DiffCounts counts;
  const std::vector<DiffChange> changes = a.absent   ? OneSided(tb, true, counts)
                                          : b.absent ? OneSided(ta, false, counts)
                                                     : CompareTrees(ta, tb, counts);
  outcome.status = counts.Same() ? 0 : 1;
  // The document is written even when nothing differs; the listing then stays empty.
  if (json) {
    doc["same"] = counts.Same();
    doc["counts"] = {{"changed", counts.changed}, {"added", counts.added}, {"removed", counts.removed},
                     {"moved", counts.moved}, {"shifts", counts.shifts}};
    doc["changes"] = ChangesJson(ta, tb, changes);
    outcome.out = JsonText(doc) + "\n";
  } else if (!counts.Same()) {
    outcome.out = Listing(ta, tb, japanese).Make(nameA, nameB, changes, counts);
  }
  return outcome;
}

int RunDiff(const std::string& fileA, const std::string& fileB, bool json, bool japanese,
            const SupportedFn& supported, const AnalyzeFn& analyze) {
  // Braces evaluate from left to right, so each file is tested for support before it is analyzed,
  // and A is done before B.
  DiffSide a{fileA, supported(fileA), analyze(fileA), {}, false};
  DiffSide b{fileB, supported(fileB), analyze(fileB), {}, false};
  const DiffOutcome outcome = DiffFiles(a, b, json, japanese);
  std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout);
  // Flushed before the errors are written, so that the two keep their order where both streams go
  // to one terminal.
  std::fflush(stdout);
  std::fwrite(outcome.err.data(), 1, outcome.err.size(), stderr);
  return outcome.status;
}

}  // namespace host
}  // namespace zud
