// zudhost --diff: two files compared by structure. Small documents and side
// files built here go through zudhost and the plug-in as a user runs them;
// the exit status and fragments of what it prints are checked.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/views/diff_tree.h"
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

struct TestLayer {
  std::string name;
  uint32_t id;
  uint8_t opacity = 255;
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
    layer.tail.append(testing::TaggedBlock("lyid", ByteBuilder().u32(layers[i].id)));
    b.append(layer.build());
  }
  for (size_t i = 0; i < layers.size(); ++i)
    for (uint8_t c = 0; c < 4; ++c) b.u16(testing::kSampleRaw).fill(pixels, static_cast<uint8_t>(0x40 * c + i));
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
       {"@@ /Layer and mask infomation section/Layer info section/Layer structure/Layer records[2] @@\n",
        "-  Opacity  @", " size 1  255\n", "+  Opacity  @", " size 1  128\n", "1 changed, 0 added, 0 removed\n"},
       {},
       {"Layer records[1]\n", "Layer records[3]\n"}, 0},
      {"a layer added in the middle: the new record, its channels, the count; later items move",
       "layer_a.psd", Document(kTwoLayers, Resources()), "layer_b.psd", Document(kLayers, Resources()), 1,
       {"-  Count  @", "  2\n", "+  Count  @", "  3\n", "+  Layer records[2]  @", "+      Layer name  @",
        "\"Middle\"\n", "~  later items moved by +", " 1 added, 0 removed\n"},
       {},
       {"+  Layer records[1]", "+  Layer records[3]", "\"Front\"", "\"Back\""},
       2},  // past the new record, and past its channels' data
      {"an image resource removed: the block, the section length; later items move back",
       "resource_a.psd", Document(kLayers, Resources()), "resource_b.psd", Document(kLayers, Resources(1)), 1,
       {"@@ /Image resources section @@\n", "-  Image resource block[2]  @62 size 16\n",
        "-    ID  @66 size 2  1037 = Global Angle\n", "~  later items moved by -16 bytes (@78 in A is @62 in B)\n",
        "0 added, 1 removed\n"},
       {},
       {"Image resource block[3]", "+  Image resource block"}, 1},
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
    EXPECT_NE(r.out.find("\n1 changed, 0 added, 0 removed\n"), std::string::npos) << r.out;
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
      EXPECT_EQ(c["path"].back(), "Layer records[2]");
      EXPECT_EQ(c["b"]["label"], "Layer records[2]");
      EXPECT_GT(c["b"]["items"].get<int>(), 10);
      EXPECT_FALSE(c.contains("a"));
    } else if (c["type"] == "changed" && c["a"]["label"] == "Count") {
      changed = true;
      EXPECT_EQ(c["path"].back(), "Count");
      EXPECT_EQ(c["a"]["value"], "2");
      EXPECT_EQ(c["b"]["value"], "3");
      EXPECT_EQ(c["a"]["offset"], c["b"]["offset"]);
    } else if (c["type"] == "moved") {
      moved = true;
      EXPECT_EQ(c["b"]["offset"].get<int64_t>() - c["a"]["offset"].get<int64_t>(), c["by"].get<int64_t>());
    }
  }
  EXPECT_TRUE(added && changed && moved) << r.out;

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
  EXPECT_NE(r.out.find("変更 1、追加 1、削除 0\n"), std::string::npos) << r.out;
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
