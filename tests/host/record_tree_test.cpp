/*
 * Checks how Tree nests a flat run of label, level end and value records, and how OpenNodes
 * reports the same nesting during a single walk. Stream builds the bytes, TreeDump and the two
 * Shape functions turn results into text, and the tests compare that text with literals or with
 * the tree made from Decode's items. The last test takes its data from Analyze, run on the sample
 * document and on corpus files where there are some.
 */
#include "record_reader/record_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/record_kinds.h"
#include "tests/support/byte_builder.h"
#include "tests/support/harness.h"
#include "tests/support/reference_json.h"
#include "tests/support/sample_document.h"

namespace zud {
namespace {

using decode::Item;
using decode::Tree;
using testing::ByteBuilder;

// Analyzed data written record by record: a label at a level (0 the root,
// 14 a field), a level end, an offset and size.
struct Stream {
  ByteBuilder b;
  Stream& Label(int level, const std::string& text) {
    b.u8(static_cast<uint32_t>(text.size())).u8(kLabelRecord | level).str(text);
    return *this;
  }
  Stream& Root() { return Label(0, "a.psd"); }
  Stream& Node(int level, const std::string& text) { return Label(level, text); }
  Stream& Field(const std::string& text) { return Label(14, text); }
  Stream& End(int level) {
    b.u8(0).u8(kLevelEndRecord | level);
    return *this;
  }
  Stream& At(uint32_t offset, uint32_t size) {
    // Both numbers go low byte first into four-byte payloads, so an offset of 4 is written as 4,
    // 0, 0, 0 and the pair adds 12 bytes to the stream.
    b.u8(4).u8(kOffsetRecord).u8(offset).u8(offset >> 8).u8(offset >> 16).u8(offset >> 24);
    b.u8(4).u8(kSizeRecord).u8(size).u8(size >> 8).u8(size >> 16).u8(size >> 24);
    return *this;
  }
  Stream& Raw(std::initializer_list<uint8_t> bytes) {
    for (uint8_t c : bytes) b.u8(c);
    return *this;
  }
  // Gives a new string on each call. A Tree read from the temporary would be left with views into
  // freed memory, so callers name the result first.
  std::string Data() const { return std::string(b.bytes().begin(), b.bytes().end()); }
};

// One line an item: its index, the decoder's line, parent, end and the
// level end that closed it.
std::string TreeDump(const Tree& t) {
  std::string out;
  for (uint32_t i = 0; i < t.size(); ++i) {
    const decode::ItemView v = t.View(i);
    Item item;
    item.kind = v.kind;
    item.level = v.level;
    item.label = std::string(v.label);
    item.hasOffset = v.hasOffset;
    item.offset = v.offset;
    item.hasSize = v.hasSize;
    item.size = v.size;
    out += std::to_string(i) + " " + decode::DumpLine(item);
    if (t[i].parent != Tree::kNone) out += " ^" + std::to_string(t[i].parent);
    out += " ->" + std::to_string(t[i].end);
    if (t[i].closedBy >= 0) out += " /E" + std::to_string(t[i].closedBy);
    out += "\n";
  }
  return out;
}

struct TreeCase {
  const char* what;
  Stream stream;
  const char* kept;     // the dump with lone level ends kept
  const char* dropped;  // and with them left out; nullptr: the same
};

TEST(RecordTree, ItemsNestByTheLevelOfNodesAndLevelEnds) {
  // A node ends at the first later node or level end of its level or a shallower one. Where the
  // outermost keeps it, End(2) finds levels 0 to 3 open, closes C and B, marks only B with /E2 and
  // leaves A to take F as item 4. In the case that closes nothing, End(3) finds only levels 0 and
  // 2 open and becomes item 2 under A, and End(1) finds the root alone and becomes item 4;
  // dropping both moves F from index 3 to 2.
  const TreeCase cases[] = {
      {"a field in the root", Stream().Root().Field("F").At(0, 2), "0 R \"a.psd\" ->2\n1 F \"F\" @0 +2 ^0 ->2\n",
       nullptr},
      {"a node at the same level closes its sibling", Stream().Root().Node(1, "A").Field("F").Node(1, "B").Field("G"),
       "0 R \"a.psd\" ->5\n1 N1 \"A\" ^0 ->3\n2 F \"F\" ^1 ->3\n3 N1 \"B\" ^0 ->5\n4 F \"G\" ^3 ->5\n", nullptr},
      {"a shallower node closes the deeper ones", Stream().Root().Node(2, "A").Node(5, "B").Node(1, "C"),
       "0 R \"a.psd\" ->4\n1 N2 \"A\" ^0 ->3\n2 N5 \"B\" ^1 ->3\n3 N1 \"C\" ^0 ->4\n", nullptr},
      {"a level end closes every node at its level or deeper, the outermost keeps it",
       Stream().Root().Node(1, "A").Node(2, "B").Node(3, "C").End(2).Field("F"),
       "0 R \"a.psd\" ->5\n1 N1 \"A\" ^0 ->5\n2 N2 \"B\" ^1 ->4 /E2\n3 N3 \"C\" ^2 ->4\n4 F \"F\" ^1 ->5\n",
       nullptr},
      {"a level end between levels closes the deeper node only",
       Stream().Root().Node(1, "A").Node(3, "B").End(2).Field("F").End(1),
       "0 R \"a.psd\" ->4\n1 N1 \"A\" ^0 ->4 /E1\n2 N3 \"B\" ^1 ->3 /E2\n3 F \"F\" ^1 ->4\n", nullptr},
      {"a level end that closes nothing is an item of its node",
       Stream().Root().Node(2, "A").End(3).Field("F").End(2).End(1),
       "0 R \"a.psd\" ->5\n1 N2 \"A\" ^0 ->4 /E2\n2 E3 ^1 ->3\n3 F \"F\" ^1 ->4\n4 E1 ^0 ->5\n",
       "0 R \"a.psd\" ->3\n1 N2 \"A\" ^0 ->3 /E2\n2 F \"F\" ^1 ->3\n"},
      {"nodes left open are closed at the end", Stream().Root().Node(1, "A").Node(2, "B"),
       "0 R \"a.psd\" ->3\n1 N1 \"A\" ^0 ->3\n2 N2 \"B\" ^1 ->3\n", nullptr},
  };
  for (const TreeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string data = c.stream.Data();  // the tree points into it
    Tree t;
    std::string error;
    ASSERT_TRUE(t.Read(data, error)) << error;
    EXPECT_EQ(TreeDump(t), c.kept);
    // The same Tree is read into again, so this also shows that Read starts over and does not add
    // to the earlier items.
    ASSERT_TRUE(t.Read(data, error, Tree::LoneEnds::Dropped)) << error;
    EXPECT_EQ(TreeDump(t), c.dropped ? c.dropped : c.kept);
  }
}

TEST(RecordTree, ChildrenAreFoundBySkippingSubtrees) {
  const Stream s = Stream().Root().Node(1, "A").Node(2, "B").Field("F").At(4, 2).End(2).Field("G").Node(1, "C").End(4);
  const std::string data = s.Data();
  Tree t;
  std::string error;
  ASSERT_TRUE(t.Read(data, error)) << error;
  auto children = [&t](uint32_t i) {
    std::string out;
    // The first child directly follows its parent, and a child's end is the index of its next
    // sibling. For the root, c goes from 1 to t[1].end, which is 5, then to t[5].end, which is 7,
    // where the root ends too.
    for (uint32_t c = i + 1; c < t[i].end; c = t[c].end) out += (out.empty() ? "" : " ") + std::to_string(c);
    return out;
  };
  EXPECT_EQ(children(0), "1 5");
  EXPECT_EQ(children(1), "2 4");
  EXPECT_EQ(children(2), "3");
  EXPECT_EQ(children(5), "6");  // the lone level end
  EXPECT_EQ(t.Label(2), "B");
  EXPECT_EQ(t.Label(5), "C");
  // F's label and the level end after it are outside this range: two records of a length byte, a
  // kind byte and four payload bytes make 12.
  EXPECT_EQ(t.RecordsEnd(3) - t.Records(3), 12);  // its offset and size
  EXPECT_EQ(t[3].offset, 4u);
  EXPECT_EQ(t[3].size, 2u);
  // The item before a field in the walk is at hand only when no level end came between.
  EXPECT_TRUE(t.FollowsBefore(3));
  // G comes after End(2), which closed B and left no item, so item 3 is not what directly precedes
  // G in the data.
  EXPECT_FALSE(t.FollowsBefore(4));
}

TEST(RecordTree, MalformedDataKeepsTheItemsBeforeTheFault) {
  Tree t;
  std::string error;
  // The root takes 7 bytes, A and F 3 each, so the bad record starts at byte 13. It announces 5
  // payload bytes and has 1.
  const std::string cut = Stream().Root().Node(1, "A").Field("F").Raw({0x05, kLabelRecord | 14, 'a'}).Data();
  EXPECT_FALSE(t.Read(cut, error));
  EXPECT_EQ(error, "malformed analyzed data at byte 13: a record is cut short in its payload");
  // Nodes still open at the fault get an end as well, here 3, so the partial tree can be stepped
  // through like a whole one.
  EXPECT_EQ(TreeDump(t), "0 R \"a.psd\" ->3\n1 N1 \"A\" ^0 ->3\n2 F \"F\" ^1 ->3\n");

  // The walk itself accepts a level end as the first record, so this refusal is the tree's own and
  // names no byte.
  const std::string rootless = Stream().End(1).Node(1, "A").Data();
  EXPECT_FALSE(t.Read(rootless, error));
  EXPECT_EQ(error, "the data does not start with the file's name");
  EXPECT_FALSE(t.Read("", error));
  EXPECT_EQ(error, "malformed analyzed data at byte 0: no file name record");
  EXPECT_EQ(t.size(), 0u);
}

// What a one-pass view sees: each item, what it closes, and which of the
// closed nodes keeps a level end.
TEST(RecordTree, OpenNodesTellAOnePassViewWhatEachItemCloses) {
  struct Case {
    const char* what;
    Stream stream;
    // [A opens a node, A] closes it, A]E1 closes it and gives it the level end, and a bare E4
    // closed nothing.
    const char* trace;
  };
  const Case cases[] = {
      {"siblings and a level end", Stream().Root().Node(1, "A").Node(2, "B").Node(2, "C").End(1),
       "R [A [B B] [C C] A]E1 R]"},
      {"a level end that closes nothing", Stream().Root().Node(3, "A").End(4).End(3), "R [A E4 A]E3 R]"},
      {"a level end in the root alone", Stream().Root().Field("F").End(1), "R F E1 R]"},
      {"left open at the end", Stream().Root().Node(1, "A").Node(13, "B"), "R [A [B B] A] R]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    decode::OpenNodes<std::string> open;
    std::string trace;
    const std::string data = c.stream.Data();
    decode::Walker walker(data);
    decode::ItemView item;
    auto put = [&trace](const std::string& s) { trace += (trace.empty() ? "" : " ") + s; };
    while (walker.Next(item)) {
      const std::string label(item.label);
      switch (item.kind) {
        case Item::Root: open.Open(0) = "R"; put("R"); break;
        case Item::Node:
          // The callbacks for closed nodes run inside Open, before the new node is printed, which
          // puts B] ahead of [C for two siblings.
          open.Open(item.level, [&](std::string& s) { put(s + "]"); }) = label;
          put("[" + label);
          break;
        case Item::Field: put(label); break;
        case Item::LevelEnd: {
          const std::string level = std::to_string(item.level);
          // End calls back from the innermost node outwards and returns false when it closed none.
          // In the first case End(1) gives C] and then A]E1, since A is the outermost one closed.
          if (!open.End(item.level, [&](std::string& s, bool outermost) { put(s + "]" + (outermost ? "E" + level : "")); }))
            put("E" + level);
          break;
        }
      }
    }
    open.CloseAll([&](std::string& s) { put(s + "]"); });
    EXPECT_EQ(trace, c.trace);
    EXPECT_TRUE(open.Empty());
  }
}

// The shape of the reference document's tree (which nests the items on its
// own) and of a Tree: kind, label, the closing level end and the children.
std::string Shape(const nlohmann::ordered_json& j) {
  std::string out = j["kind"].get<std::string>() + (j.contains("label") ? " " + j["label"].get<std::string>() : "");
  if (j.contains("end")) out += " /E" + std::to_string(j["end"].get<int>());
  if (j["kind"] == "end") out += std::to_string(j["level"].get<int>());
  // A node without this key gets no braces, but the Tree version writes them even for a childless
  // node, so the two agree only if the JSON carries an empty list there.
  if (!j.contains("children")) return out;
  out += " {";
  for (const auto& c : j["children"]) out += Shape(c) + ";";
  return out + "}";
}

std::string Shape(const Tree& t, uint32_t i) {
  // Indexed by the item's kind, so the order must follow that enum.
  static const char* const kKinds[] = {"root", "node", "field", "end"};
  bool exact = true;
  std::string out = kKinds[t[i].kind];
  if (t[i].kind != Item::LevelEnd) out += " " + host::Utf8Text(std::string(t.Label(i)), &exact);
  if (t[i].closedBy >= 0) out += " /E" + std::to_string(t[i].closedBy);
  if (t[i].kind == Item::LevelEnd) out += std::to_string(t[i].level);
  if (t[i].kind == Item::Field || t[i].kind == Item::LevelEnd) return out;
  out += " {";
  for (uint32_t c : t.ChildrenOf(i)) out += Shape(t, c) + ";";
  return out + "}";
}

// Real data: the tree is the document's tree, item for item, and every
// item's view is the one the walk gave.
TEST(RecordTree, RealDataNestsAsTheDocumentSays) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
      {"sample.psd", testing::SampleLayeredDocument().bytes()},
  };
  for (const std::string& path : testing::CorpusFiles())
    files.emplace_back(path.substr(path.find_last_of('/') + 1), testing::ReadFile(path));
  int checked = 0;
  for (const auto& file : files) {
    const testing::RunResult r = testing::Analyze(file.first, file.second, false);
    if (r.size == 0) continue;
    const std::string data(r.data.begin(), r.data.end());
    std::vector<Item> items;
    std::string error;
    ASSERT_TRUE(decode::Decode(r.data.data(), r.data.size(), items, error)) << file.first;
    Tree t;
    ASSERT_TRUE(t.Read(data, error)) << file.first << ": " << error;
    ASSERT_EQ(Shape(t, 0), Shape(testing::TreeJson(items))) << file.first;
    // i counts the tree's items and k the walk's. When t[i] is a lone level end, k may still stand
    // on a closing one before it. The comparisons hold all the same, since level ends have no
    // label, offset or values to differ in, and k catches up at the next item of another kind.
    for (uint32_t i = 0, k = 0; i < t.size(); ++i, ++k) {
      while (items[k].kind == Item::LevelEnd && t[i].kind != Item::LevelEnd) ++k;  // closing level ends are no items
      const decode::ItemView v = t.View(i);
      ASSERT_EQ(v.label, items[k].label) << file.first << " item " << i;
      ASSERT_EQ(v.offset, items[k].offset) << file.first << " item " << i;
      ASSERT_EQ(v.partCount, items[k].parts.size()) << file.first << " item " << i;
    }
    ++checked;
  }
  // The sample always; of the corpus, where there is one, its documents and side files.
  EXPECT_GE(checked, files.size() > 1 ? 20 : 1);
}

}  // namespace
}  // namespace zud
