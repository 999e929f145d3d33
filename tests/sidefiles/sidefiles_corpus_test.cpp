// The side files of the shared corpus, when it is present: each analyses to
// its end with the sections, colors, curves and points that the file holds, as
// its notes in the corpus manifest give them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/harness.h"
#include "tests/support/layer_fixtures.h"

namespace zud {
namespace {

using testing::Analyze;
using testing::Grep;
using testing::RunResult;

// The numbers in the lines of a dump that contain `part`, taken from `pattern`'s first group.
std::vector<long> Numbers(const std::string& dump, const std::string& part, const std::string& pattern) {
  std::vector<long> out;
  const std::string lines = Grep(dump, part);
  // The expression and the text are named locals because the iterators refer to both while the
  // loop runs.
  const std::regex re(pattern);
  // Each match adds a number, so a line with several matches adds several. The first group must
  // hold digits, since std::stol throws when it finds none.
  for (auto it = std::sregex_iterator(lines.begin(), lines.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back(std::stol((*it)[1]));
  return out;
}

// The count of lines of a dump that contain `part`.
size_t Count(const std::string& dump, const std::string& part) {
  const std::string lines = Grep(dump, part);
  // Each line ends with a newline, so counting newlines counts lines, and no match gives 0.
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), '\n'));
}

// The analyses of every side file of the corpus, by file name.
std::map<std::string, RunResult> Runs() {
  std::map<std::string, RunResult> runs;
  // The key is the bare file name, which the tables below use for lookup. Two files with the same
  // name in different directories would share one entry, and the later run would replace the
  // earlier.
  for (const auto& path : testing::CorpusFiles({".aco", ".act", ".acv", ".crv", ".ado"}))
    runs[std::filesystem::path(path).filename().string()] = Analyze(std::filesystem::path(path).filename().string(),
                                                                    testing::ReadFile(path));
  return runs;
}

// The corpus is analysed once, on the first call, and the tests share the result. It is const
// because a change made by one test would reach the others.
const std::map<std::string, RunResult>& AllRuns() {
  static const std::map<std::string, RunResult> runs = Runs();
  return runs;
}

TEST(SideFileCorpus, SwatchSectionsColorsAndTrailingBlocks) {
  // Versions and counts are listed in file order, one number per section; the version 2 section
  // repeats the colors of version 1.
  const struct {
    const char* file;
    std::vector<long> versions, counts;
    long trailer;  // the size of the trailing block, 0 when there is none
  } cases[] = {
      {"aco-1j01palettes-nes.aco", {1, 2}, {52, 52}, 0},
      {"aco-1j01palettes-nord.aco", {1, 2}, {16, 16}, 0},
      {"aco-adobecolorswatch-cmyk.aco", {1, 2}, {6, 6}, 395},
      {"aco-adobecolorswatch-rgb.aco", {1, 2}, {6, 6}, 393},
      {"aco-adobecolorswatch-utf.aco", {1, 2}, {3, 3}, 321},
      {"aco-anypalette-ios.sketchpalette.out.aco", {1, 2}, {10, 10}, 0},
      {"aco-colorpalettecodable-davis-colors-concrete-pigments.aco", {1, 2}, {59, 59}, 0},
      {"aco-colorpalettecodable-material-palette.aco", {1, 2}, {256, 256}, 0},
      {"aco-colorpalettecodable-zeldman-v1.aco", {1}, {6}, 0},
  };
  // An empty map skips the test, but a corpus that lacks one of the listed files fails it at the
  // lookup below.
  if (AllRuns().empty()) GTEST_SKIP() << "no corpus";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto it = AllRuns().find(c.file);
    ASSERT_NE(it, AllRuns().end());
    const RunResult& r = it->second;
    ASSERT_GT(r.size, 0u) << "code " << r.code;
    EXPECT_EQ(Numbers(r.dump, "F \"Version\"", "u16:(\\d+)"), c.versions);
    EXPECT_EQ(Numbers(r.dump, "F \"Count\"", "u16:(\\d+)"), c.counts);
    long colors = 0;
    // Two sections of 52 colors give 104 nodes, because both sections number their colors from 1
    // and neither replaces the other.
    for (long n : c.counts) colors += n;
    EXPECT_EQ(static_cast<long>(Count(r.dump, "N1 \"Color[")), colors);
    // The trailing block may hold Unicode strings of its own, so the dump is cut before it.
    // Without a block find returns npos, and substr then keeps the whole dump.
    const std::string sections = r.dump.substr(0, r.dump.find("N1 \"Swatch groups\""));
    // Names are found in the version 2 section alone, so the first section's count is taken off:
    // 12 - 6 = 6 for two sections of six colors, and 6 - 6 = 0 for the file with one.
    EXPECT_EQ(static_cast<long>(Count(sections, "F \"Unicode string\"")), colors - c.counts[0]);
    if (c.trailer) {
      // The block covers the rest of the file, and its descriptor is read to its end.
      const std::vector<long> size = Numbers(r.dump, "N1 \"Swatch groups\"", "\\+(\\d+)");
      // The captured number is the size after the plus sign, which includes the block's own
      // header.
      EXPECT_EQ(size, std::vector<long>{c.trailer});
      EXPECT_EQ(Count(r.dump, "F \"Descriptor version\""), 1u);
      EXPECT_EQ(Count(r.dump, "N2 \"Descriptor\""), 1u);
      EXPECT_EQ(r.dump.find("!\""), std::string::npos) << "no descriptor replaced by the guard's field";
      EXPECT_EQ(Count(r.dump, "Unkown data"), 0u);
    }
    // Checked outside the condition so that files without a trailer are also shown to have no such
    // node.
    EXPECT_EQ(Count(r.dump, "Swatch groups"), c.trailer ? 1u : 0u);
  }
}

TEST(SideFileCorpus, ColorTablesAndWhatFollowsThem) {
  const struct {
    const char* file;
    long rest;  // the size of "Unkown data" after the 256 colors, 0 when none
  } cases[] = {
      {"act-1j01palettes-black-and-white.act", 4},     {"act-1j01palettes-db32.act", 0},
      {"act-1j01palettes-dhogue_color_wheel.act", 1437}, {"act-1j01palettes-windows.act", 0},
      {"act-anypalette-kde40.colors.out.act", 0},        {"act-colorpalettecodable-16pal_v20.act", 4},
      {"act-colorpalettecodable-iconworkshop.act", 4},
  };
  if (AllRuns().empty()) GTEST_SKIP() << "no corpus";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto it = AllRuns().find(c.file);
    ASSERT_NE(it, AllRuns().end());
    const RunResult& r = it->second;
    ASSERT_GT(r.size, 0u) << "code " << r.code;
    // The number of entries does not depend on the file size; extra bytes never become a 257th
    // color.
    EXPECT_EQ(Count(r.dump, "F \"Coror["), 256u);
    // The pattern includes the offset, so an unknown field anywhere but right after the table
    // gives an empty list and the comparison fails. A rest of 1437 means a file of 768 + 1437 =
    // 2205 bytes.
    const std::vector<long> rest = Numbers(r.dump, "Unkown data", "@768 \\+(\\d+)");
    EXPECT_EQ(rest, c.rest ? std::vector<long>{c.rest} : std::vector<long>{});
  }
}

TEST(SideFileCorpus, CurvesAndTheirPoints) {
  const struct {
    const char* file;
    std::vector<long> points;  // per curve
  } cases[] = {
      {"acv-colourmaps-jet.colors.acv", {2, 16, 16, 16}}, {"acv-colourmaps-viridis.acv", {2, 16, 16, 16}},
      {"acv-devutils-august.acv", {5, 5, 2, 5, 2}},       {"acv-devutils-dream.acv", {5, 4, 4, 4, 2}},
      {"acv-devutils-fornature.acv", {4, 4, 4, 4, 2}},    {"acv-devutils-greens.acv", {4, 4, 3, 4, 2}},
      {"acv-devutils-miami.acv", {6, 5, 4, 5, 2}},
  };
  if (AllRuns().empty()) GTEST_SKIP() << "no corpus";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto it = AllRuns().find(c.file);
    ASSERT_NE(it, AllRuns().end());
    const RunResult& r = it->second;
    ASSERT_GT(r.size, 0u) << "code " << r.code;
    EXPECT_EQ(Numbers(r.dump, "F \"Version\"", "u16:(\\d+)"), std::vector<long>{4});
    // The count in the header must agree with the number of curves listed, for example 5 for five
    // point counts.
    EXPECT_EQ(Numbers(r.dump, "F \"Count\"", "u16:(\\d+)"), std::vector<long>{static_cast<long>(c.points.size())});
    EXPECT_EQ(Numbers(r.dump, "F \"Point count\"", "u16:(\\d+)"), c.points);
    // Every point is one value of its curve's "Point data", and the last curve ends the file.
    long values = 0, end = 4;
    // Each curve takes 2 bytes for its point count and 4 for each point. Counts of 2, 16, 16 and
    // 16 give 4 + 10 + 3 * 66 = 212 bytes.
    for (long n : c.points) end += 2 + 4 * n;
    const std::string data = Grep(r.dump, "Point data");
    // A point is printed as a quoted pair, so a quote followed by a parenthesis marks the start of
    // one. Searching from at + 1 moves past the match just counted.
    for (size_t at = data.find("\"("); at != std::string::npos; at = data.find("\"(", at + 1)) ++values;
    long total = 0;
    for (long n : c.points) total += n;
    EXPECT_EQ(values, total);
    // Bytes after the last curve are not dumped, so the computed end is compared with the size on
    // disk instead. The path joins directory and name directly; file_size throws if the file is
    // not there.
    EXPECT_EQ(static_cast<size_t>(end), std::filesystem::file_size(std::string(std::getenv("ZUD_CORPUS_DIR")) + "/" + c.file));
  }
}

TEST(SideFileCorpus, DuotoneOptions) {
  if (AllRuns().empty()) GTEST_SKIP() << "no corpus";
  auto it = AllRuns().find("ado-psdtools-4x4_8bit_duotone-colormode.ado");
  ASSERT_NE(it, AllRuns().end());
  const RunResult& r = it->second;
  ASSERT_GT(r.size, 0u) << "code " << r.code;
  EXPECT_EQ(Grep(r.dump, "F \"Count\""), "F \"Count\" @2 +2 u16:2 =\"Duotone\"\n");
  // Four names are expected for two inks, the unused ones empty.
  EXPECT_EQ(Grep(r.dump, "Ink name"), testing::Lines({"N1 \"Ink name[1]\" @44 +64 \"Black\"",
                                                      "N1 \"Ink name[2]\" @108 +64 \"PANTONE 327 CVC\"",
                                                      "N1 \"Ink name[3]\" @172 +64 \"\"",
                                                      "N1 \"Ink name[4]\" @236 +64 \"\""}));
  EXPECT_EQ(Count(r.dump, "N2 \"Overprint color["), 11u);
  // 516 + 8 = 524, the fixed size of a duotone file.
  EXPECT_EQ(Grep(r.dump, "@516 "), "F \"Color data\" @516 +8 u16:0 u16:0 u16:0 u16:0\n") << "the last color ends the file";
}

}  // namespace
}  // namespace zud
