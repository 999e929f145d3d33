// zudhost --diff: two files compared by structure. Small documents and side
// files built here go through zudhost and the plug-in as a user runs them;
// the exit status and fragments of what it prints are checked.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/views/diff_tree.h"
#include "host/views/file_bytes_compare.h"
#include "tests/support/harness.h"
#include "tests/support/sample_document.h"
#include "tests/support/sample_side_files.h"

namespace zud {
namespace {

using testing::ByteBuilder;

struct HostRun {
  int status = -1;
  std::string out, err;
};

// zudhost with `args` (each quoted), its standard output, error and exit status.
HostRun Zudhost(const std::vector<std::string>& args) {
  const char* build = std::getenv("ZUD_BUILD_DIR");
  HostRun r;
  if (!build) {
    ADD_FAILURE() << "ZUD_BUILD_DIR is not set";
    return r;
  }
  const std::string errPath = testing::TempPath("zudhost.err");
  std::string command = "'" + std::string(build) + "/zudhost'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " 2>'" + errPath + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errPath);
  std::stringstream text;
  text << err.rdbuf();
  r.err = text.str();
  return r;
}

// A layer of a test document; `id` 0 for none (no "lyid" block).
struct TestLayer {
  TestLayer(std::string n, uint32_t i, uint8_t o = 255, std::u16string u = {})
      : name(std::move(n)), id(i), opacity(o), unicodeName(std::move(u)) {}
  std::string name;
  uint32_t id;
  uint8_t opacity;
  std::u16string unicodeName;  // a "luni" block when not empty
  int pixel = -1;              // the first byte of its first channel, when not -1
};

// A small document whose layers are as given, with the image resources
// `resources` (blocks one after the other).
ByteBuilder Document(const std::vector<TestLayer>& layers, const ByteBuilder& resources) {
  const testing::SampleOptions o;
  const uint32_t pixels = o.columns * o.rows;
  ByteBuilder b = testing::PsdHeader(3, o.rows, o.columns, 8, 3);
  b.u32(0);
  const size_t resourcesLength = b.mark32();
  b.append(resources).patch32(resourcesLength);
  const size_t section = b.mark32();
  const size_t info = b.mark32();
  b.i16(static_cast<int32_t>(layers.size()));
  for (size_t i = 0; i < layers.size(); ++i) {
    testing::LayerRecordBytes layer;
    layer.bottom = static_cast<int32_t>(o.rows);
    layer.right = static_cast<int32_t>(o.columns);
    layer.channels = {{-1, 2 + pixels}, {0, 2 + pixels}, {1, 2 + pixels}, {2, 2 + pixels}};
    layer.name = layers[i].name;
    layer.opacity = layers[i].opacity;
    if (!layers[i].unicodeName.empty())
      layer.tail.append(testing::TaggedBlock("luni", ByteBuilder().unicode(layers[i].unicodeName)));
    if (layers[i].id) layer.tail.append(testing::TaggedBlock("lyid", ByteBuilder().u32(layers[i].id)));
    b.append(layer.build());
  }
  // A layer's channels are filled after its ID, so that they go with it.
  for (size_t i = 0; i < layers.size(); ++i) {
    for (uint8_t c = 0; c < 4; ++c) {
      b.u16(testing::kSampleRaw);
      const uint8_t fill = static_cast<uint8_t>(0x40 * c + layers[i].id);
      if (c == 0 && layers[i].pixel >= 0) b.u8(static_cast<uint32_t>(layers[i].pixel)).fill(pixels - 1, fill);
      else b.fill(pixels, fill);
    }
  }
  if (b.size() % 2) b.u8(0);
  b.patch32(info);
  b.u32(0);
  b.patch32(section);
  return b.append(testing::SampleImageData(o));
}

// Resolution, global angle and layer state blocks, without the one at `skip` (-1: all three).
ByteBuilder Resources(int skip = -1) {
  ByteBuilder resolution;
  resolution.u32(72u << 16).u16(1).u16(1).u32(72u << 16).u16(1).u16(1);
  const ByteBuilder blocks[] = {testing::ResourceBlock(1005, resolution),
                                testing::ResourceBlock(1037, ByteBuilder().u32(30)),
                                testing::ResourceBlock(1024, ByteBuilder().u16(3))};
  ByteBuilder b;
  for (int i = 0; i < 3; ++i)
    if (i != skip) b.append(blocks[i]);
  return b;
}

// Image resources by ID, in the order given: the bytes of XMP metadata
// (1060) and of an ICC profile (1039) with `changed` set in them, and small
// blocks of other kinds.
ByteBuilder ResourcesById(const std::vector<uint16_t>& ids, bool changed = false) {
  ByteBuilder b;
  for (uint16_t id : ids) {
    ByteBuilder data;
    switch (id) {
      case 1060: data.str("<x:xmpmeta><rdf:RDF><dc:title>").str(changed ? "Draft" : "Final").str("</dc:title></rdf:RDF>"); break;
      case 1039: data.u32(128).str("lcms").fill(120, 0x11).u8(changed ? 0x12 : 0x11).fill(7, 0x11); break;
      case 1005: data.u32(72u << 16).u16(1).u16(1).u32(72u << 16).u16(1).u16(1); break;
      case 1024: data.u16(3); break;
      default: data.u32(id); break;  // 1037 global angle, 1049 global altitude, 1044 document IDs
    }
    b.append(testing::ResourceBlock(id, data));
  }
  return b;
}

const std::vector<TestLayer> kLayers = {{"Back", 2}, {"Middle", 3}, {"Front", 4}};
const std::vector<TestLayer> kTwoLayers = {{"Back", 2}, {"Front", 4}};

// Swatches: a version 1 section of `colors` colors and a version 2 section of
// the sample colors with their names.
ByteBuilder Swatches(int colors) {
  ByteBuilder b;
  b.u16(1).u16(static_cast<uint32_t>(colors));
  for (int i = 0; i < colors; ++i) b.append(testing::SwatchColor(0, {i * 1000, 0, 0, 0}));
  b.u16(2).u16(3);
  for (const auto& s : testing::SampleSwatchList()) b.append(testing::SwatchColor(s.space, s.components)).unicode(s.name);
  return b;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(HostDiff, CasesByExitStatusAndWhatIsShown) {
  const std::string missing = testing::TempPath("missing.psd");
  struct Case {
    const char* what;
    std::string nameA;
    ByteBuilder a;
    std::string nameB;
    ByteBuilder b;
    int status;
    std::vector<std::string> out;  // fragments of standard output, each to be found
    std::vector<std::string> err;  // fragments of standard error
    std::vector<std::string> not_out;
    int moveLines;  // how many '~' lines a listing has; -1: not a listing
  } cases[] = {
      {"the same file", "same_a.psd", Document(kLayers, Resources()), "same_b.psd", Document(kLayers, Resources()), 0,
       {}, {}, {"---", "@@"}, -1},
      {"one value changed (in place: no offset moves)",
       "value_a.psd", Document(kLayers, Resources()), "value_b.psd",
       Document({{"Back", 2}, {"Middle", 3, 128}, {"Front", 4}}, Resources()), 1,
       {"@@ /Layer and mask infomation section/Layer info section/Layer structure/Layer record \"Middle\" @@\n",
        "-  Opacity  @", " size 1  255\n", "+  Opacity  @", " size 1  128\n", "1 changed, 0 added, 0 removed, 0 moved\n"},
       {},
       {"Layer record \"Back\"", "Layer record \"Front\""}, 0},
      {"a layer added in the middle: the new record, its channels, the count; later items move",
       "layer_a.psd", Document(kTwoLayers, Resources()), "layer_b.psd", Document(kLayers, Resources()), 1,
       {"-  Count  @", "  2\n", "+  Count  @", "  3\n", "+  Layer record \"Middle\"  @", "+      Layer name  @",
        "\"Middle\"\n", "~  later items moved by +", " 1 added, 0 removed, 0 moved\n"},
       {},
       {"+  Layer record \"Back\"", "+  Layer record \"Front\"", "Layer records["},
       2},  // past the new record, and past its channels' data
      {"an image resource removed: the block, the section length; later items move back",
       "resource_a.psd", Document(kLayers, Resources()), "resource_b.psd", Document(kLayers, Resources(1)), 1,
       {"@@ /Image resources section @@\n", "-  Image resource 1037 (Global Angle)  @62 size 16\n",
        "-    ID  @66 size 2  1037 = Global Angle\n", "~  later items moved by -16 bytes (@78 in A is @62 in B)\n",
        "0 added, 1 removed, 0 moved\n"},
       {},
       {"Image resource block", "+  Image resource"}, 1},
      {"a swatch added at the end of a section: every later offset moves, said once",
       "a.aco", Swatches(3), "b.aco", Swatches(4), 1,
       {"-  Count  @2 size 2  3\n", "+  Count  @2 size 2  4\n", "+  Color[4]\n+    Color space  @34 size 2  0 = RGB\n", "~  later items moved by +10 bytes (@34 in A is @44 in B)\n"},
       {},
       {"Color[1]\n-", "Color[1]\n+"}, 1},
      {"two kinds", "kind.psd", Document(kLayers, Resources()), "kind.aco", Swatches(3), 1,
       {"files of different kinds: ", "kind.psd is a document, ", "kind.aco is a swatches file\n"},
       {},
       {"@@"}, -1},
      {"a file that fails", "fails_a.psd", Document(kLayers, Resources()), "fails_b.psd", ByteBuilder().str("8BPS"), 2,
       {},
       {"fails_b.psd: [ZUD_PLUGIN] "},
       {"---"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string a = testing::WriteTemp(c.nameA, c.a.bytes());
    const std::string b = testing::WriteTemp(c.nameB, c.b.bytes());
    const HostRun r = Zudhost({"--diff", a, b});
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    for (const std::string& part : c.out) EXPECT_NE(r.out.find(part), std::string::npos) << part << " in\n" << r.out;
    for (const std::string& part : c.err) EXPECT_NE(r.err.find(part), std::string::npos) << part << " in\n" << r.err;
    for (const std::string& part : c.not_out) EXPECT_EQ(r.out.find(part), std::string::npos) << part << " in\n" << r.out;
    if (c.status == 0) {
      EXPECT_EQ(r.out, "");
    }
    if (c.status != 2) {
      EXPECT_EQ(r.err, "");
    }
    if (c.moveLines >= 0) {
      EXPECT_EQ(r.out.rfind("--- " + a + "\n+++ " + b + "\n", 0), 0u) << r.out;
      EXPECT_EQ(Count(r.out, "\n~  "), static_cast<size_t>(c.moveLines)) << "lines for the moved offsets";
    }
  }
}

// The bytes of `b` with the byte `fromEnd` bytes before its end flipped.
ByteBuilder Flipped(const ByteBuilder& b, size_t fromEnd) {
  std::vector<uint8_t> bytes = b.bytes();
  bytes[bytes.size() - fromEnd] ^= 0x01;
  ByteBuilder out;
  for (uint8_t v : bytes) out.u8(v);
  return out;
}

// The lines of `text` that occur more than once, but for hunk headers (a
// list's hunk goes on after the hunks of an item in it).
std::vector<std::string> RepeatedLines(const std::string& text) {
  std::vector<std::string> lines, repeated;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("@@", 0) == 0) continue;
    if (std::find(lines.begin(), lines.end(), line) != lines.end()) repeated.push_back(line);
    lines.push_back(line);
  }
  return repeated;
}

// Pairs of built documents and side files, each with one kind of change a
// person makes, and what the listing must say of it: every change is told
// (exit 1), items pair by what identifies them, and paths name them.
TEST(HostDiff, EveryChangeIsToldAndPairedByWhatItIs) {
  const std::vector<TestLayer> emoji = {{"Back", 2}, {"?", 3, 255, u"\U0001F47D"}};
  std::vector<TestLayer> emojiChanged = emoji;
  emojiChanged[1].unicodeName = u"\U0001F47C";
  std::vector<TestLayer> pixel = kLayers;
  pixel[1].pixel = 0x99;
  auto swatches = [](const std::u16string& name) {
    ByteBuilder b;
    b.u16(2).u16(2);
    b.append(testing::SwatchColor(0, {0xFFFF, 0, 0, 0})).unicode(u"Red");
    return b.append(testing::SwatchColor(0, {0, 0xFFFF, 0, 0})).unicode(name);
  };
  // Swatches with a trailing descriptor of the items `keys`, in that order
  // (a text, a number, a text).
  auto groups = [](const std::vector<std::string>& keys) {
    ByteBuilder d;
    d.u32(1).u16(0).u32(0).str("null").u32(static_cast<uint32_t>(keys.size()));
    for (const std::string& key : keys) {
      d.u32(0).str(key);
      if (key == "Idnt") d.str("long").u32(5);
      else d.str("TEXT").unicode(key == "Nm  " ? u"Sample" : u"Red");
    }
    return testing::SampleSwatches().append(testing::SwatchTrailer(d.bytes()));
  };
  // An actions file of the current layout: actions by name, each with its
  // commands (event and name, no descriptor).
  using Commands = std::vector<std::pair<std::string, std::string>>;
  auto actions = [](const std::vector<std::pair<std::u16string, Commands>>& list) {
    ByteBuilder b;
    b.u32(16).unicode(u"Set").u8(1).u32(static_cast<uint32_t>(list.size()));
    for (const auto& action : list) {
      b.u16(0).u8(0).u8(0).u16(2).unicode(action.first).u8(1).u32(static_cast<uint32_t>(action.second.size()));
      for (const auto& command : action.second) {
        b.u8(0).u8(1).u8(0).u8(0).str("TEXT").u32(static_cast<uint32_t>(command.first.size())).str(command.first);
        b.u32(static_cast<uint32_t>(command.second.size())).str(command.second).i32(0);
      }
    }
    return b;
  };
  const Commands makeFill = {{"make", "Make"}, {"fill", "Fill"}}, fillMake = {{"fill", "Fill"}, {"make", "Make"}};
  struct Case {
    const char* what;
    std::string name;  // of both files, "a-" and "b-" before it
    ByteBuilder a, b;
    std::vector<std::string> out;      // fragments of the listing, each to be found
    std::vector<std::string> not_out;  // fragments that must not be in it
    std::string counts;                // the totals line
  } cases[] = {
      {"a byte changed inside XMP metadata", "xmp.psd", Document(kTwoLayers, ResourcesById({1005, 1060, 1024})),
       Document(kTwoLayers, ResourcesById({1005, 1060, 1024}, true)),
       {"@@ /Image resources section/Image resource 1060 @@\n", "-  Data  @", "  [bytes differ: 5 of 56, first at +30]\n"},
       {"~  "},
       "1 changed, 0 added, 0 removed, 0 moved"},
      {"a byte changed inside an ICC profile", "icc.psd", Document(kTwoLayers, ResourcesById({1039, 1005})),
       Document(kTwoLayers, ResourcesById({1039, 1005}, true)),
       {"@@ /Image resources section/Image resource 1039 (ICC Profile) @@\n",
        "  [bytes differ: 1 of 136, first at +128]\n"},
       {},
       "1 changed, 0 added, 0 removed, 0 moved"},
      {"a byte changed in a layer's channel data", "channel.psd", Document(kLayers, Resources()),
       Document(pixel, Resources()),
       {"@@ /Layer and mask infomation section/Layer info section/Channel image data @@\n",
        "[bytes differ: 1 of "},
       {},
       "1 changed, 0 added, 0 removed, 0 moved"},
      {"a pixel of the composite image changed", "composite.psd", Document(kLayers, Resources()),
       Flipped(Document(kLayers, Resources()), 1),
       {"@@ /Image Data Section @@\n", "+  Image data(Raw data)  @", "[bytes differ: 1 of 96, first at +95]\n"},
       {},
       "1 changed, 0 added, 0 removed, 0 moved"},
      {"an emoji layer name changed: the text zudhost reads from the file is a value", "emoji.psd",
       Document(emoji, Resources()), Document(emojiChanged, Resources()),
       {"/Layer record \"\U0001F47C\"/block \"luni\" @@\n",
        "-  Unicode layer name  @", "  \"\U0001F47D\" [read by zudhost from the file's UTF-16]\n",
        "  \"\U0001F47C\" [read by zudhost from the file's UTF-16]\n"},
       {"bytes differ"},
       "1 changed, 0 added, 0 removed, 0 moved"},
      {"resources removed and added in the middle: no ID changes value between two resources", "ids.psd",
       Document(kTwoLayers, ResourcesById({1005, 1037, 1044, 1024})),
       Document(kTwoLayers, ResourcesById({1005, 1049, 1024})),
       {"-  Image resource 1037 (Global Angle)  @", "-  Image resource 1044 (Document specific IDs,layer IDs)  @",
        "+  Image resource 1049 (Global Altitude)  @"},
       {"\n-  ID  @", "\n+  ID  @", "Image resource block["},
       "1 changed, 1 added, 2 removed, 0 moved"},
      {"a layer added on top and another renamed: paired by layer ID", "renamed.psd", Document(kLayers, Resources()),
       Document({{"Back", 2}, {"Midway", 3}, {"Front", 4}, {"Top", 5}}, Resources()),
       {"+  Layer record \"Top\"  @", "@@ /Layer and mask infomation section/Layer info section/Layer structure/"
        "Layer record \"Midway\"/Layer mask data @@\n",
        "-  Layer name  @258 size 8  \"Middle\"\n", "+  Layer name  @258 size 8  \"Midway\"\n"},
       {"-  Layer record", "Layer record \"Back\"/", "Layer record \"Front\"/", "\n+  Layer record \"Front\""},
       ""},
      {"layers without IDs pair by name: one added between two", "noid.psd",
       Document({{"Back", 0}, {"Front", 0}}, Resources()), Document({{"Back", 0}, {"Middle", 0}, {"Front", 0}}, Resources()),
       {"+  Layer record \"Middle\"  @"},
       {"-  Layer record", "Layer record \"Front\"/", "Layer record \"Back\"/"},
       ""},
      {"layers without IDs: one renamed pairs in its place", "noid-renamed.psd",
       Document({{"Back", 0}, {"Front", 0}}, Resources()), Document({{"Back", 0}, {"Fore", 0}}, Resources()),
       {"@@ /Layer and mask infomation section/Layer info section/Layer structure/Layer record \"Fore\"/Layer mask data @@\n",
        "+  Layer name  @", "  \"Fore\"\n"},
       {"-  Layer record", "+  Layer record"},
       ""},
      {"two layers swapped: one moved, no empty shift, no line twice", "swapped.psd", Document(kLayers, Resources()),
       Document({{"Back", 2}, {"Front", 4}, {"Middle", 3}}, Resources()),
       {"   Layer record \"Back\"  @102 size 90\n>  Layer record \"Front\"  @282 → @192  moved from place 3 to 2\n"
        "   Layer record \"Middle\"  @192 → @282 size 90\n",
        "[bytes differ: 256 of 406, first at +136]"},  // the channels went with their layers
       {"~  ", "-  Layer record", "+  Layer record"},
       "1 changed, 0 added, 0 removed, 1 moved"},
      {"descriptor items in another order: paired by key, one moved", "items.aco", groups({"Nm  ", "Idnt", "Clr "}),
       groups({"Idnt", "Nm  ", "Clr "}),
       {"@@ /block \"phry\"/Descriptor @@\n", ">  item \"Idnt\"  @", "  moved from place 2 to 1\n"},
       {"Key[1]  @", "-  ", "+  "},
       "0 changed, 0 added, 0 removed, 1 moved"},
      {"an action added before the others, and two commands swapped in one: paired by name", "actions.atn",
       actions({{u"Alpha", makeFill}, {u"Beta", {{"clos", "Close"}}}}),
       actions({{u"New", {{"copy", "Copy"}}}, {u"Alpha", fillMake}, {u"Beta", {{"clos", "Close"}}}}),
       {"+  Action \"New\"\n", "@@ /Action \"Alpha\" @@\n", ">  Command \"Fill\"  moved from place 2 to 1\n   Command \"Make\"\n"},
       {"Action \"Beta\"/", "-  Action", "Item["},
       "1 changed, 1 added, 0 removed, 1 moved"},  // the count of actions
      {"a swatch renamed: paired and named by its name", "renamed.aco", swatches(u"Green"), swatches(u"Lime"),
       {"@@ /Color \"Lime\" @@\n", "-  Unicode string  @34 size 14  \"Green\"\n", "+  Unicode string  @34 size 12  \"Lime\"\n"},
       {"Color[2]", "[1]"},
       "1 changed, 0 added, 0 removed, 0 moved"},
      {"a swatch name with letters Shift-JIS lacks: read from the file and compared", "polish.aco",
       swatches(u"Zażółć"), swatches(u"Zbżółć"),
       {"@@ /Color \"Zbżółć\" @@\n", "  \"Zażółć\" [read by zudhost from the file's UTF-16]\n",
        "  \"Zbżółć\" [read by zudhost from the file's UTF-16]\n"},
       {},
       "1 changed, 0 added, 0 removed, 0 moved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string a = testing::WriteTemp("a-" + c.name, c.a.bytes());
    const std::string b = testing::WriteTemp("b-" + c.name, c.b.bytes());
    const HostRun r = Zudhost({"--diff", a, b});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    for (const std::string& part : c.out) EXPECT_NE(r.out.find(part), std::string::npos) << part << " in\n" << r.out;
    for (const std::string& part : c.not_out) EXPECT_EQ(r.out.find(part), std::string::npos) << part << " in\n" << r.out;
    if (!c.counts.empty()) {
      EXPECT_NE(r.out.find("\n" + c.counts + "\n"), std::string::npos) << r.out;
    }
    EXPECT_EQ(RepeatedLines(r.out), std::vector<std::string>()) << r.out;
    EXPECT_EQ(Zudhost({"--diff", a, a}).status, 0);
  }
}

// Each kind against itself and against a copy with one value changed in
// place: the same, then one changed item and nothing moved.
TEST(HostDiff, EveryKindAgainstItselfAndAChangedCopy) {
  struct Kind {
    std::string name;
    ByteBuilder bytes;
    size_t changeAt;  // a byte inside a value; npos: the last byte
  } kinds[] = {
      {"kinds.psd", testing::SampleLayeredDocument(), 47},  // the horizontal resolution
      {"kinds.aco", testing::SampleSwatchesWithGroups(), std::string::npos},
      {"kinds.act", testing::SampleColorTable(), std::string::npos},
      {"kinds.acv", testing::SampleCurves(), std::string::npos},
      {"kinds.ado", testing::SampleDuotone(), std::string::npos},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    std::vector<uint8_t> changed = k.bytes.bytes();
    changed[k.changeAt == std::string::npos ? changed.size() - 1 : k.changeAt] ^= 1;
    const std::string a = testing::WriteTemp(k.name, k.bytes.bytes());
    const std::string b = testing::WriteTemp("changed-" + k.name, changed);
    const HostRun same = Zudhost({"--diff", a, a});
    EXPECT_EQ(same.status, 0) << same.out << same.err;
    EXPECT_EQ(same.out, "");
    const HostRun r = Zudhost({"--diff", a, b});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("\n1 changed, 0 added, 0 removed, 0 moved\n"), std::string::npos) << r.out;
    EXPECT_EQ(Count(r.out, "\n-  "), 1u) << r.out;
    EXPECT_EQ(Count(r.out, "\n+  "), 1u) << r.out;
    EXPECT_EQ(Count(r.out, "\n~  "), 0u) << r.out;
  }
}

// Every file of the corpus against itself: the same, or trouble when it
// does not analyse (then the tree view fails on it too).
TEST(HostDiff, EveryCorpusFileIsTheSameAsItself) {
  const std::vector<std::string> files = testing::CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const HostRun r = Zudhost({"--diff", file, file});
    if (r.status == 2) {
      EXPECT_NE(Zudhost({file}).status, 0) << r.err;
      EXPECT_NE(r.err.find(file + ": "), std::string::npos) << r.err;
      continue;
    }
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// Every file of the corpus against a copy with one byte changed, at three
// places: never the same (exit 0 means nothing differs), whatever the byte
// belongs to: a value, a name, unknown data, pixels.
TEST(HostDiff, EveryCorpusFileWithAByteChangedDiffers) {
  const std::vector<std::string> files = testing::CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) continue;
    const std::string name = file.substr(file.rfind('/') + 1);
    for (const size_t at : {bytes.size() / 3, bytes.size() / 2, bytes.size() - 1}) {
      SCOPED_TRACE(file + " at " + std::to_string(at));
      std::vector<uint8_t> changed = bytes;
      changed[at] ^= 0x01;
      const HostRun r = Zudhost({"--diff", file, testing::WriteTemp(name, changed)});
      EXPECT_NE(r.status, 0) << r.out << r.err;
    }
  }
}

TEST(HostDiff, AFileThatIsMissingIsTroubleAndNamed) {
  const std::string a = testing::WriteTemp("present.aco", Swatches(3).bytes());
  const HostRun r = Zudhost({"--diff", a, testing::TempPath("absent.aco")});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("absent.aco: cannot open it: No such file or directory"), std::string::npos) << r.err;
}

TEST(HostDiff, JsonListsTheChangesWithTheirOffsetsInBoth) {
  const std::string a = testing::WriteTemp("json_a.psd", Document(kTwoLayers, Resources()).bytes());
  const std::string b = testing::WriteTemp("json_b.psd", Document(kLayers, Resources()).bytes());
  const HostRun r = Zudhost({"--diff", "--json", a, b});
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << r.out;
  const nlohmann::json d = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_FALSE(d.is_discarded()) << r.out;
  EXPECT_EQ(d["same"], false);
  EXPECT_EQ(d["a"]["kind"], "document");
  EXPECT_EQ(d["counts"]["added"], 1);
  bool added = false, changed = false, moved = false;
  for (const auto& c : d["changes"]) {
    if (c["type"] == "added") {
      added = true;
      EXPECT_EQ(c["path"].back(), "Layer record \"Middle\"");
      EXPECT_EQ(c["b"]["label"], "Layer records[2]");
      EXPECT_EQ(c["b"]["name"], "Layer record \"Middle\"");
      EXPECT_GT(c["b"]["items"].get<int>(), 10);
      EXPECT_FALSE(c.contains("a"));
    } else if (c["type"] == "changed" && c["a"]["label"] == "Count") {
      changed = true;
      EXPECT_EQ(c["path"].back(), "Count");
      EXPECT_EQ(c["a"]["value"], "2");
      EXPECT_EQ(c["b"]["value"], "3");
      EXPECT_EQ(c["a"]["offset"], c["b"]["offset"]);
    } else if (c["type"] == "shifted") {
      moved = true;
      EXPECT_EQ(c["b"]["offset"].get<int64_t>() - c["a"]["offset"].get<int64_t>(), c["by"].get<int64_t>());
    }
  }
  EXPECT_TRUE(added && changed && moved) << r.out;

  // Two layers swapped and one's channel data changed: a move, from and to
  // its places, and how its bytes differ.
  std::vector<TestLayer> swapped = {{"Back", 2}, {"Front", 4}, {"Middle", 3}};
  swapped[0].pixel = 0x99;
  const std::string c = testing::WriteTemp("json_c.psd", Document(swapped, Resources()).bytes());
  const nlohmann::json m = nlohmann::json::parse(Zudhost({"--diff", "--json", b, c}).out, nullptr, false);
  ASSERT_FALSE(m.is_discarded());
  EXPECT_EQ(m["counts"]["moved"], 1);
  EXPECT_EQ(m["counts"]["changed"], 1);
  EXPECT_EQ(m["counts"]["shifts"], 0);
  ASSERT_EQ(m["changes"].size(), 2u) << m.dump();
  EXPECT_EQ(m["changes"][0]["type"], "moved");
  EXPECT_EQ(m["changes"][0]["from"], 3);
  EXPECT_EQ(m["changes"][0]["to"], 2);
  EXPECT_EQ(m["changes"][0]["b"]["name"], "Layer record \"Front\"");
  EXPECT_EQ(m["changes"][1]["type"], "changed");
  EXPECT_EQ(m["changes"][1]["path"].back(), "Image data");
  EXPECT_EQ(m["changes"][1]["bytes"]["of"], 3 * 4 * 34 - 2);
  EXPECT_GT(m["changes"][1]["bytes"]["differ"].get<int>(), 1);

  const HostRun same = Zudhost({"--json", "--diff", a, a});
  EXPECT_EQ(same.status, 0);
  const nlohmann::json s = nlohmann::json::parse(same.out, nullptr, false);
  EXPECT_EQ(s["same"], true);
  EXPECT_TRUE(s["changes"].empty());
}

TEST(HostDiff, JapaneseTexts) {
  const std::string a = testing::WriteTemp("ja_a.aco", Swatches(3).bytes());
  const std::string b = testing::WriteTemp("ja_b.aco", Swatches(4).bytes());
  const HostRun r = Zudhost({"--lang", "ja", "--diff", a, b});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("~  以降の項目は +10 バイト移動 (A の @34 が B の @44)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("変更 1、追加 1、削除 0、移動 0\n"), std::string::npos) << r.out;
  const std::string psd = testing::WriteTemp("ja.psd", Document(kLayers, Resources()).bytes());
  const HostRun kinds = Zudhost({"--lang", "ja", "--diff", psd, a});
  EXPECT_NE(kinds.out.find("種類の異なるファイルです"), std::string::npos) << kinds.out;
}

TEST(HostDiff, OptionsThatDoNotGoWithDiff) {
  const std::string a = testing::WriteTemp("opt.aco", Swatches(3).bytes());
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--diff", a}, {"--diff", a, a, a}, {"--diff", "--raw", a, a},
        {"--diff", "--report", a, a}, {"--diff", "--partial", a, a}}) {
    const HostRun r = Zudhost(args);
    EXPECT_EQ(r.status, 2) << args.size();
    EXPECT_NE(r.err.find("--diff"), std::string::npos) << r.err;
  }
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--textconv", a, a}, "--textconv takes one file"},
      {{"--textconv", "--partial", a}, "--partial does not go with --textconv"},
      {{"--git-diff", "doc.psd", a, "0000000", "100644", a, "0000000"}, "--git-diff takes the 7 arguments"},
      {{"--git-diff", "--json", "doc.psd", a, "0", "100644", a, "0", "100644"}, "--git-diff and --json do not go together"},
  };
  for (const Case& c : cases) {
    const HostRun r = Zudhost(c.args);
    EXPECT_EQ(r.status, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // What the plug-in does not take is named as every view names it.
  const std::string text = testing::WriteTemp("notes.txt", ByteBuilder().str("hello").bytes());
  const HostRun refused = Zudhost({"--textconv", text});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("notes.txt: not a file the plug-in reads"), std::string::npos) << refused.err;
  // git's path as text: it does not steer the terminal.
  const std::string four = testing::WriteTemp("opt4.aco", Swatches(4).bytes());
  const HostRun named = Zudhost({"--git-diff", "e\x1B[2J.aco", a, "0", "100644", four, "0", "100644"});
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.out.rfind("--- a/e\\x1B[2J.aco\n+++ b/e\\x1B[2J.aco\n@@ / @@\n", 0), 0u) << named.out;
  const HostRun gitRefused = Zudhost({"--git-diff", "notes.txt", text, "0", "100644", a, "0", "100644"});
  EXPECT_EQ(gitRefused.status, 2);
  EXPECT_NE(gitRefused.err.find("a/notes.txt: not a file the plug-in reads"), std::string::npos) << gitRefused.err;
}

// The text form for git: labels, names and values without offsets or
// sizes, so that what only moved in the file does not change a line; the
// text read from the file as a value; undissected bytes as a hash of them.
TEST(HostDiff, TextconvShowsNoOffsetsAndHashesTheBytes) {
  const std::vector<TestLayer> layers = {{"Back", 2}, {"?", 3, 255, u"\U0001F47D"}};
  const std::string a = testing::WriteTemp("conv_a.psd", Document(layers, Resources()).bytes());
  const std::string b = testing::WriteTemp("conv_b.psd", Document(layers, Resources(1)).bytes());  // 16 bytes less before the layers
  std::vector<TestLayer> pixel = layers;
  pixel[0].pixel = 0x99;
  const std::string c = testing::WriteTemp("conv_c.psd", Document(pixel, Resources()).bytes());
  const HostRun ra = Zudhost({"--textconv", a}), rb = Zudhost({"--textconv", b}), rc = Zudhost({"--textconv", c});
  ASSERT_EQ(ra.status, 0) << ra.err;
  ASSERT_EQ(rb.status, 0) << rb.err;
  EXPECT_EQ(ra.out.rfind("File header section\n  Signature  0x38425053 '8BPS' = 8BPS\n", 0), 0u) << ra.out;
  EXPECT_EQ(ra.out.find(" @"), std::string::npos) << ra.out;
  EXPECT_EQ(ra.out.find("  size "), std::string::npos) << ra.out;
  EXPECT_NE(ra.out.find("\n      Layer record \"\U0001F47D\"\n"), std::string::npos) << ra.out;
  EXPECT_NE(ra.out.find("\n          Unicode layer name  \"\U0001F47D\"\n"), std::string::npos) << ra.out;
  EXPECT_NE(ra.out.find("\n  Reserved  [bytes "), std::string::npos) << ra.out;
  const std::string layersOfA = ra.out.substr(ra.out.find("Layer and mask infomation section"));
  const std::string layersOfB = rb.out.substr(rb.out.find("Layer and mask infomation section"));
  EXPECT_EQ(layersOfA, layersOfB) << "the same items at other offsets";
  // One byte of a channel: only the line of the channel data differs.
  std::istringstream la(ra.out), lc(rc.out);
  std::vector<std::string> differ;
  for (std::string x, y; std::getline(la, x) && std::getline(lc, y);)
    if (x != y) differ.push_back(x + " | " + y);
  ASSERT_EQ(differ.size(), 1u) << rc.out;
  EXPECT_EQ(differ[0].find("      Image data  [bytes "), 0u) << differ[0];
}

// A shell command's standard output and exit status.
HostRun Shell(const std::string& command) {
  HostRun r;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// git over a small repository with two commits of a document (a layer's
// opacity and its channel data changed), through both setups: zudhost as the
// textconv of the "zud" diff driver (git's own line diff of the text forms),
// and as its external diff command (the structural diff).
TEST(HostDiff, GitShowsWhatChangedInADocumentThroughBothSetups) {
  if (Shell("git --version").status != 0) GTEST_SKIP() << "no git";
  const char* build = std::getenv("ZUD_BUILD_DIR");
  ASSERT_NE(build, nullptr);
  char cwd[4096];
  const std::string zudhost =
      (build[0] == '/' || !getcwd(cwd, sizeof cwd) ? std::string() : std::string(cwd) + "/") + build + "/zudhost";
  const std::string repo = testing::TempPath("repo");
  // No configuration of the machine or the user comes in.
  const std::string git = "HOME='" + repo + "' GIT_CONFIG_NOSYSTEM=1 git -C '" + repo +
                          "' -c user.name=Test -c user.email=test@example.com -c core.pager=cat ";
  ASSERT_EQ(Shell("mkdir -p '" + repo + "' && " + git + "init -q").status, 0);
  std::vector<TestLayer> changed = kLayers;
  changed[1].opacity = 128;
  changed[1].pixel = 0x99;
  auto commit = [&](const ByteBuilder& document, const std::string& message) {
    if (!document.writeTo(repo + "/doc.psd")) return -1;
    return Shell(git + "add doc.psd && " + git + "commit -q -m " + message).status;
  };
  ASSERT_EQ(Shell("printf '*.psd diff=zud\\n' > '" + repo + "/.gitattributes' && " + git + "add .gitattributes").status, 0);
  ASSERT_EQ(commit(Document(kLayers, Resources()), "first"), 0);
  ASSERT_EQ(commit(Document(changed, Resources()), "second"), 0);

  const std::string textconv = "-c diff.zud.textconv='" + zudhost + " --textconv' ";
  for (const std::string& command : {textconv + "diff HEAD~1 HEAD", textconv + "log -p -1", textconv + "show HEAD"}) {
    SCOPED_TRACE(command);
    const HostRun r = Shell(git + command);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\n-        Opacity  255\n+        Opacity  128\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n-      Image data  [bytes "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Binary files"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Layer top"), std::string::npos) << "only the lines around the changes: " << r.out;
  }

  const std::string external = "-c diff.zud.command='" + zudhost + " --git-diff' ";
  for (const std::string& command : {external + "diff HEAD~1 HEAD", external + "log -p -1 --ext-diff"}) {
    SCOPED_TRACE(command);
    const HostRun r = Shell(git + command);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("--- a/doc.psd\n+++ b/doc.psd\n"
                         "@@ /Layer and mask infomation section/Layer info section/Layer structure/"
                         "Layer record \"Middle\" @@\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("+  Opacity  @"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[bytes differ: 1 of "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n2 changed, 0 added, 0 removed, 0 moved\n"), std::string::npos) << r.out;
  }
  // The document's first version against nothing: every item added.
  const HostRun added = Shell(git + external + "show --ext-diff HEAD~1 -- doc.psd");
  EXPECT_EQ(added.status, 0) << added.out;
  EXPECT_NE(added.out.find("--- /dev/null\n+++ b/doc.psd\n@@ / @@\n+  File header section\n"), std::string::npos)
      << added.out;
  EXPECT_EQ(added.out.find("\n-  "), std::string::npos) << added.out;
  // And removed: every item removed.
  ASSERT_EQ(Shell(git + "rm -q doc.psd && " + git + "commit -q -m third").status, 0);
  const HostRun removed = Shell(git + external + "show --ext-diff HEAD -- doc.psd");
  EXPECT_EQ(removed.status, 0) << removed.out;
  EXPECT_NE(removed.out.find("--- a/doc.psd\n+++ /dev/null\n@@ / @@\n-  File header section\n"), std::string::npos)
      << removed.out;
  EXPECT_EQ(removed.out.find("\n+  "), std::string::npos) << removed.out;
}

// How two ranges of bytes differ: the count (a longer range's excess
// included), of how many, and where the first difference is, wherever the
// differences fall among the blocks the count skips.
TEST(HostDiff, CompareBytesCountsAndFindsTheFirstDifference) {
  struct Case {
    const char* what;
    size_t sizeA, sizeB;
    std::vector<size_t> flipped;  // places changed in B
    host::ByteDifference expected;
  } cases[] = {
      {"the same", 9000, 9000, {}, {0, 9000, 9000}},
      {"empty", 0, 0, {}, {0, 0, 0}},
      {"the first byte", 100, 100, {0}, {1, 100, 0}},
      {"the last byte", 100, 100, {99}, {1, 100, 99}},
      {"in the second and the third block, and an odd tail", 9003, 9003, {4100, 4101, 8200, 9002}, {4, 9003, 4100}},
      {"B longer: its excess differs", 10, 14, {}, {4, 14, 10}},
      {"A longer, and a byte before", 20, 12, {3}, {9, 20, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string a(c.sizeA, '\0'), b(c.sizeB, '\0');
    for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<char>(i * 7);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>(i * 7);
    for (size_t at : c.flipped) b[at] = static_cast<char>(b[at] ^ 0x80);
    const host::ByteDifference d = host::CompareBytes(a, b);
    EXPECT_EQ(d.differ, c.expected.differ);
    EXPECT_EQ(d.of, c.expected.of);
    EXPECT_EQ(d.first, c.expected.first);
    // The hash tells the same ranges from these.
    EXPECT_EQ(host::HashOfBytes(a) == host::HashOfBytes(b), c.expected.differ == 0);
  }
}

// The pairing itself: a longest common subsequence, within a bound of edits.
TEST(HostDiff, CommonSubsequencePairsTheLongestRunInOrder) {
  struct Case {
    std::vector<uint64_t> a, b;
    size_t maxEdits;
    bool found;
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
  } cases[] = {
      {{}, {}, 10, true, {}},
      {{1, 2, 3}, {1, 2, 3}, 0, true, {{0, 0}, {1, 1}, {2, 2}}},
      {{1, 2, 3}, {1, 9, 2, 3}, 10, true, {{0, 0}, {1, 2}, {2, 3}}},
      {{1, 2, 3, 4}, {1, 3, 4}, 10, true, {{0, 0}, {2, 1}, {3, 2}}},
      {{1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}, 100, true, {{4, 0}}},
      {{7, 7, 7}, {8, 8}, 10, true, {}},
      {{1, 2, 3, 4}, {4, 3, 2, 1}, 2, false, {}},
      {{1, 1, 2, 1}, {1, 2, 1, 1}, 10, true, {{0, 0}, {2, 1}, {3, 2}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    const bool found = host::CommonSubsequence(c.a.data(), c.a.size(), c.b.data(), c.b.size(), c.maxEdits, pairs);
    EXPECT_EQ(found, c.found) << c.a.size() << " " << c.b.size();
    if (!found) continue;
    EXPECT_EQ(pairs.size(), c.pairs.size());
    for (const auto& p : pairs) EXPECT_EQ(c.a[p.first], c.b[p.second]);
    for (size_t i = 1; i < pairs.size(); ++i)
      EXPECT_TRUE(pairs[i].first > pairs[i - 1].first && pairs[i].second > pairs[i - 1].second);
  }
}

}  // namespace
}  // namespace zud
