#include "host/views/diff_tree.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "host/views/diff_identity.h"
#include "host/views/file_bytes_compare.h"
#include "record_reader/record_tree.h"

namespace zud {
namespace host {
namespace {

using decode::Item;

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15u + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDu;
}

uint64_t HashBytes(std::string_view bytes) { return HashOfBytes(bytes); }

// The hash of a label with the numbers in its brackets left out (as
// Unnumbered gives it), without copying it.
uint64_t LabelHash(std::string_view label) {
  uint64_t h = 0xCBF29CE484222325u;
  for (size_t i = 0; i < label.size(); ++i) {
    h = (h ^ static_cast<uint8_t>(label[i])) * 0x100000001B3u;
    if (label[i] != '[') continue;
    size_t j = i + 1;
    while (j < label.size() && label[j] >= '0' && label[j] <= '9') ++j;
    if (j > i + 1 && j < label.size() && label[j] == ']') i = j - 1;
  }
  return h;
}

bool SameLabel(std::string_view a, std::string_view b) {
  if (a == b) return true;
  std::string ba, bb;
  return Unnumbered(a, ba) == Unnumbered(b, bb);
}

// Kind, label and the value, text and note records, each with its kind and length.
uint64_t OwnHash(const DiffTree& t, uint32_t i) {
  const DiffTree::Entry& e = t[i];
  uint64_t h = Mix(0x5A5A, static_cast<uint64_t>(e.kind));
  if (i != 0) h = Mix(h, LabelHash(t.Label(i)));
  const uint8_t* end = t.RecordsEnd(i);
  for (const uint8_t* r = decode::NextPartRecord(t.Records(i), end); r < end;
       r = decode::NextPartRecord(r + 2u + r[0], end))
    h = Mix(h, HashBytes(std::string_view(reinterpret_cast<const char*>(r), 2u + r[0])));
  if (e.kind == Item::Field && e.hasSize) h = Mix(h, e.size + (uint64_t{1} << 40));
  if (e.compared) h = Mix(h, e.bytes);
  return h;
}

// Whether a field's values leave some of its bytes unaccounted for: none at
// all (unknown data, image data), or a string shorter than its field.
// (A node counts only when nothing comes below it: see Read.)
bool BytesToCompare(const decode::ItemView& item) {
  if (item.kind == Item::Root || !item.hasOffset || !item.hasSize || item.size == 0) return false;
  uint64_t valueBytes = 0;
  item.ForEachPart([&valueBytes](const decode::PartView& p) {
    if (p.kind == decode::Part::Value) valueBytes += p.bytes.size();
  });
  return valueBytes < item.size;
}

uint64_t LabelKey(const DiffTree& t, uint32_t i) { return Mix(LabelHash(t.Label(i)), static_cast<uint64_t>(t[i].kind)); }

}  // namespace

bool DiffTree::Read(std::string_view data, std::string& error, const FileBytes* file) {
  entries_.clear();
  hostTexts_.clear();
  data_ = reinterpret_cast<const uint8_t*>(data.data());
  file_ = file;
  // The items as the record reader nests them, kept straight in this
  // tree's own array; level ends that close nothing show nothing here.
  decode::ItemView slots[2];
  UnicodeFields unicode(file);
  unicode.Follow(slots);
  std::string text;
  const bool read = decode::ReadNesting(
      data, error, decode::Tree::LoneEnds::Dropped, slots, [this](size_t count) { entries_.reserve(count); },
      [&](uint32_t index, const decode::ItemView& item, uint32_t parent, uint32_t at) {
        Entry e;
        e.label = at + 2;
        e.labelLength = static_cast<uint8_t>(item.label.size());
        e.recordsEnd = static_cast<uint32_t>(item.recordsEnd - data_);
        e.offset = item.offset;
        e.size = item.size;
        e.kind = item.kind;
        e.hasOffset = item.hasOffset;
        e.hasSize = item.hasSize;
        e.parent = index == 0 ? 0 : parent;
        e.end = index + 1;
        if (file && BytesToCompare(item)) {
          e.compared = true;
          e.deferred = item.size >= kDeferredBytes;
          // A node's bytes are hashed once it is known to have nothing below it.
          if (!e.deferred && item.kind == Item::Field) e.bytes = HashOfBytes(file->At(item.offset, item.size));
          if (!e.deferred && unicode.HostText(item, text)) {
            e.hostText = true;
            hostTexts_.emplace_back(index, text);
          }
        }
        entries_.push_back(e);
      },
      [this](uint32_t i, uint32_t end, int) { entries_[i].end = end; });
  if (!read) {
    entries_.clear();
    hostTexts_.clear();
    return false;
  }
  // Bottom up: an item's hash takes its children's in order.
  for (uint32_t i = size(); i-- > 0;) {
    Entry& e = entries_[i];
    if (e.kind == Item::Node && e.compared) {
      if (e.end != i + 1) e.compared = e.deferred = false;  // what is below it tells its bytes
      else if (!e.deferred) e.bytes = HashOfBytes(file->At(e.offset, e.size));
    }
    uint64_t h = OwnHash(*this, i);
    for (uint32_t c = i + 1; c < e.end; c = entries_[c].end) h = Mix(h, entries_[c].hash);
    e.hash = h;
  }
  return true;
}

std::vector<decode::Part> DiffTree::Parts(uint32_t i) const {
  std::vector<decode::Part> parts;
  decode::ItemView view;
  view.records = Records(i);
  view.recordsEnd = RecordsEnd(i);
  view.ForEachPart([&parts](const decode::PartView& p) {
    parts.push_back(decode::Part{p.kind, p.format, std::string(p.bytes)});
  });
  return parts;
}

std::string_view DiffTree::HostText(uint32_t i) const {
  if (!entries_[i].hostText) return std::string_view();
  const auto at = std::lower_bound(hostTexts_.begin(), hostTexts_.end(), i,
                                   [](const std::pair<uint32_t, std::string>& t, uint32_t k) { return t.first < k; });
  return at != hostTexts_.end() && at->first == i ? std::string_view(at->second) : std::string_view();
}

std::string_view DiffTree::Bytes(uint32_t i) const {
  const Entry& e = entries_[i];
  return file_ && e.hasOffset && e.hasSize ? file_->At(e.offset, e.size) : std::string_view();
}

ByteDifference DiffTree::CompareItemBytes(const DiffTree& ta, uint32_t a, const DiffTree& tb, uint32_t b) {
  return CompareBytes(ta.Bytes(a), tb.Bytes(b));
}

bool DiffTree::SameItem(const DiffTree& ta, uint32_t ia, const DiffTree& tb, uint32_t ib) {
  const Entry& a = ta[ia];
  const Entry& b = tb[ib];
  if (a.kind != b.kind || (a.kind != Item::Root && !SameLabel(ta.Label(ia), tb.Label(ib)))) return false;
  if (a.kind == Item::Field && (a.hasSize != b.hasSize || a.size != b.size)) return false;
  if (a.compared != b.compared || a.deferred != b.deferred || a.bytes != b.bytes) return false;
  const uint8_t* const endA = ta.RecordsEnd(ia);
  const uint8_t* const endB = tb.RecordsEnd(ib);
  const uint8_t* ra = decode::NextPartRecord(ta.Records(ia), endA);
  const uint8_t* rb = decode::NextPartRecord(tb.Records(ib), endB);
  while (ra < endA && rb < endB) {
    if (ra[0] != rb[0] || std::memcmp(ra, rb, 2u + ra[0]) != 0) return false;
    ra = decode::NextPartRecord(ra + 2u + ra[0], endA);
    rb = decode::NextPartRecord(rb + 2u + rb[0], endB);
  }
  return ra >= endA && rb >= endB;
}

std::string DiffTree::IndexedLabel(uint32_t i) const {
  std::string label(Label(i));
  if (i == 0) return label;
  const Entry& parent = entries_[entries_[i].parent];
  size_t index = 0, count = 0;
  // Siblings of the same label that a name tells apart are not counted.
  for (uint32_t c = entries_[i].parent + 1; c < parent.end; c = entries_[c].end) {
    if (Label(c) != Label(i) || (c != i && !NameOf(*this, c).empty())) continue;
    ++count;
    if (c <= i) index = count;
  }
  return count > 1 ? label + " [" + std::to_string(index) + "]" : label;
}

std::string DiffTree::PathLabel(uint32_t i) const {
  if (i == 0) return std::string(Label(i));
  std::string name = NameOf(*this, i);
  return name.empty() ? IndexedLabel(i) : name;
}

uint32_t DiffTree::Place(uint32_t i) const {
  if (i == 0) return 1;
  std::string own, other;
  const std::string_view label = Unnumbered(Label(i), own);
  uint32_t place = 1;
  for (uint32_t c = entries_[i].parent + 1; c < i; c = entries_[c].end)
    if (Unnumbered(Label(c), other) == label) ++place;
  return place;
}

std::vector<std::string> DiffTree::Path(uint32_t i) const {
  std::vector<std::string> path;
  for (; i != 0; i = entries_[i].parent) path.push_back(PathLabel(i));
  std::reverse(path.begin(), path.end());
  return path;
}

bool CommonSubsequence(const uint64_t* a, size_t n, const uint64_t* b, size_t m, size_t maxEdits,
                       std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
  // The greedy shortest edit script: for each number of edits d, the
  // furthest x reached on each diagonal k = x - y. The diagonals of each
  // step are kept (2d + 3 of them) to trace the path back.
  const long N = static_cast<long>(n), M = static_cast<long>(m);
  const long limit = std::min<long>(static_cast<long>(maxEdits), N + M);
  std::vector<int32_t> v(static_cast<size_t>(2 * limit + 5), -1);
  const long mid = limit + 2;
  v[static_cast<size_t>(mid + 1)] = 0;
  std::vector<std::vector<int32_t>> trace;
  long found = -1;
  for (long d = 0; d <= limit && found < 0; ++d) {
    trace.emplace_back(v.begin() + (mid - d - 1), v.begin() + (mid + d + 2));
    for (long k = -d; k <= d; k += 2) {
      long x = (k == -d || (k != d && v[static_cast<size_t>(mid + k - 1)] < v[static_cast<size_t>(mid + k + 1)]))
                   ? v[static_cast<size_t>(mid + k + 1)]
                   : v[static_cast<size_t>(mid + k - 1)] + 1;
      long y = x - k;
      while (x < N && y < M && a[x] == b[y]) ++x, ++y;
      v[static_cast<size_t>(mid + k)] = static_cast<int32_t>(x);
      if (x >= N && y >= M) {
        found = d;
        break;
      }
    }
  }
  if (found < 0) return false;
  const size_t first = pairs.size();
  long x = N, y = M;
  for (long d = found; d > 0; --d) {
    const std::vector<int32_t>& w = trace[static_cast<size_t>(d)];  // the diagonals as step d found them
    auto at = [&w, d](long k) { return static_cast<long>(w[static_cast<size_t>(k + d + 1)]); };
    const long k = x - y;
    const long prevK = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? k + 1 : k - 1;
    const long prevX = at(prevK), prevY = prevX - prevK;
    while (x > prevX && y > prevY) {
      --x, --y;
      pairs.emplace_back(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    }
    x = prevX, y = prevY;
  }
  while (x > 0 && y > 0) {
    --x, --y;
    pairs.emplace_back(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
  }
  std::reverse(pairs.begin() + static_cast<long>(first), pairs.end());
  return true;
}

namespace {

// The most edits an alignment of one sibling list looks for; its memory
// grows with the square of it. Past it, items are paired in order.
constexpr size_t kMaxEdits = 1500;

// The pairs of a longest increasing run of `seq` (indices into it), by
// patience: for each length the smallest last value so far.
std::vector<uint32_t> LongestIncreasing(const std::vector<uint32_t>& seq) {
  std::vector<uint32_t> tails, before(seq.size(), UINT32_MAX);
  for (uint32_t i = 0; i < seq.size(); ++i) {
    const auto at = std::lower_bound(tails.begin(), tails.end(), seq[i],
                                     [&seq](uint32_t t, uint32_t v) { return seq[t] < v; });
    if (at != tails.begin()) before[i] = *(at - 1);
    if (at == tails.end()) tails.push_back(i);
    else *at = i;
  }
  std::vector<uint32_t> run;
  for (uint32_t i = tails.empty() ? UINT32_MAX : tails.back(); i != UINT32_MAX; i = before[i]) run.push_back(i);
  std::reverse(run.begin(), run.end());
  return run;
}

class Comparer {
 public:
  Comparer(const DiffTree& a, const DiffTree& b, std::vector<DiffChange>& out, DiffCounts& counts)
      : a_(a), b_(b), out_(out), counts_(counts) {}

  void Walk(uint32_t a, uint32_t b) {
    CheckShift(a, b);
    if (a_[a].hash == b_[b].hash && a_.Below(a) == b_.Below(b) && SameBelow(a, b)) return;
    Children(a, b);
  }

 private:
  struct Op {
    // Moved: the pair starts a unit that changed place; Inside: a pair in
    // such a unit (no context of its own).
    enum Type : uint8_t { Pair, Remove, Add, Moved, Inside } type;
    uint32_t a, b;
  };
  // A run of siblings that pair as one: [begin, end) in the list of children.
  struct Unit {
    uint32_t begin, end;
  };

  // Where the offsets of a pair move by another amount than the items
  // before them, one line says so; an item that changed place is not
  // counted, nor what is below it.
  void CheckShift(uint32_t a, uint32_t b) {
    if (quiet_ || !a_[a].hasOffset || !b_[b].hasOffset) return;
    const int64_t delta = static_cast<int64_t>(b_[b].offset - a_[a].offset);
    if (delta == delta_) return;
    delta_ = delta;
    ++counts_.shifts;
    out_.push_back({DiffChange::Shifted, a, b, delta, {}});
  }

  // Subtrees whose hashes agree, item by item; the offsets that move in
  // them are noted on the way. False (nothing noted) when they differ after all.
  bool SameBelow(uint32_t a, uint32_t b) {
    const size_t mark = out_.size();
    const int64_t delta = delta_;
    const size_t shifts = counts_.shifts;
    for (uint32_t k = 1, n = a_.Below(a); k <= n; ++k) {
      const DiffTree::Entry& ea = a_[a + k];
      const DiffTree::Entry& eb = b_[b + k];
      if (ea.parent - a != eb.parent - b || ea.end - a != eb.end - b || !Same(a + k, b + k)) {
        out_.resize(mark);
        delta_ = delta;
        counts_.shifts = shifts;
        return false;
      }
      CheckShift(a + k, b + k);
    }
    return true;
  }

  void Children(uint32_t pa, uint32_t pb) {
    std::vector<uint32_t> ca, cb;
    for (uint32_t c = pa + 1; c < a_[pa].end; c = a_[c].end) ca.push_back(c);
    for (uint32_t c = pb + 1; c < b_[pb].end; c = b_[c].end) cb.push_back(c);
    std::vector<Op> ops;
    Align(ca, cb, ops);
    bool havePair = false;
    uint32_t lastA = 0, lastB = 0;
    // Once an item of the list changed place, the offsets of the others in
    // it say nothing more: the next shift is told after the list.
    bool moved = false;
    for (const Op& op : ops) {
      if (op.type == Op::Moved) {
        Open(pa, pb, havePair, lastA, lastB);
        out_.push_back({DiffChange::Moved, op.a, op.b, 0, {}});
        ++counts_.moved;
        if (!moved) ++quiet_;
        moved = true;
      }
      if (op.type == Op::Pair || op.type == Op::Moved || op.type == Op::Inside) {
        const bool same = Same(op.a, op.b);
        if (!same) {
          Open(pa, pb, havePair, lastA, lastB);
          DiffChange change{DiffChange::Changed, op.a, op.b, 0, {}};
          if (a_[op.a].compared && b_[op.b].compared) change.bytes = Difference(op.a, op.b);
          out_.push_back(change);
          ++counts_.changed;
        } else if (op.type == Op::Pair && HunkHere(pa, pb)) {
          // One item of context after a change; changes two items apart
          // stay in one hunk, so the second is held until one comes.
          if (trailing_ == 0) Context(op.a, op.b);
          else if (trailing_ == 1) heldA_ = op.a, heldB_ = op.b;
          else open_ = false;
          ++trailing_;
        }
        if (op.type == Op::Pair) havePair = true, lastA = op.a, lastB = op.b;
        Walk(op.a, op.b);
      } else {
        Open(pa, pb, havePair, lastA, lastB);
        if (op.type == Op::Remove) {
          out_.push_back({DiffChange::Removed, op.a, 0, 0, {}});
          ++counts_.removed;
        } else {
          out_.push_back({DiffChange::Added, 0, op.b, 0, {}});
          ++counts_.added;
        }
      }
    }
    if (moved) --quiet_;
  }

  // SameItem, and for bytes too long to hash as the trees were read, their
  // comparison.
  bool Same(uint32_t a, uint32_t b) {
    if (!DiffTree::SameItem(a_, a, b_, b)) return false;
    return !a_[a].deferred || Difference(a, b).differ == 0;
  }

  // How the bytes of a pair differ, found once for each pair.
  const ByteDifference& Difference(uint32_t a, uint32_t b) {
    const uint64_t key = uint64_t{a} << 32 | b;
    auto found = differences_.find(key);
    if (found == differences_.end()) found = differences_.emplace(key, DiffTree::CompareItemBytes(a_, a, b_, b)).first;
    return found->second;
  }

  // A context line, never twice for one pair.
  void Context(uint32_t a, uint32_t b) {
    if (a == contextA_ && b == contextB_) return;
    contextA_ = a, contextB_ = b;
    out_.push_back({DiffChange::Context, a, b, 0, {}});
  }

  // Starts a hunk for the list of siblings under pa, pb unless one is open.
  void Open(uint32_t pa, uint32_t pb, bool havePair, uint32_t lastA, uint32_t lastB) {
    if (HunkHere(pa, pb)) {
      if (trailing_ == 2) Context(heldA_, heldB_);
      trailing_ = 0;
      return;
    }
    out_.push_back({DiffChange::Hunk, pa, pb, 0, {}});
    contextA_ = contextB_ = 0;
    if (havePair) Context(lastA, lastB);
    open_ = true, openA_ = pa, openB_ = pb, trailing_ = 0;
  }

  bool HunkHere(uint32_t pa, uint32_t pb) const { return open_ && openA_ == pa && openB_ == pb; }

  static std::vector<Unit> Units(const DiffTree& t, const std::vector<uint32_t>& children) {
    std::vector<Unit> units;
    const uint32_t end = children.empty() ? 0 : t[t[children[0]].parent].end;
    for (uint32_t i = 0; i < children.size();) {
      const uint32_t last = UnitEnd(t, children[i], end);
      uint32_t j = i + 1;
      while (j < children.size() && children[j] < last) ++j;
      units.push_back({i, j});
      i = j;
    }
    return units;
  }

  // Pairs the children. Units the identity table names pair by name; the
  // longest run of those pairs in the same order stands, the rest moved.
  // Between them, and where nothing is named, whole subtrees that agree
  // pair first, then units of the same kind and label.
  void Align(const std::vector<uint32_t>& ca, const std::vector<uint32_t>& cb, std::vector<Op>& ops) {
    const std::vector<Unit> ua = Units(a_, ca), ub = Units(b_, cb);
    std::vector<uint64_t> ha(ua.size()), hb(ub.size()), la(ua.size()), lb(ub.size());
    auto keys = [](const DiffTree& t, const std::vector<uint32_t>& c, const std::vector<Unit>& units,
                   std::vector<uint64_t>& h, std::vector<uint64_t>& l) {
      for (size_t u = 0; u < units.size(); ++u) {
        uint64_t hash = 0x1234;
        for (uint32_t k = units[u].begin; k < units[u].end; ++k) hash = Mix(hash, t[c[k]].hash);
        h[u] = hash;
        l[u] = LabelKey(t, c[units[u].begin]);
      }
    };
    keys(a_, ca, ua, ha, la);
    keys(b_, cb, ub, hb, lb);
    // Units the same whole at both ends pair as they stand (their names are
    // the same too); names are looked for between them.
    size_t head = 0, tail = 0;
    while (head < ua.size() && head < ub.size() && ha[head] == hb[head]) ++head;
    while (tail < ua.size() - head && tail < ub.size() - head && ha[ua.size() - 1 - tail] == hb[ub.size() - 1 - tail])
      ++tail;

    // By name: each unit's partner, and whether it is named (0 not, 1 by
    // an ID, 2 by a name, which may change).
    std::vector<uint32_t> partnerA(ua.size(), UINT32_MAX), partnerB(ub.size(), UINT32_MAX);
    std::vector<uint8_t> namedA(ua.size(), 0), namedB(ub.size(), 0);
    PairByName(ca, ua, cb, ub, head, tail, partnerA, partnerB, namedA, namedB);
    std::vector<uint32_t> pairedB, order;
    for (uint32_t u = 0; u < ub.size(); ++u)
      if (partnerB[u] != UINT32_MAX) pairedB.push_back(u), order.push_back(partnerB[u]);
    std::vector<std::pair<uint32_t, uint32_t>> anchors;
    std::vector<bool> movedB(ub.size(), false);
    {
      std::vector<bool> stands(pairedB.size(), false);
      for (uint32_t k : LongestIncreasing(order)) stands[k] = true;
      for (size_t k = 0; k < pairedB.size(); ++k) {
        if (stands[k]) anchors.emplace_back(order[k], pairedB[k]);
        else movedB[pairedB[k]] = true;
      }
    }
    // A unit with an ID never pairs with another by content or label: it
    // has a partner of its own ID, or none. One with a name that found no
    // partner pairs by label in its place (renamed).
    for (uint32_t u = 0; u < ua.size(); ++u)
      if (namedA[u] == 1 || (namedA[u] && partnerA[u] != UINT32_MAX)) ha[u] = la[u] = Mix(0xA0000000u, u);
    for (uint32_t u = 0; u < ub.size(); ++u)
      if (namedB[u] == 1 || (namedB[u] && partnerB[u] != UINT32_MAX)) hb[u] = lb[u] = Mix(0xB0000000u, u);

    std::vector<Op> unitOps;
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i <= anchors.size(); ++i) {
      const size_t ea = i < anchors.size() ? anchors[i].first : ua.size();
      const size_t eb = i < anchors.size() ? anchors[i].second : ub.size();
      AlignGap(ha, la, ia, ea, hb, lb, ib, eb, unitOps);
      if (i == anchors.size()) break;
      unitOps.push_back({Op::Pair, static_cast<uint32_t>(ea), static_cast<uint32_t>(eb)});
      ia = ea + 1, ib = eb + 1;
    }

    // The units' items.
    for (const Op& op : unitOps) {
      switch (op.type) {
        case Op::Remove:
          if (partnerA[op.a] != UINT32_MAX) break;  // moved: it comes where it stands in B
          for (uint32_t k = ua[op.a].begin; k < ua[op.a].end; ++k) ops.push_back({Op::Remove, ca[k], 0});
          break;
        case Op::Add:
          if (movedB[op.b]) {
            PairItems(ca, ua[partnerB[op.b]], cb, ub[op.b], true, ops);
            break;
          }
          for (uint32_t k = ub[op.b].begin; k < ub[op.b].end; ++k) ops.push_back({Op::Add, 0, cb[k]});
          break;
        default: PairItems(ca, ua[op.a], cb, ub[op.b], false, ops); break;
      }
    }
  }

  // Pairs the units between the first `head` and the last `tail` (which
  // pair as they stand) by their identity: the k-th unit of a name in B with
  // the k-th of that name in A.
  void PairByName(const std::vector<uint32_t>& ca, const std::vector<Unit>& ua, const std::vector<uint32_t>& cb,
                  const std::vector<Unit>& ub, size_t head, size_t tail, std::vector<uint32_t>& partnerA,
                  std::vector<uint32_t>& partnerB, std::vector<uint8_t>& namedA, std::vector<uint8_t>& namedB) {
    std::unordered_map<std::string, std::vector<uint32_t>> byName;
    std::string key;
    bool isName = false;
    for (uint32_t u = 0; u < ua.size(); ++u) {
      if (u < head || u >= ua.size() - tail) {
        partnerA[u] = u < head ? u : static_cast<uint32_t>(u + ub.size() - ua.size());
        continue;
      }
      if (!IdentityOf(a_, ca[ua[u].begin], key, isName)) continue;
      namedA[u] = isName ? 2 : 1;
      byName[key].push_back(u);
    }
    std::unordered_map<std::string, size_t> taken;
    for (uint32_t u = 0; u < ub.size(); ++u) {
      if (u < head || u >= ub.size() - tail) {
        partnerB[u] = u < head ? u : static_cast<uint32_t>(u + ua.size() - ub.size());
        continue;
      }
      if (!IdentityOf(b_, cb[ub[u].begin], key, isName)) continue;
      namedB[u] = isName ? 2 : 1;
      const auto found = byName.find(key);
      if (found == byName.end()) continue;
      size_t& next = taken[key];
      if (next >= found->second.size()) continue;
      partnerB[u] = found->second[next++];
      partnerA[partnerB[u]] = u;
    }
  }

  // The items of two paired units: one each, or a descriptor item's parts by label.
  void PairItems(const std::vector<uint32_t>& ca, Unit ua, const std::vector<uint32_t>& cb, Unit ub, bool moved,
                 std::vector<Op>& ops) {
    const size_t first = ops.size();
    if (ua.end - ua.begin == 1 && ub.end - ub.begin == 1) {
      ops.push_back({Op::Pair, ca[ua.begin], cb[ub.begin]});
    } else {
      std::vector<uint64_t> ka, kb;
      for (uint32_t k = ua.begin; k < ua.end; ++k) ka.push_back(LabelKey(a_, ca[k]));
      for (uint32_t k = ub.begin; k < ub.end; ++k) kb.push_back(LabelKey(b_, cb[k]));
      std::vector<Op> local;
      std::vector<uint64_t> hashA(ka.size(), 1), hashB(kb.size(), 2);  // no whole-subtree anchors inside a unit
      AlignGap(hashA, ka, 0, ka.size(), hashB, kb, 0, kb.size(), local);
      for (const Op& op : local)
        ops.push_back({op.type, op.type == Op::Add ? 0 : ca[ua.begin + op.a], op.type == Op::Remove ? 0 : cb[ub.begin + op.b]});
    }
    if (!moved) return;
    bool head = true;
    for (size_t k = first; k < ops.size(); ++k) {
      if (ops[k].type != Op::Pair) continue;
      ops[k].type = head ? Op::Moved : Op::Inside;
      head = false;
    }
  }

  // Pairs units [a0, a1) with [b0, b1): whole subtrees that agree first (the
  // same hash; the ends of the lists before the middle), then in each gap
  // between them units of the same label.
  void AlignGap(const std::vector<uint64_t>& ha, const std::vector<uint64_t>& la, size_t a0, size_t a1,
                const std::vector<uint64_t>& hb, const std::vector<uint64_t>& lb, size_t b0, size_t b1,
                std::vector<Op>& ops) {
    if (a0 == a1 && b0 == b1) return;
    const size_t n = a1 - a0, m = b1 - b0;
    size_t head = 0, tail = 0;
    while (head < n && head < m && ha[a0 + head] == hb[b0 + head]) ++head;
    while (tail < n - head && tail < m - head && ha[a1 - 1 - tail] == hb[b1 - 1 - tail]) ++tail;
    std::vector<std::pair<uint32_t, uint32_t>> anchors;
    for (size_t i = 0; i < head; ++i) anchors.emplace_back(a0 + i, b0 + i);
    std::vector<std::pair<uint32_t, uint32_t>> middle;
    if (CommonSubsequence(ha.data() + a0 + head, n - head - tail, hb.data() + b0 + head, m - head - tail, kMaxEdits,
                          middle))
      for (const auto& p : middle) anchors.emplace_back(a0 + head + p.first, b0 + head + p.second);
    for (size_t i = tail; i > 0; --i) anchors.emplace_back(a1 - i, b1 - i);

    size_t ia = a0, ib = b0;
    for (size_t i = 0; i <= anchors.size(); ++i) {
      const size_t ea = i < anchors.size() ? anchors[i].first : a1;
      const size_t eb = i < anchors.size() ? anchors[i].second : b1;
      ByLabel(la, ia, ea, lb, ib, eb, ops);
      if (i == anchors.size()) break;
      ops.push_back({Op::Pair, static_cast<uint32_t>(ea), static_cast<uint32_t>(eb)});
      ia = ea + 1, ib = eb + 1;
    }
  }

  static void ByLabel(const std::vector<uint64_t>& la, size_t a0, size_t a1, const std::vector<uint64_t>& lb,
                      size_t b0, size_t b1, std::vector<Op>& ops) {
    if (a0 == a1 && b0 == b1) return;
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    if (!CommonSubsequence(la.data() + a0, a1 - a0, lb.data() + b0, b1 - b0, kMaxEdits, pairs)) {
      pairs.clear();
      for (uint32_t i = 0; a0 + i < a1 && b0 + i < b1; ++i)
        if (la[a0 + i] == lb[b0 + i]) pairs.emplace_back(i, i);
    }
    size_t ia = a0, ib = b0;
    for (size_t i = 0; i <= pairs.size(); ++i) {
      const size_t ea = i < pairs.size() ? a0 + pairs[i].first : a1;
      const size_t eb = i < pairs.size() ? b0 + pairs[i].second : b1;
      for (; ia < ea; ++ia) ops.push_back({Op::Remove, static_cast<uint32_t>(ia), 0});
      for (; ib < eb; ++ib) ops.push_back({Op::Add, 0, static_cast<uint32_t>(ib)});
      if (i == pairs.size()) break;
      ops.push_back({Op::Pair, static_cast<uint32_t>(ea), static_cast<uint32_t>(eb)});
      ++ia, ++ib;
    }
  }

  const DiffTree& a_;
  const DiffTree& b_;
  std::vector<DiffChange>& out_;
  DiffCounts& counts_;
  std::unordered_map<uint64_t, ByteDifference> differences_;
  int64_t delta_ = 0;
  int quiet_ = 0;  // in a list where an item changed place: its offsets say nothing of the others'
  // The hunk open: the parents of its list, the unchanged items since its
  // last change, and the second of them, held; the last context line.
  bool open_ = false;
  uint32_t openA_ = 0, openB_ = 0;
  int trailing_ = 0;
  uint32_t heldA_ = 0, heldB_ = 0;
  uint32_t contextA_ = 0, contextB_ = 0;
};

}  // namespace

std::vector<DiffChange> CompareTrees(const DiffTree& a, const DiffTree& b, DiffCounts& counts) {
  std::vector<DiffChange> out;
  counts = DiffCounts();
  Comparer(a, b, out, counts).Walk(0, 0);
  return out;
}

}  // namespace host
}  // namespace zud
