#include "host/views/file_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/views/host_texts.h"
#include "host/views/json_output.h"
#include "host/views/tree_printer.h"
#include "output/records.h"
#include "tests/support/byte_builder.h"
#include "tests/support/harness.h"

namespace zud {
namespace {

using testing::ByteBuilder;

std::string Bytes(SFStream& s) {
  s.SetDirection(0);
  std::string bytes(s.BytesWritten(), '\0');
  s.Read(static_cast<int>(bytes.size()), &bytes[0]);
  return bytes;
}

// The tree's lines, with the file's bytes at hand.
std::vector<std::string> TreeWithFile(const std::string& data, const std::string& path) {
  host::FileBytes bytes(path);
  host::DocumentInfo info;
  info.file = path;
  info.bytes = &bytes;
  host::TextBuffer out;
  host::PutTree(out, data, &info);
  std::vector<std::string> lines;
  const std::string text = out.Take();
  for (size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// Fields the plug-in left without a value: those whose bytes are UTF-16 by
// their own count, or by the count field right before them, show their text
// read from the file; others show nothing more.
TEST(HostFileText, UnicodeFieldsAreReadFromTheFile) {
  ByteBuilder file;
  file.u32(4).u16(u'A').u16(0x00E4).u16(0xD83D).u16(0xDE00);  // @0 +12: "Aä" and an emoji
  file.u32(2).u16(0x65E5).u16(0x672C);                        // @12 count 2, @16 +4: "日本"
  file.u32(2).u16(u'A').u16(0xFFFF).u16(u'B').u16(0xFFFF);    // @20 count 2, @24 +8: wide characters "AB"
  file.u32(3).u16(0xD800).u16(u'A').u16(0);                   // @32 +10: a lone surrogate, a terminator
  file.u32(9).u16(1);                                         // @42 +6: a count that does not fit
  file.u32(2).u16(u'x').u16(u'y');                            // @48 count 2, @52 +4, but not right after it
  file.u32(40).u16(u'z');                                     // @56 +82: more than the file holds
  const std::string path = testing::WriteTemp("unicode_fields.bin", file.bytes());

  SFStream s;
  EmitFileName(&s, "unicode_fields.bin");
  EmitItem(&s, "Counted", kFieldLevel, 0, 12, nullptr, 0);
  EmitItemU32(&s, "Length", kFieldLevel, 12, 2);
  EmitItem(&s, "After its count", kFieldLevel, 16, 4, nullptr, 0);
  EmitItemU32(&s, "Length", kFieldLevel, 20, 2);
  EmitItem(&s, "Wide", kFieldLevel, 24, 8, nullptr, 0);
  EmitItem(&s, "Lone", kFieldLevel, 32, 10, nullptr, 0);
  EmitItem(&s, "Unknown", kFieldLevel, 42, 6, nullptr, 0);
  EmitItemU32(&s, "Length", kFieldLevel, 48, 2);
  EmitItem(&s, "Between", kFieldLevel, 0, 2, nullptr, 0);
  EmitItem(&s, "Not after it", kFieldLevel, 52, 4, nullptr, 0);
  EmitItem(&s, "Cut", kFieldLevel, 56, 84, nullptr, 0);
  const std::string data = Bytes(s);

  const std::string mark = std::string(" ") + host::Text(host::HostText::HostReadUtf16);
  EXPECT_EQ(TreeWithFile(data, path), (std::vector<std::string>{
                                          "unicode_fields.bin",
                                          "  Counted  @0 (0x0) size 12 (0xC)  \"Aä😀\"" + mark,
                                          "  Length  @12 (0xC) size 4 (0x4)  2",
                                          "  After its count  @16 (0x10) size 4 (0x4)  \"日本\"" + mark,
                                          "  Length  @20 (0x14) size 4 (0x4)  2",
                                          "  Wide  @24 (0x18) size 8 (0x8)  \"AB\"" + mark,
                                          "  Lone  @32 (0x20) size 10 (0xA)  \"\xEF\xBF\xBD" "A\"" + mark,
                                          "  Unknown  @42 (0x2A) size 6 (0x6)",
                                          "  Length  @48 (0x30) size 4 (0x4)  2",
                                          "  Between  @0 (0x0) size 2 (0x2)",
                                          "  Not after it  @52 (0x34) size 4 (0x4)",
                                          "  Cut  @56 (0x38) size 84 (0x54)",
                                      }));
  // Without the file, the tree is the plug-in's alone.
  EXPECT_EQ(host::TreeLines(data)[1], "  Counted  @0 (0x0) size 12 (0xC)");

  // The JSON document: the text as hostText, and every field's bytes in the file.
  host::FileBytes bytes(path);
  host::DocumentInfo info;
  info.file = path;
  info.bytes = &bytes;
  const nlohmann::json d = nlohmann::json::parse(host::DocumentJsonText(data, info));
  const nlohmann::json& fields = d["tree"]["children"];
  EXPECT_EQ(fields[0]["hostText"], "Aä😀");
  EXPECT_EQ(fields[0]["fileBytes"], "00000004004100E4D83DDE00");
  EXPECT_EQ(fields[1]["fileBytes"], "00000002");
  EXPECT_EQ(fields[2]["hostText"], "日本");
  EXPECT_FALSE(fields[6].contains("hostText"));
  EXPECT_EQ(fields[10]["fileBytes"], "00000028007A") << "as far as the file holds them";
}

// The host's texts: one row each, English and Japanese, with the same
// conversions in the same order (printf's, or the page's {0} {1}).
TEST(HostTexts, EveryTextHasBothLanguagesWithTheSameConversions) {
  size_t count = 0;
  const host::HostTextRow* rows = host::HostTextTable(&count);
  ASSERT_EQ(count, static_cast<size_t>(host::HostText::Count));
  const std::regex conversion("%[-0-9.]*(zu|s|d|f)|\\{[0-9]\\}");
  auto conversions = [&](const char* text) {
    std::vector<std::string> found;
    const std::string t = text;
    for (auto it = std::sregex_iterator(t.begin(), t.end(), conversion); it != std::sregex_iterator(); ++it)
      found.push_back(it->str());
    return found;
  };
  std::set<std::string> names;
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(static_cast<size_t>(rows[i].id), i) << "rows stand in the order of HostText";
    EXPECT_TRUE(names.insert(rows[i].name).second) << "a name used twice";
    EXPECT_STRNE(rows[i].en, "");
    EXPECT_STRNE(rows[i].ja, "");
    EXPECT_STRNE(rows[i].en, rows[i].ja) << "the Japanese column holds the English text";
    std::vector<std::string> en = conversions(rows[i].en), ja = conversions(rows[i].ja);
    if (rows[i].en[0] && std::string(rows[i].en).find('{') != std::string::npos) {
      std::sort(en.begin(), en.end());  // the page's placeholders may move in a sentence
      std::sort(ja.begin(), ja.end());
    }
    EXPECT_EQ(en, ja);
  }
  host::SetHostLanguage(0);
  EXPECT_EQ(host::Format(host::HostText::CannotOpen, "x"), "開けません: x");
  const std::string japanese = host::PageTextsJson();
  EXPECT_EQ(nlohmann::json::parse(japanese)["search"], "ラベルと値を検索");
  // Past U+00FF as escapes, so that the page's data stays one byte a character.
  EXPECT_NE(japanese.find("\"search\":\"\\u30e9\\u30d9\\u30eb"), std::string::npos);
  EXPECT_TRUE(std::all_of(japanese.begin(), japanese.end(), [](char c) { return static_cast<unsigned char>(c) < 0xC4; }));
  host::SetHostLanguage(1);
  EXPECT_EQ(host::Format(host::HostText::CannotOpen, "x"), "cannot open it: x");
  const nlohmann::json page = nlohmann::json::parse(host::PageTextsJson());
  EXPECT_EQ(page["showMore"], "show {0} more of {1}");
}

// Text that is not UTF-8 reaches the JSON with U+FFFD where it breaks, as
// the JSON library writes such text: a byte that starts nothing, and the
// start of a character that goes wrong, each become one U+FFFD.
TEST(HostUtf8, WhatIsNotUtf8IsReplacedAsTheJsonLibraryReplacesIt) {
  const struct {
    const char* what;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"a byte that starts nothing", "a\x80" "b", "a\xEF\xBF\xBD" "b"},
      {"an overlong form", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a character cut off by another", "\xE3\x81" "A", "\xEF\xBF\xBD" "A"},
      {"a surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"cut off at the end", "x\xF0\x9F\x98", "x\xEF\xBF\xBD"},
      {"whole characters kept", "\xE3\x81\x82\xF0\x9F\x98\x80", "\xE3\x81\x82\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::Utf8Replacing(c.bytes), c.text) << c.what;

  // Any bytes: the same as the library's replacement, and UTF-8 after it.
  uint32_t seed = 35;
  for (int n = 0; n < 20000; ++n) {
    std::string bytes;
    for (int i = 0; i < 12; ++i) {
      seed = seed * 1103515245u + 12345u;
      // Mostly bytes outside ASCII, where UTF-8 goes wrong.
      bytes += static_cast<char>((seed >> 16) % 3 ? 0x80 + (seed >> 8) % 0x80 : (seed >> 8) % 0x80 | 0x20);
    }
    const std::string replaced = host::Utf8Replacing(bytes);
    ASSERT_TRUE(host::IsUtf8(replaced));
    const std::string quoted = nlohmann::json(bytes).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    ASSERT_EQ(nlohmann::json(replaced).dump(), quoted);
  }
}

}  // namespace
}  // namespace zud
