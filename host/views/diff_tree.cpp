#include "host/views/diff_tree.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace zud {
namespace host {
namespace {

using decode::Item;

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15u + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDu;
}

uint64_t HashBytes(std::string_view bytes) { return std::hash<std::string_view>()(bytes); }

// A label with the numbers in its brackets left out: "Color[3]" in one file
// and "Color[4]" in the other are one item at another place in its list.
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

uint64_t LabelHash(std::string_view label) {
  std::string buffer;
  return HashBytes(Unnumbered(label, buffer));
}

bool SameLabel(std::string_view a, std::string_view b) {
  if (a == b) return true;
  std::string ba, bb;
  return Unnumbered(a, ba) == Unnumbered(b, bb);
}

// Whether a record after a label is a value, text or note (not the offset or size).
bool IsPart(const uint8_t* r) { return decode::detail::kPartOfKind.of[r[1] >> 4] >= 0; }

const uint8_t* NextPart(const uint8_t* r, const uint8_t* end) {
  while (r < end && !IsPart(r)) r += 2u + r[0];
  return r;
}

// Kind, label and the value, text and note records, each with its kind and length.
uint64_t OwnHash(const DiffTree& t, uint32_t i) {
  const DiffTree::Entry& e = t[i];
  uint64_t h = Mix(0x5A5A, static_cast<uint64_t>(e.kind));
  if (i != 0) h = Mix(h, LabelHash(t.Label(i)));
  const uint8_t* end = t.RecordsEnd(i);
  for (const uint8_t* r = NextPart(t.Records(i), end); r < end; r = NextPart(r + 2u + r[0], end))
    h = Mix(h, HashBytes(std::string_view(reinterpret_cast<const char*>(r), 2u + r[0])));
  if (e.kind == Item::Field && e.hasSize) h = Mix(h, e.size + (uint64_t{1} << 40));
  return h;
}

uint64_t LabelKey(const DiffTree& t, uint32_t i) { return Mix(LabelHash(t.Label(i)), static_cast<uint64_t>(t[i].kind)); }

}  // namespace

bool DiffTree::Read(std::string_view data, std::string& error) {
  entries_.clear();
  data_ = reinterpret_cast<const uint8_t*>(data.data());
  struct Open {
    uint32_t index;
    int level;
  };
  std::vector<Open> open;
  auto closeFrom = [&](int level) {
    while (open.size() > 1 && open.back().level >= level) {
      entries_[open.back().index].end = size();
      open.pop_back();
    }
  };
  // One quick pass first: it counts the items (the array is taken once)
  // and turns malformed data away before anything is built.
  size_t items = 0;
  if (!decode::Check(data, error, &items)) return false;
  entries_.reserve(items + 1);
  decode::Walker walker(data);
  decode::ItemView item;
  while (walker.Next(item)) {
    if (item.kind == Item::LevelEnd) {
      closeFrom(item.level);
      continue;
    }
    Entry e;
    e.label = static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(item.label.data()) - data_);
    e.labelLength = static_cast<uint8_t>(item.label.size());
    e.recordsEnd = static_cast<uint32_t>(item.recordsEnd - data_);
    e.offset = item.offset;
    e.size = item.size;
    e.kind = item.kind;
    e.hasOffset = item.hasOffset;
    e.hasSize = item.hasSize;
    const uint32_t index = size();
    if (item.kind == Item::Node) {
      closeFrom(item.level);
      e.parent = open.back().index;
      open.push_back({index, item.level});
    } else if (item.kind == Item::Field) {
      e.parent = open.back().index;
      e.end = index + 1;
    } else {  // the root, the first item of well-formed data and the only one
      open.push_back({index, -1});
    }
    entries_.push_back(e);
  }
  if (walker.Failed()) {
    error = walker.Error();
    return false;
  }
  for (const Open& o : open) entries_[o.index].end = size();
  // Bottom up: an item's hash takes its children's in order.
  for (uint32_t i = size(); i-- > 0;) {
    Entry& e = entries_[i];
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

bool DiffTree::SameItem(const DiffTree& ta, uint32_t ia, const DiffTree& tb, uint32_t ib) {
  const Entry& a = ta[ia];
  const Entry& b = tb[ib];
  if (a.kind != b.kind || (a.kind != Item::Root && !SameLabel(ta.Label(ia), tb.Label(ib)))) return false;
  if (a.kind == Item::Field && (a.hasSize != b.hasSize || a.size != b.size)) return false;
  const uint8_t* const endA = ta.RecordsEnd(ia);
  const uint8_t* const endB = tb.RecordsEnd(ib);
  const uint8_t* ra = NextPart(ta.Records(ia), endA);
  const uint8_t* rb = NextPart(tb.Records(ib), endB);
  while (ra < endA && rb < endB) {
    if (ra[0] != rb[0] || std::memcmp(ra, rb, 2u + ra[0]) != 0) return false;
    ra = NextPart(ra + 2u + ra[0], endA);
    rb = NextPart(rb + 2u + rb[0], endB);
  }
  return ra >= endA && rb >= endB;
}

std::string DiffTree::IndexedLabel(uint32_t i) const {
  std::string label(Label(i));
  if (i == 0) return label;
  const Entry& parent = entries_[entries_[i].parent];
  size_t index = 0, count = 0;
  for (uint32_t c = entries_[i].parent + 1; c < parent.end; c = entries_[c].end) {
    if (Label(c) != Label(i)) continue;
    ++count;
    if (c <= i) index = count;
  }
  return count > 1 ? label + " [" + std::to_string(index) + "]" : label;
}

std::vector<std::string> DiffTree::Path(uint32_t i) const {
  std::vector<std::string> path;
  for (; i != 0; i = entries_[i].parent) path.push_back(IndexedLabel(i));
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

class Comparer {
 public:
  Comparer(const DiffTree& a, const DiffTree& b, std::vector<DiffChange>& out, DiffCounts& counts)
      : a_(a), b_(b), out_(out), counts_(counts) {}

  void Walk(uint32_t a, uint32_t b) {
    CheckMove(a, b);
    if (a_[a].hash == b_[b].hash && a_.Below(a) == b_.Below(b) && SameBelow(a, b)) return;
    Children(a, b);
  }

 private:
  struct Op {
    enum Type : uint8_t { Pair, Remove, Add } type;
    uint32_t a, b;
  };

  void CheckMove(uint32_t a, uint32_t b) {
    if (!a_[a].hasOffset || !b_[b].hasOffset) return;
    const int64_t delta = static_cast<int64_t>(b_[b].offset - a_[a].offset);
    if (delta == delta_) return;
    delta_ = delta;
    ++counts_.moves;
    out_.push_back({DiffChange::Moved, a, b, delta});
  }

  // Subtrees whose hashes agree, item by item; the offsets that move in
  // them are noted on the way. False (nothing noted) when they differ after all.
  bool SameBelow(uint32_t a, uint32_t b) {
    const size_t mark = out_.size();
    const int64_t delta = delta_;
    const size_t moves = counts_.moves;
    for (uint32_t k = 1, n = a_.Below(a); k <= n; ++k) {
      const DiffTree::Entry& ea = a_[a + k];
      const DiffTree::Entry& eb = b_[b + k];
      if (ea.parent - a != eb.parent - b || ea.end - a != eb.end - b || !DiffTree::SameItem(a_, a + k, b_, b + k)) {
        out_.resize(mark);
        delta_ = delta;
        counts_.moves = moves;
        return false;
      }
      CheckMove(a + k, b + k);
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
    for (const Op& op : ops) {
      if (op.type == Op::Pair) {
        const bool same = DiffTree::SameItem(a_, op.a, b_, op.b);
        if (!same) {
          Open(pa, pb, havePair, lastA, lastB);
          out_.push_back({DiffChange::Changed, op.a, op.b, 0});
          ++counts_.changed;
        } else if (HunkHere(pa, pb)) {
          // One item of context after a change; changes two items apart
          // stay in one hunk, so the second is held until one comes.
          if (trailing_ == 0) out_.push_back({DiffChange::Context, op.a, op.b, 0});
          else if (trailing_ == 1) heldA_ = op.a, heldB_ = op.b;
          else open_ = false;
          ++trailing_;
        }
        havePair = true, lastA = op.a, lastB = op.b;
        Walk(op.a, op.b);
      } else {
        Open(pa, pb, havePair, lastA, lastB);
        if (op.type == Op::Remove) {
          out_.push_back({DiffChange::Removed, op.a, 0, 0});
          ++counts_.removed;
        } else {
          out_.push_back({DiffChange::Added, 0, op.b, 0});
          ++counts_.added;
        }
      }
    }
  }

  // Starts a hunk for the list of siblings under pa, pb unless one is open.
  void Open(uint32_t pa, uint32_t pb, bool havePair, uint32_t lastA, uint32_t lastB) {
    if (HunkHere(pa, pb)) {
      if (trailing_ == 2) out_.push_back({DiffChange::Context, heldA_, heldB_, 0});
      trailing_ = 0;
      return;
    }
    out_.push_back({DiffChange::Hunk, pa, pb, 0});
    if (havePair) out_.push_back({DiffChange::Context, lastA, lastB, 0});
    open_ = true, openA_ = pa, openB_ = pb, trailing_ = 0;
  }

  bool HunkHere(uint32_t pa, uint32_t pb) const { return open_ && openA_ == pa && openB_ == pb; }

  // Pairs the children: whole subtrees that agree first, then in each gap
  // between them items of the same kind and label.
  void Align(const std::vector<uint32_t>& ca, const std::vector<uint32_t>& cb, std::vector<Op>& ops) {
    std::vector<uint64_t> ka(ca.size()), kb(cb.size());
    for (size_t i = 0; i < ca.size(); ++i) ka[i] = a_[ca[i]].hash;
    for (size_t i = 0; i < cb.size(); ++i) kb[i] = b_[cb[i]].hash;
    std::vector<std::pair<uint32_t, uint32_t>> anchors;
    size_t head = 0, tail = 0;
    while (head < ka.size() && head < kb.size() && ka[head] == kb[head]) ++head;
    while (tail < ka.size() - head && tail < kb.size() - head && ka[ka.size() - 1 - tail] == kb[kb.size() - 1 - tail])
      ++tail;
    for (size_t i = 0; i < head; ++i) anchors.emplace_back(i, i);
    std::vector<std::pair<uint32_t, uint32_t>> middle;
    if (CommonSubsequence(ka.data() + head, ka.size() - head - tail, kb.data() + head, kb.size() - head - tail,
                          kMaxEdits, middle))
      for (const auto& p : middle) anchors.emplace_back(p.first + head, p.second + head);
    for (size_t i = tail; i > 0; --i) anchors.emplace_back(ka.size() - i, kb.size() - i);

    size_t ia = 0, ib = 0;
    for (size_t i = 0; i <= anchors.size(); ++i) {
      const size_t ea = i < anchors.size() ? anchors[i].first : ca.size();
      const size_t eb = i < anchors.size() ? anchors[i].second : cb.size();
      Gap(ca, ia, ea, cb, ib, eb, ops);
      if (i == anchors.size()) break;
      ops.push_back({Op::Pair, ca[ea], cb[eb]});
      ia = ea + 1, ib = eb + 1;
    }
  }

  void Gap(const std::vector<uint32_t>& ca, size_t a0, size_t a1, const std::vector<uint32_t>& cb, size_t b0,
           size_t b1, std::vector<Op>& ops) {
    if (a0 == a1 && b0 == b1) return;
    std::vector<uint64_t> ka, kb;
    for (size_t i = a0; i < a1; ++i) ka.push_back(LabelKey(a_, ca[i]));
    for (size_t i = b0; i < b1; ++i) kb.push_back(LabelKey(b_, cb[i]));
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    if (!CommonSubsequence(ka.data(), ka.size(), kb.data(), kb.size(), kMaxEdits, pairs)) {
      pairs.clear();
      for (uint32_t i = 0; i < ka.size() && i < kb.size(); ++i)
        if (ka[i] == kb[i]) pairs.emplace_back(i, i);
    }
    size_t ia = a0, ib = b0;
    for (size_t i = 0; i <= pairs.size(); ++i) {
      const size_t ea = i < pairs.size() ? a0 + pairs[i].first : a1;
      const size_t eb = i < pairs.size() ? b0 + pairs[i].second : b1;
      for (; ia < ea; ++ia) ops.push_back({Op::Remove, ca[ia], 0});
      for (; ib < eb; ++ib) ops.push_back({Op::Add, 0, cb[ib]});
      if (i == pairs.size()) break;
      ops.push_back({Op::Pair, ca[ea], cb[eb]});
      ++ia, ++ib;
    }
  }

  const DiffTree& a_;
  const DiffTree& b_;
  std::vector<DiffChange>& out_;
  DiffCounts& counts_;
  int64_t delta_ = 0;
  // The hunk open: the parents of its list, the unchanged items since its
  // last change, and the second of them, held.
  bool open_ = false;
  uint32_t openA_ = 0, openB_ = 0;
  int trailing_ = 0;
  uint32_t heldA_ = 0, heldB_ = 0;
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
