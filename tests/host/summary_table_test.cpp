// The summary table fits the width it is given, whatever the lengths of the
// names, messages and times in it; long names keep their start and end.
#include "host/views/summary.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace zud {
namespace host {
namespace {

// Columns of a UTF-8 line: its characters (the table holds no wide ones here).
size_t Columns(const std::string& line) {
  size_t n = 0;
  for (unsigned char c : line) n += (c & 0xC0) != 0x80;
  return n;
}

SummaryRow Row(const std::string& file, const std::string& message, double ms) {
  SummaryRow r;
  r.file = r.path = file;
  r.kind = "document";
  r.message = message;
  r.milliseconds = ms;
  return r;
}

TEST(SummaryTable, EveryRowFitsTheWidth) {
  const std::string longName = "sub/a-very-long-file-name-that-goes-on-and-on-and-on.psd";
  const std::string longMessage = "[ZUD_PLUGIN] Wrong image resource section block! and more words after it";
  const struct {
    const char* what;
    std::vector<SummaryRow> rows;
    size_t width;
  } cases[] = {
      {"short rows in 100", {Row("a.psd", "12 items", 0.1)}, 100},
      {"a long name and message in 60", {Row(longName, longMessage, 0.1)}, 60},
      {"a slow file's wide time in 60", {Row(longName, longMessage, 12345.6), Row("b.psd", "3 items", 0.2)}, 60},
      {"a slow file's wide time in 50", {Row(longName, longMessage, 12345.6)}, 50},
  };
  for (const auto& c : cases) {
    const std::string table = SummaryTable(c.rows, c.width);
    std::istringstream in(table);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), c.rows.size() + 2) << c.what << "\n" << table;  // the header, the rows, the total
    for (size_t i = 0; i + 1 < lines.size(); ++i)
      EXPECT_LE(Columns(lines[i]), c.width) << c.what << ": " << lines[i];
  }
  // A name that is cut keeps its start and its end.
  const std::string table = SummaryTable({Row(longName, longMessage, 12345.6)}, 60);
  EXPECT_NE(table.find("sub/"), std::string::npos) << table;
  EXPECT_NE(table.find("on.psd"), std::string::npos) << table;
}

}  // namespace
}  // namespace host
}  // namespace zud
