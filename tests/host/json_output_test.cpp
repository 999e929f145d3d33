/*
 * Checks the JSON form of the analyzed data from both ends. Records are emitted into an SFStream,
 * decoded into items and built into a reference document, which Encode turns back into records to
 * compare with the bytes it came from. The text that DocumentJsonText writes straight from the
 * data is held against the serialised reference document. Further tests cover runs that keep their
 * data when the analysis fails, and the zudhost program itself, whose --json output is re-encoded
 * and compared with its --raw output. That last part needs ZUD_BUILD_DIR in the environment.
 */
#include "host/views/json_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "output/records.h"
#include "platform/codepage.h"
#include "plugin/analysis_run.h"
#include "tests/support/harness.h"
#include "tests/support/reference_json.h"
#include "tests/support/sample_document.h"

namespace zud {
namespace {

using json = nlohmann::ordered_json;
using testing::Analyze;
using testing::CorpusFiles;
using testing::ReadFile;

// ---- Writing the records back from a document ----

std::string Unhex(const std::string& hex) {
  // Two digits make one byte, so "F6FF" gives F6 FF. A single digit left at the end is dropped,
  // and std::stoi throws on a pair such as "zz".
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// A record is a length byte, a kind byte and the payload, so a four-byte size appends 04 1F and
// then its bytes. The length has one byte: a payload has to stay within 255 bytes to come back
// right.
void Record(std::string& out, int kind, const std::string& payload) {
  out += static_cast<char>(payload.size());
  out += static_cast<char>(kind);
  out += payload;
}

// Shifts instead of copying memory, so the result does not depend on the machine's byte order: 300
// with width 4 gives 2C 01 00 00.
std::string LittleEndian(uint64_t value, int width) {
  std::string out;
  for (int i = 0; i < width; ++i) out += static_cast<char>(value >> (8 * i));
  return out;
}

// The 8-bit text of a label, text or note: its bytes when the document keeps
// them, else its UTF-8 converted back.
std::string Sjis(const json& j, const char* textKey, const char* bytesKey) {
  if (j.contains(bytesKey)) return Unhex(j[bytesKey].get<std::string>());
  std::string out;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
  // function that returns a string.
  EXPECT_TRUE(platform::Utf8ToSjis(j[textKey].get<std::string>(), out)) << j[textKey];
  return out;
}

// Walks the tree depth first: an item's label, then its parts, offset and size in the order they
// came, then its children, and last the record that closed it. The order matters because the
// result is compared byte for byte.
void Encode(const json& item, std::string& out) {
  const std::string kind = item["kind"];
  const int level = item["level"];
  // An item of kind "end" is a level end that closed nothing, so it has no label or children to
  // write: level 3 gives the two bytes 00 E3.
  if (kind == "end") {
    Record(out, 0xE0 + level, "");
    return;
  }
  // The level is part of the kind, so a label at level 2 is written with kind 0x52.
  Record(out, 0x50 + level, Sjis(item, "label", "labelBytes"));
  // The parts in order, with the offset and size records where they came.
  static const int kValueKinds[] = {0x2F, 0x3F, 0x4F, 0x8F, 0x9F, 0xAF};
  // An item may lack this member; the empty array then leaves the passes below nothing to write. A
  // part's "format" is its index into kValueKinds, so format 1 is written with kind 0x3F.
  const json parts = item.value("parts", json::array());
  // Shared by the three calls of partsBefore: each goes on where the last one stopped, and stops
  // at the first part with another "before". The parts must therefore stand in record order: those
  // before the offset, those before the size, then those without a "before".
  size_t next = 0;
  auto partsBefore = [&](const char* record) {
    for (; next < parts.size() && parts[next].value("before", "") == record; ++next) {
      const json& part = parts[next];
      if (part.contains("text")) Record(out, 0x6F, Sjis(part, "text", "bytes"));
      else if (part.contains("note")) Record(out, 0x7F, Sjis(part, "note", "bytes"));
      else Record(out, kValueKinds[part["format"].get<int>()], Unhex(part["recordBytes"]));
    }
  };
  partsBefore("offset");
  // The flag decides, not the value: an offset that fits in four bytes can stand in an eight-byte
  // record too, and writing it in the short form would change the data.
  if (item.contains("offset"))
    item.value("offset64", false) ? Record(out, 0xBF, LittleEndian(item["offset"], 8))
                                  : Record(out, 0x0F, LittleEndian(item["offset"], 4));
  partsBefore("size");
  if (item.contains("size")) Record(out, 0x1F, LittleEndian(item["size"], 4));
  // Parts without a "before" follow the size, or come straight after the label when the item has
  // neither offset nor size.
  partsBefore("");
  for (const json& child : item.value("children", json::array())) Encode(child, out);
  // Comes after the children, since it closes them too. One record may close several levels: in
  // the first test below, level 2 closes both "Label alone" and the deeper label in it, so the
  // outer item alone carries an "end" and a single E2 is written.
  if (item.contains("end")) Record(out, 0xE0 + item["end"].get<int>(), "");
}

std::string Reencode(const json& tree) {
  std::string out;
  Encode(tree, out);
  return out;
}

// A decoding error is reported without ending the test, and the tree is built from the items
// decoded up to there.
json TreeOf(const std::string& data) {
  std::vector<decode::Item> items;
  std::string error;
  EXPECT_TRUE(decode::Decode(reinterpret_cast<const uint8_t*>(data.data()), data.size(), items, error)) << error;
  return testing::TreeJson(items);
}

// Switches the stream from writing to reading, then takes back as many bytes as were written.
std::string Bytes(SFStream& s) {
  s.SetDirection(0);
  std::string bytes(s.BytesWritten(), '\0');
  s.Read(static_cast<int>(bytes.size()), &bytes[0]);
  return bytes;
}

// ---- The document form ----

TEST(HostJson, EveryRecordKindComesBackByteForByte) {
  SFStream s;
  EmitFileName(&s, "x.psd");
  EmitItem(&s, "Section", 1, 0, 40, nullptr, 0);
  EmitNote(&s, "a note after the size");
  EmitItemU8(&s, "U8", kFieldLevel, 0, 200);
  EmitItemI16(&s, "I16", kFieldLevel, 1, -2);
  EmitItemI32(&s, "I32", kFieldLevel, 3, -70000);
  EmitItemDouble(&s, "Double", kFieldLevel, 7, 1.5);
  EmitItemWord64(&s, "Word64", kFieldLevel, 15, 0x0102030405060708ull);
  // One past the largest 32-bit offset, so a four-byte offset record cannot hold it.
  EmitItem64U16(&s, "64-bit offset", kFieldLevel, 0x100000000ull, 7);
  // Three bytes match no integer width, so the value has to survive as plain bytes.
  const char odd[3] = {1, 2, 3};
  EmitItem(&s, "Odd width", kFieldLevel, 23, 3, odd, kUnsigned);
  EmitItem(&s, "Empty chars", kFieldLevel, 26, 0, "", kChars);
  // Label, offset, size and value are emitted one by one here, so that notes can stand between
  // them.
  EmitLabel(&s, "Notes in between", kFieldLevel);
  EmitNote(&s, "straight after the label");
  EmitOffset(&s, 26);
  EmitNote(&s, "between offset and size");
  EmitSize(&s, 2);
  const uint16_t two = 2;
  EmitValue(&s, 2, &two, kUnsigned);
  EmitLabel(&s, "Label alone", 2);
  EmitLabel(&s, "Deeper", 4);                   // a level skipped
  EmitLevelEnd(&s, 2);                          // closes levels 4 and 2 at once
  EmitLabel(&s, "\x93\xfa\x96\x7b", 2);         // Shift-JIS "日本"
  EmitText(&s, "\x81");                         // a lead byte alone does not convert back
  EmitLevelEnd(&s, 2);
  EmitLevelEnd(&s, 3);                          // closes nothing
  EmitLevelEnd(&s, 1);
  EmitItemU32(&s, "After the section", kFieldLevel, 40, 1);
  const std::string data = Bytes(s);

  const json tree = TreeOf(data);
  EXPECT_EQ(Reencode(tree), data);

  const json& section = tree["children"][0];
  // Eight fields from "U8" to "Empty chars", then "Notes in between", "Label alone", the Japanese
  // label and the level end that closed nothing: 8 + 4 = 12. The indexes below count on this,
  // hence ASSERT.
  ASSERT_EQ(section["children"].size(), 12u);
  EXPECT_EQ(section["parts"][0], json({{"note", "a note after the size"}}));
  // Each note names the record it came ahead of; the value came after the size and so has no
  // "before".
  const json& early = section["children"][8];
  EXPECT_EQ(early["parts"][0], json({{"note", "straight after the label"}, {"before", "offset"}}));
  EXPECT_EQ(early["parts"][1], json({{"note", "between offset and size"}, {"before", "size"}}));
  EXPECT_EQ(early["parts"][2]["type"], "u16");
  EXPECT_FALSE(early["parts"][2].contains("before"));
  EXPECT_EQ(section["end"], 1);
  const json& labelAlone = section["children"][9];
  EXPECT_EQ(labelAlone["label"], "Label alone");
  EXPECT_FALSE(labelAlone.contains("offset"));
  EXPECT_EQ(labelAlone["children"][0]["label"], "Deeper");
  EXPECT_EQ(labelAlone["end"], 2);
  EXPECT_FALSE(labelAlone["children"][0].contains("end"));
  const json& japanese = section["children"][10];
  EXPECT_EQ(japanese["label"], "日本");
  EXPECT_FALSE(japanese.contains("labelBytes"));
  EXPECT_EQ(japanese["parts"][0]["bytes"], "81");
  EXPECT_EQ(section["children"][11], json({{"kind", "end"}, {"level", 3}}));
  EXPECT_EQ(tree["children"][1]["label"], "After the section");
}

TEST(HostJson, ValuesAreGivenByTheirFormat) {
  SFStream s;
  EmitFileName(&s, "x.psd");
  EmitItemU16(&s, "Channels", kFieldLevel, 12, 3);
  EmitItemI16(&s, "Top", kFieldLevel, 0, -10);
  // In the record this is 53 50 42 38, low byte first. Its characters are read from the highest
  // byte down, 38 42 50 53, which gives 8BPS.
  const uint32_t signature = 0x38425053;
  EmitItem(&s, "Signature", kFieldLevel, 0, 4, &signature, kBits32);
  EmitItem(&s, "Name", kFieldLevel, 0, 2, "\x93\xfa", kChars);
  EmitItemDouble(&s, "Opacity", kFieldLevel, 0, 0.25);
  EmitItemWord64(&s, "Word", kFieldLevel, 0, 0x4142434445464748ull);
  const char odd[3] = {1, 2, 3};
  EmitItem(&s, "Odd", kFieldLevel, 0, 3, odd, kSigned);
  const json fields = TreeOf(Bytes(s))["children"];

  // The bytes are in record order, low byte first: -10 is 0xFFF6 in sixteen bits and so F6FF. The
  // three-byte value has no number to show and is null.
  const struct {
    const char* type;
    json value;
    const char* bytes;
  } kCases[] = {
      {"u16", 3, "0300"},
      {"i16", -10, "F6FF"},
      {"x32", "0x38425053", "53504238"},
      // Without the file at hand, 8-bit text is not known for the plug-in's
      // converted text: not UTF-8, it reads as Windows-1252.
      {"chars", "\u201C\u00FA", "93FA"},
      {"f64", 0.25, "000000000000D03F"},
      {"x64", "0x4142434445464748", "4847464544434241"},
      {"bytes", nullptr, "010203"},
  };
  // The loop takes the fields by the table's index, so a differing count has to end the test here.
  ASSERT_EQ(fields.size(), std::size(kCases));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const json& value = fields[i]["parts"][0];
    SCOPED_TRACE(fields[i]["label"].get<std::string>());
    EXPECT_EQ(value["type"], kCases[i].type);
    EXPECT_EQ(value["value"], kCases[i].value);
    EXPECT_EQ(value["recordBytes"], kCases[i].bytes) << "the bytes as the record holds them";
    EXPECT_FALSE(value.contains("bytes"));
  }
  EXPECT_EQ(fields[3]["parts"][0]["encoding"], "windows-1252");
  EXPECT_FALSE(fields[0]["parts"][0].contains("encoding"));
  EXPECT_EQ(fields[2]["parts"][0]["chars"], "8BPS");
  EXPECT_EQ(fields[5]["parts"][0]["chars"], "ABCDEFGH");
}

TEST(HostJson, TheDocumentSaysWhereAnIncompleteAnalysisStopped) {
  SFStream s;
  EmitFileName(&s, "x.psd");
  EmitItem(&s, "Section", 1, 0, 40, nullptr, 0);
  std::vector<decode::Item> items;
  std::string error;
  const std::string data = Bytes(s);
  ASSERT_TRUE(decode::Decode(reinterpret_cast<const uint8_t*>(data.data()), data.size(), items, error));
  host::DocumentInfo info;
  info.file = "dir/x.psd";
  info.fileSize = 33;
  info.complete = false;
  // Short of the file's 33 bytes, so the stop holds just an offset and a message. The check below
  // compares the whole object and would fail on an added member.
  info.stopOffset = 21;
  info.stopMessage = "[ZUD_PLUGIN] Wrong layer records block!";
  const json d = testing::DocumentJson(items, info);
  EXPECT_EQ(d["zudhost"], 2);
  EXPECT_EQ(d["file"], "dir/x.psd");
  EXPECT_EQ(d["fileSize"], 33);
  EXPECT_EQ(d["complete"], false);
  EXPECT_EQ(d["stop"], json({{"offset", 21}, {"message", "[ZUD_PLUGIN] Wrong layer records block!"}}));
  EXPECT_TRUE(d["report"].is_null());
  EXPECT_EQ(d["tree"]["children"][0]["label"], "Section");
  EXPECT_EQ(d["warnings"], json::array());
  EXPECT_EQ(d["rollbacks"], 0);
  EXPECT_EQ(json::parse(host::JsonText(d)), d);

  // A stop at the end of the file says so, with the node being read.
  info.stopOffset = 33;
  // With the stop at byte 33 of 33, "fileEnds" and "reading" join the object.
  info.stopAtEnd = true;
  info.stopReading = "Section";
  info.warnings = {"[Warning Dialog] a warning"};
  const json end = testing::DocumentJson(items, info);
  EXPECT_EQ(end["stop"], json({{"offset", 33}, {"message", "[ZUD_PLUGIN] Wrong layer records block!"},
                               {"fileEnds", 33}, {"reading", "Section"}}));
  EXPECT_EQ(end["warnings"], json({"[Warning Dialog] a warning"}));
  EXPECT_EQ(host::DocumentJsonText(data, info), host::JsonText(end));
}

// Every file that analyses: the document holds every record of its data.
TEST(HostJson, RealAndSampleDataComeBackByteForByte) {
  // These two give the test something to check without corpus files; both must then analyse for
  // the count at the end to reach 2.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
      {"sample.psd", testing::SampleLayeredDocument().bytes()},
      {"sample_flat.psd", testing::SampleDocument().bytes()},
  };
  for (const std::string& path : CorpusFiles()) files.emplace_back(path.substr(path.find_last_of('/') + 1), ReadFile(path));
  int checked = 0;
  for (const auto& file : files) {
    const testing::RunResult r = Analyze(file.first, file.second, false);
    // No data means that the file did not analyse. Such files are skipped, and the count at the
    // end keeps the test from passing when all are.
    if (r.size == 0) continue;
    const std::string data(r.data.begin(), r.data.end());
    EXPECT_EQ(Reencode(TreeOf(data)), data) << file.first;
    ++checked;
  }
  EXPECT_GE(checked, 2);
}

// The text zudhost --json prints is written straight from the items: it must
// be the text of the document, character for character, whatever it holds.
TEST(HostJson, TheDirectTextIsTheDocumentsText) {
  SFStream s;
  EmitFileName(&s, "x \"quoted\"\\.psd");
  EmitItem(&s, "Section", 1, 0, 40, nullptr, 0);
  EmitNote(&s, "a note\twith a tab");
  EmitItemU8(&s, "U8", kFieldLevel, 0, 200);
  EmitItemI32(&s, "I32", kFieldLevel, 3, -70000);
  // 0.1 has no exact binary form, 1e-7 needs an exponent, 100.0 has to keep its point, and NaN and
  // infinity have no JSON number at all; both writers must settle on the same text for each.
  for (double d : {1.5, 0.1, -2e300, 1e-7, 100.0, std::nan(""), HUGE_VAL}) EmitItemDouble(&s, "Double", kFieldLevel, 7, d);
  EmitItemWord64(&s, "Word64", kFieldLevel, 15, 0x0102030405060708ull);
  EmitItem64U16(&s, "64-bit offset", kFieldLevel, 0x100000000ull, 7);
  const char odd[3] = {1, 2, 3};
  EmitItem(&s, "Odd width", kFieldLevel, 23, 3, odd, kUnsigned);
  EmitItem(&s, "Odd signed", kFieldLevel, 23, 3, odd, kSigned);
  EmitItem(&s, "Control chars", kFieldLevel, 26, 3, "\x01\x7F\"", kChars);
  EmitLabel(&s, "Notes in between", kFieldLevel);
  EmitNote(&s, "straight after the label");
  EmitOffset(&s, 26);
  EmitNote(&s, "between offset and size");
  EmitSize(&s, 2);
  EmitLabel(&s, "\x93\xfa\x96\x7b", 2);
  EmitText(&s, "\x81");
  EmitLevelEnd(&s, 2);
  EmitLevelEnd(&s, 3);
  EmitLevelEnd(&s, 1);
  // The stream built above comes first, so there is something to compare even without corpus
  // files.
  std::vector<std::string> streams = {Bytes(s)};
  for (const std::string& path : CorpusFiles({".psd", ".psb"})) {
    const testing::RunResult r = Analyze(path.substr(path.find_last_of('/') + 1), ReadFile(path), true);
    if (r.size) streams.emplace_back(r.data.begin(), r.data.end());
  }
  // The report holds line ends and a two-byte Shift-JIS character, so that both escaping and
  // conversion are needed.
  host::DocumentInfo complete;
  complete.file = "dir/x.psd";
  complete.fileSize = 33;
  complete.hasReport = true;
  complete.report = "line one\r\nline \x93\xfa\r\n";
  // Leaves the file and the stop offset at their defaults; the line break in the message needs
  // escaping.
  host::DocumentInfo stopped;
  stopped.complete = false;
  stopped.stopMessage = "cut\nshort";
  // A path that is not UTF-8, a stop with its offset, a plain report.
  host::DocumentInfo stoppedAt;
  stoppedAt.file = "d\xE9j\xE0/\"x\".psd";
  stoppedAt.fileSize = 0;
  stoppedAt.complete = false;
  stoppedAt.stopOffset = 1234;
  stoppedAt.stopMessage = "\x01 bad \\ \xFF";
  stoppedAt.hasReport = true;
  stoppedAt.report = "plain\r\n";
  for (const std::string& data : streams) {
    std::vector<decode::Item> items;
    std::string error;
    ASSERT_TRUE(decode::Decode(reinterpret_cast<const uint8_t*>(data.data()), data.size(), items, error));
    for (const host::DocumentInfo& info : {complete, stopped, stoppedAt})
      EXPECT_EQ(host::DocumentJsonText(data, info), host::JsonText(testing::DocumentJson(items, info))) << items[0].label;
  }
  // Empty data has no items, yet both writers still have to give a document, and the same one.
  for (const host::DocumentInfo& info : {complete, stopped, stoppedAt})
    EXPECT_EQ(host::DocumentJsonText("", info), host::JsonText(testing::DocumentJson({}, info)));
}

// Strings with a character that needs escaping or converting anywhere in
// them: the direct text escapes it as the document's serialiser does,
// whatever the string's length and the character's place.
TEST(HostJson, TheDirectTextEscapesAnyCharacterAtAnyPlace) {
  const std::string kNeedCare[] = {"\"", "\\", "\x01", "\x08", "\t", "\n", "\x0C", "\r",
                                   "\x1F", "\x7F", "\x93\xfa", "\x81", "\xFF", "</", "<!--"};
  SFStream s;
  EmitFileName(&s, "x.psd");
  for (const std::string& special : kNeedCare) {
    // Lengths 0 to 17 with each insertion place give 1 + 2 + ... + 18 = 171 texts for one special
    // string. Each text goes in as a label, a value and a note, so the escaping is tried in all
    // three.
    for (size_t length = 0; length <= 17; ++length) {
      for (size_t at = 0; at <= length; ++at) {
        std::string text(length, 'x');
        for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i);
        text.insert(at, special);
        EmitItem(&s, text.c_str(), kFieldLevel, 0, static_cast<int>(text.size()), text.c_str(), kChars);
        EmitNote(&s, text.c_str());
      }
    }
    uint32_t pattern;
    // The three characters added make up four bytes even for a one-byte special string, so the
    // copy stays within the text. A four-byte string such as "<!--" fills the pattern alone.
    std::memcpy(&pattern, (special + "\"\\\x01").data(), 4);
    EmitItem(&s, "Pattern", kFieldLevel, 0, 4, &pattern, kBits32);
  }
  const std::string data = Bytes(s);
  std::vector<decode::Item> items;
  std::string error;
  ASSERT_TRUE(decode::Decode(reinterpret_cast<const uint8_t*>(data.data()), data.size(), items, error)) << error;
  host::DocumentInfo info;
  info.file = "x.psd";
  EXPECT_EQ(host::DocumentJsonText(data, info), host::JsonText(testing::DocumentJson(items, info)));
}

// ---- The run that keeps its data ----

// A document cut short anywhere: the data kept is the full run's data as far
// as it got, and says where the file stood.
TEST(HostPartialRun, ACutDocumentKeepsTheItemsUpToTheFailure) {
  const std::vector<uint8_t> whole = testing::SampleLayeredDocument().bytes();
  const testing::RunResult full = Analyze("cut.psd", whole, false);
  ASSERT_GT(full.size, 0u);
  std::vector<decode::Item> fullItems;
  std::string error;
  ASSERT_TRUE(decode::Decode(full.data.data(), full.data.size(), fullItems, error));

  // Cut inside the header, the resources and the layer section (a cut in the
  // image data is a warning, not a failure).
  for (size_t cut : {size_t{20}, size_t{40}, whole.size() / 3, whole.size() / 2}) {
    SCOPED_TRACE(cut);
    const std::vector<uint8_t> bytes(whole.begin(), whole.begin() + cut);
    EXPECT_EQ(Analyze("cut.psd", bytes, false).size, 0u) << "the export stays all or nothing";
    // The same file name as in the full run, since the data begins with a name item and the items
    // are compared line by line.
    const std::string path = testing::WriteTemp("cut.psd", bytes);
    KeptRun run;
    EXPECT_EQ(AnalyzeFileKeepingData(Analyzer(), path.c_str(), true, &run), 0);
    EXPECT_FALSE(run.ok);
    EXPECT_FALSE(run.hasReport);
    EXPECT_NE(CurrentError().code, 0u) << "the failure's code survives reading the data back";
    EXPECT_GT(run.position, 0);
    EXPECT_LE(run.position, static_cast<int64_t>(cut));
    std::vector<decode::Item> items;
    // The result is not checked: the data may end in the middle of a record, and the items decoded
    // before that point are what counts.
    decode::Decode(run.data.data(), run.data.size(), items, error);
    // At least two items, so that the loop still compares one after leaving out the last; no more
    // than the full run has, so that fullItems[i] stays in range.
    ASSERT_GE(items.size(), 2u);
    ASSERT_LE(items.size(), fullItems.size());
    // The last item may be cut short; the ones before are the full run's.
    for (size_t i = 0; i + 1 < items.size(); ++i) EXPECT_EQ(decode::DumpLine(items[i]), decode::DumpLine(fullItems[i]));
  }
}

// Runs the same bytes through the export and through the run that keeps its data, and expects
// equal data and equal reports. The position must have reached the end of the file.
TEST(HostPartialRun, ASuccessfulRunKeepsWhatTheExportHandsOut) {
  const std::vector<uint8_t> bytes = testing::SampleLayeredDocument().bytes();
  const testing::RunResult viaExport = Analyze("whole.psd", bytes, true);
  const std::string path = testing::WriteTemp("whole.psd", bytes);
  KeptRun run;
  EXPECT_EQ(AnalyzeFileKeepingData(Analyzer(), path.c_str(), true, &run), 1);
  EXPECT_TRUE(run.ok);
  EXPECT_EQ(run.data, viaExport.data);
  EXPECT_TRUE(run.hasReport);
  EXPECT_EQ(run.report, viaExport.report);
  EXPECT_EQ(run.position, static_cast<int64_t>(bytes.size()));
}

TEST(HostPartialRun, AFileThatDoesNotOpenKeepsNothing) {
  KeptRun run;
  EXPECT_EQ(AnalyzeFileKeepingData(Analyzer(), testing::TempPath("missing.psd").c_str(), false, &run), 0);
  EXPECT_TRUE(run.data.empty());
  // -1 is no place in a file, so a run that never read is told from one that stopped at offset 0.
  EXPECT_EQ(run.position, -1);
  EXPECT_EQ(CurrentError().code, 4u);  // file open error
}

// ---- zudhost --json end to end ----

std::string RunCommand(const std::string& command) {
  // Gives the command's standard output as it stands, and an empty string when the pipe cannot be
  // opened. The exit status is not looked at, so callers judge by the output alone.
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  pclose(pipe);
  return out;
}

// Every field's "fileBytes" are its first bytes in the file, as they stand
// there; `checked` counts the fields.
void ExpectFileBytes(const json& item, const std::string& file, size_t& checked) {
  // An item without both an offset and a size has no bytes to compare and is passed over, but its
  // children are still visited.
  if (item.value("kind", "") == "field" && item.contains("offset") && item.contains("size")) {
    const uint64_t offset = item["offset"], size = item["size"];
    std::string want;
    // An offset at or past the end gives no bytes; testing that first also keeps the subtraction
    // from wrapping round. Otherwise the smallest of size, cap and what is left counts: size 10 at
    // offset 95 of a 100-byte file gives 5 bytes.
    if (offset < file.size()) want = file.substr(offset, std::min<uint64_t>({size, host::kFileBytesPerField, file.size() - offset}));
    ASSERT_TRUE(item.contains("fileBytes")) << item.dump();
    EXPECT_EQ(Unhex(item["fileBytes"]), want) << item["label"];
    ++checked;
  }
  for (const json& child : item.value("children", json::array())) ExpectFileBytes(child, file, checked);
}

TEST(HostJson, ZudhostPrintsOneDocumentALineThatHoldsTheRawData) {
  // The test runs the built program and has to be told where it is; without the variable it fails
  // here instead of passing without a check.
  const char* build = std::getenv("ZUD_BUILD_DIR");
  ASSERT_NE(build, nullptr);
  const std::string host = std::string(build) + "/zudhost";
  std::vector<std::string> files = {testing::WriteTemp("sample.psd", testing::SampleLayeredDocument().bytes()),
                                    testing::WriteTemp("sample_flat.psd", testing::SampleDocument().bytes())};
  for (const std::string& path : CorpusFiles({".psd", ".aco", ".atn"})) files.push_back(path);
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    // --raw prints the records themselves, against which the re-encoded tree is compared. Error
    // output is dropped in both runs, so that messages do not mix with the data.
    const std::string raw = RunCommand("'" + host + "' --raw '" + path + "' 2>/dev/null");
    if (raw.empty()) continue;  // a file that fails
    const std::string out = RunCommand("'" + host + "' --json '" + path + "' 2>/dev/null");
    ASSERT_FALSE(out.empty());
    // The first newline found must be the last character, which rules out a second line as well as
    // a missing line end.
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line";
    // With exceptions off, text that does not parse gives a discarded value, and the check below
    // reports it together with the path from the trace.
    const json d = json::parse(out, nullptr, false);
    ASSERT_FALSE(d.is_discarded());
    EXPECT_EQ(d["complete"], true);
    EXPECT_EQ(d["file"], path);
    EXPECT_EQ(d["fileSize"], ReadFile(path).size());
    EXPECT_TRUE(d["report"].is_string());
    EXPECT_EQ(Reencode(d["tree"]), raw);
    size_t fields = 0;
    const std::vector<uint8_t> bytes = ReadFile(path);
    ExpectFileBytes(d["tree"], std::string(bytes.begin(), bytes.end()), fields);
    // A tree without fields would pass the byte check above with nothing compared.
    EXPECT_GT(fields, 0u);
  }
}

}  // namespace
}  // namespace zud
