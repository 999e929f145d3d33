/*
 * Runs many files through a verdict and an analysis and prints a table with one row for each.
 * RunSummary has ExpandPaths turn the paths into files, SummarizeFile make a row of each in turn,
 * and SummaryTable lay the rows out once the last is in, since the column widths depend on them
 * all. The failed rows then decide the exit code. Progress goes to standard error and the table to
 * standard output, so redirecting the table leaves the bar on the terminal.
 */
#include "host/views/summary.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include "host/views/columns.h"
#include "host/views/file_kinds.h"
#include "host/views/file_text.h"
#include "host/views/host_texts.h"
#include "record_reader/record_walker.h"

namespace zud {
namespace host {
namespace {

namespace fs = std::filesystem;

constexpr size_t kDefaultWidth = 100;
// The columns shrink to these two widths in a first round, and to kLeastColumn in a second when
// that is not enough.
constexpr size_t kNarrowestFileColumn = 16;
constexpr size_t kNarrowestMessageColumn = 16;
constexpr size_t kLeastColumn = 6;  // a start, "…" and an end

bool IsTerminal(std::FILE* f) {
#ifdef _WIN32
  return _isatty(_fileno(f)) != 0;
#else
  return isatty(fileno(f)) != 0;
#endif
}

std::string SideFileKind(const std::string& file) {
  const SideFileRow* row = SideFileRowOf(file);
  return Text(row ? row->text : HostText::KindSideFile);
}

// The first characters of `s` that fit in `width` columns.
std::string Head(const std::string& s, size_t width) {
  size_t end = 0, used = 0;
  while (end < s.size()) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so `next` moves past them and a
    // character is measured and kept whole. A wide one that no longer fits can leave the last
    // column unused.
    size_t next = end + 1;
    while (next < s.size() && (static_cast<unsigned char>(s[next]) & 0xC0) == 0x80) ++next;
    const size_t w = Width(s.substr(end, next - end));
    if (used + w > width) break;
    used += w;
    end = next;
  }
  return s.substr(0, end);
}

// The last characters of `s` that fit in `width` columns.
std::string Tail(const std::string& s, size_t width) {
  size_t start = s.size(), used = 0;
  while (start > 0) {
    size_t prev = start - 1;
    while (prev > 0 && (static_cast<unsigned char>(s[prev]) & 0xC0) == 0x80) --prev;
    const size_t w = Width(s.substr(prev, start - prev));
    if (used + w > width) break;
    used += w;
    start = prev;
  }
  return s.substr(start);
}

// A file name within `width` columns: its start and its end, "…" between.
std::string ShortName(const std::string& s, size_t width) {
  if (Width(s) <= width) return s;
  // One column goes to the "…". For a width of 16, 15 are left: 5 for the start and 10 for the
  // end. `width` must not be 0 for a text that needs cutting, or the subtraction wraps;
  // SummaryTable shrinks no column below kLeastColumn.
  const size_t keep = width - 1;
  return Head(s, keep / 3) + "…" + Tail(s, keep - keep / 3);
}

// A message within `width` columns: its start and "…".
std::string ShortMessage(const std::string& s, size_t width) {
  if (Width(s) <= width) return s;
  return Head(s, width - 1) + "…";
}

void DrawProgress(size_t done, size_t total, const std::string& file) {
  const int kBar = 30;
  // 3 files of 12 fill 3 * 30 / 12 = 7 marks. No files at all give a full bar instead of a
  // division by zero.
  const int filled = total ? static_cast<int>(done * kBar / total) : kBar;
  std::string name = file.size() > 40 ? "..." + file.substr(file.size() - 37) : file;
  std::fprintf(stderr, "\r\033[K[%s%s] %zu/%zu %s", std::string(static_cast<size_t>(filled), '#').c_str(),
               std::string(static_cast<size_t>(kBar - filled), '.').c_str(), done, total,
               TerminalUtf8(name).c_str());
  std::fflush(stderr);
}

const char* ResultText(SummaryResult r) {
  switch (r) {
    case SummaryResult::Ok: return Text(HostText::ResultOk);
    case SummaryResult::Warning: return Text(HostText::ResultWarning);
    case SummaryResult::Failed: return Text(HostText::ResultFailed);
    case SummaryResult::Skipped: return Text(HostText::ResultSkipped);
  }
  return "";
}

// The last part of a folder's path as given ("corpus" of "../shared/corpus/").
std::string FolderName(const std::string& path) {
  // Slashes at the end go first, or the part behind the last slash would be empty.
  std::string p = path;
  while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  const size_t cut = p.find_last_of("/\\");
  return cut == std::string::npos ? p : p.substr(cut + 1);
}

}  // namespace

SummaryRow SummarizeFile(const SummaryFile& file, const VerdictFn& verdict, const AnalyzeFn& analyze) {
  SummaryRow row;
  row.file = file.name;
  row.path = file.path;
  const FileVerdict v = verdict(file.path);
  // A file that cannot be read fails even when it was found in a folder; the refusal below fails
  // only a file that was named itself.
  if (!v.unreadable.empty()) {
    row.kind = "-";
    row.result = SummaryResult::Failed;
    row.message = v.unreadable;
    return row;
  }
  row.kind = v.support == 1 ? Text(HostText::KindDocument) : v.support == 2 ? SideFileKind(file.path) : "-";
  if (v.support == 0) {
    row.result = file.named ? SummaryResult::Failed : SummaryResult::Skipped;
    row.message = Format(HostText::NotRead, v.refused.c_str());
    return row;
  }
  // The time is that of the analysis alone, without the verdict or the walk below, and is kept
  // when the analysis fails.
  const auto start = std::chrono::steady_clock::now();
  const Analysis a = analyze(file.path);
  row.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!a.ok) {
    row.result = SummaryResult::Failed;
    row.message = a.error;
    return row;
  }
  // Walks the records to count nodes and fields and to find rollback notes, which make the row a
  // Warning even when the analysis gave none.
  decode::Walker walker(a.data);
  decode::ItemView item;
  size_t count = 0, rollbacks = 0;
  while (walker.Next(item)) {
    count += item.kind == decode::Item::Node || item.kind == decode::Item::Field;
    if (item.partCount)
      item.ForEachPart([&](const decode::PartView& p) { rollbacks += p.kind == decode::Part::Note && IsRollbackNote(p.bytes); });
  }
  // The loop also ends at a malformed record, so the count is used only once Failed has been ruled
  // out.
  if (walker.Failed()) {
    row.result = SummaryResult::Failed;
    row.message = walker.Error();
    return row;
  }
  row.result = a.warnings.empty() && rollbacks == 0 ? SummaryResult::Ok : SummaryResult::Warning;
  row.message = Format(count == 1 ? HostText::ItemsOne : HostText::ItemsMany, count);
  for (const std::string& w : a.warnings) row.message += "; " + w;
  if (rollbacks) row.message += "; " + Format(HostText::RollbacksShort, rollbacks);
  return row;
}

std::vector<SummaryFile> ExpandPaths(const std::vector<std::string>& paths) {
  std::vector<SummaryFile> files;
  for (const std::string& path : paths) {
    std::error_code error;
    // With an error code, a path that does not exist gives false, not an exception, and stays in
    // the list for its row to report.
    if (!fs::is_directory(fs::u8path(path), error)) {
      files.push_back(SummaryFile{path, path, true});
      continue;
    }
    std::vector<std::string> found;
    const fs::path top = fs::u8path(path);
    for (fs::recursive_directory_iterator it(top, error), end; !error && it != end; it.increment(error)) {
      // Has its own error code: an entry whose type cannot be read is passed over without ending
      // the walk, which setting `error` would do.
      std::error_code typeError;
      if (it->is_regular_file(typeError)) found.push_back(it->path().u8string());
    }
    std::sort(found.begin(), found.end());
    const std::string folder = FolderName(path);
    for (const std::string& f : found) {
      std::error_code relError;
      const fs::path below = fs::u8path(f).lexically_relative(top);
      // Under "shared/corpus" the file "a/b" is named "corpus/a/b"; under "." it is just "a/b".
      const std::string name = below.empty() ? f : (folder == "/" || folder == "." ? "" : folder + "/") + below.generic_u8string();
      files.push_back(SummaryFile{f, name, false});
    }
  }
  return files;
}

size_t SummaryWidth() {
  if (const char* columns = std::getenv("COLUMNS")) {
    const long n = std::strtol(columns, nullptr, 10);
    // Text that is no number reads as 0 and so falls through to the terminal's own width, like a
    // value outside the range.
    if (n >= 40 && n <= 10000) return static_cast<size_t>(n);
  }
#ifdef _WIN32
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (_isatty(_fileno(stdout)) && GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info))
    return static_cast<size_t>(info.srWindow.Right - info.srWindow.Left + 1);
#else
  struct winsize w;
  if (isatty(fileno(stdout)) && ioctl(fileno(stdout), TIOCGWINSZ, &w) == 0 && w.ws_col >= 40) return w.ws_col;
#endif
  // Into a file or a pipe the rows are whole, however wide.
  return IsTerminal(stdout) ? kDefaultWidth : SIZE_MAX;
}

std::string SummaryTable(const std::vector<SummaryRow>& rows, size_t width) {
  std::vector<std::vector<std::string>> cells = {{Text(HostText::SummaryFile), Text(HostText::SummaryKind),
                                                  Text(HostText::SummaryResult), Text(HostText::SummaryMessage),
                                                  Text(HostText::SummaryTime)}};
  size_t ok = 0, warned = 0, failed = 0, skipped = 0;
  double total = 0;
  for (const SummaryRow& r : rows) {
    char time[32] = "-";
    if (r.milliseconds >= 0) std::snprintf(time, sizeof time, "%.1f ms", r.milliseconds);
    // Names and messages pass through TerminalUtf8 before their widths are taken, so that what is
    // measured is what is printed.
    cells.push_back({TerminalUtf8(r.file), r.kind, ResultText(r.result), TerminalUtf8(r.message), time});
    ok += r.result == SummaryResult::Ok;
    warned += r.result == SummaryResult::Warning;
    failed += r.result == SummaryResult::Failed;
    skipped += r.result == SummaryResult::Skipped;
    // Rows that were not analysed hold -1, which must not lower the total.
    if (r.milliseconds > 0) total += r.milliseconds;
  }
  std::vector<size_t> widths(5, 0);
  for (const auto& line : cells)
    for (size_t c = 0; c < 5; ++c) widths[c] = std::max(widths[c], Width(line[c]));
  // Too wide: the message column gives way first, then the file column.
  const size_t gaps = 4 * 2;
  auto tableWidth = [&]() { return widths[0] + widths[1] + widths[2] + widths[3] + widths[4] + gaps; };
  if (tableWidth() > width) {
    // Widths of 60, 10, 7, 20 and 8 with 8 for the gaps make 113. For a `width` of 80 the message
    // gives 4 and stops at 16, then the file column gives the other 29 and ends at 31. The test
    // before each subtraction keeps a column already below its limit from wrapping. When both
    // columns are at their least, the table stays wider than `width`.
    const size_t over = tableWidth() - width;
    const size_t fromMessage = std::min(over, widths[3] > kNarrowestMessageColumn ? widths[3] - kNarrowestMessageColumn : 0);
    widths[3] -= fromMessage;
    if (tableWidth() > width)
      widths[0] -= std::min(tableWidth() - width, widths[0] > kNarrowestFileColumn ? widths[0] - kNarrowestFileColumn : 0);
    // Still too wide (a slow file's longer time, say): both give way further, to a few characters.
    if (tableWidth() > width)
      widths[3] -= std::min(tableWidth() - width, widths[3] > kLeastColumn ? widths[3] - kLeastColumn : 0);
    if (tableWidth() > width)
      widths[0] -= std::min(tableWidth() - width, widths[0] > kLeastColumn ? widths[0] - kLeastColumn : 0);
  }
  std::string out;
  for (auto& line : cells) {
    line[0] = ShortName(line[0], widths[0]);
    line[3] = ShortMessage(line[3], widths[3]);
    std::string text;
    for (size_t c = 0; c < 4; ++c) text += Pad(line[c], widths[c]) + "  ";
    text += std::string(widths[4] - std::min(widths[4], Width(line[4])), ' ') + line[4];  // times line up on the right
    out += text + "\n";
  }
  return out + Format(rows.size() == 1 ? HostText::SummaryTotalOne : HostText::SummaryTotal, rows.size(), ok, warned,
                      failed, skipped, total) +
         "\n";
}

int RunSummary(const std::vector<std::string>& paths, const VerdictFn& verdict, const AnalyzeFn& analyze) {
  const std::vector<SummaryFile> files = ExpandPaths(paths);
  const bool progress = IsTerminal(stderr);
  std::vector<SummaryRow> rows;
  for (size_t i = 0; i < files.size(); ++i) {
    // Drawn before the file is worked on: the count is of finished files, the name that of the one
    // in hand.
    if (progress) DrawProgress(i, files.size(), files[i].name);
    rows.push_back(SummarizeFile(files[i], verdict, analyze));
  }
  if (progress) {
    DrawProgress(files.size(), files.size(), "");
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
  }
  const std::string table = SummaryTable(rows, SummaryWidth());
  std::fwrite(table.data(), 1, table.size(), stdout);
  // Warnings and skipped files leave the exit code at 0.
  for (const SummaryRow& r : rows)
    if (r.result == SummaryResult::Failed) return 1;
  return 0;
}

}  // namespace host
}  // namespace zud
