#include "host/views/summary.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "record_reader/record_walker.h"

namespace zud {
namespace host {
namespace {

namespace fs = std::filesystem;

bool StderrIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(fileno(stderr)) != 0;
#endif
}

std::string LowerExtension(const std::string& file) {
  const size_t slash = file.find_last_of("/\\");
  const size_t dot = file.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  std::string ext = file.substr(dot);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext;
}

std::string SideFileKind(const std::string& file) {
  static const struct {
    const char* extension;
    const char* kind;
  } kKinds[] = {{".atn", "actions"}, {".aco", "swatches"}, {".act", "color table"},
                {".acv", "curves"},  {".crv", "curves"},   {".ado", "duotone options"}};
  const std::string ext = LowerExtension(file);
  for (const auto& k : kKinds)
    if (ext == k.extension) return k.kind;
  return "side file";
}

// Characters rather than bytes, for lining up UTF-8 columns.
size_t Width(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

std::string Pad(const std::string& s, size_t width) { return s + std::string(width - std::min(width, Width(s)), ' '); }

void DrawProgress(size_t done, size_t total, const std::string& file) {
  const int kBar = 30;
  const int filled = total ? static_cast<int>(done * kBar / total) : kBar;
  std::string name = file.size() > 40 ? "..." + file.substr(file.size() - 37) : file;
  std::fprintf(stderr, "\r\033[K[%s%s] %zu/%zu %s", std::string(static_cast<size_t>(filled), '#').c_str(),
               std::string(static_cast<size_t>(kBar - filled), '.').c_str(), done, total, name.c_str());
  std::fflush(stderr);
}

SummaryRow RunOne(const std::string& file, const SupportedFn& supported, const AnalyzeFn& analyze) {
  SummaryRow row;
  row.file = file;
  std::error_code error;
  if (!fs::is_regular_file(fs::u8path(file), error)) {
    row.kind = "-";
    row.result = "failed";
    row.message = fs::exists(fs::u8path(file), error) ? "not a regular file" : "no such file or folder";
    return row;
  }
  const int support = supported(file);
  row.kind = support == 1 ? "document" : support == 2 ? SideFileKind(file) : "-";
  if (support == 0) {
    row.result = "skipped";
    row.message = "not a file the plug-in takes";
    return row;
  }
  const auto start = std::chrono::steady_clock::now();
  const Analysis a = analyze(file);
  row.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!a.ok) {
    row.result = "failed";
    row.message = a.error;
    return row;
  }
  decode::Walker walker(a.data);
  decode::ItemView item;
  size_t count = 0;
  while (walker.Next(item)) count += item.kind == decode::Item::Node || item.kind == decode::Item::Field;
  if (walker.Failed()) {
    row.result = "failed";
    row.message = walker.Error();
    return row;
  }
  row.result = "ok";
  row.message = std::to_string(count) + (count == 1 ? " item" : " items");
  return row;
}

}  // namespace

std::vector<std::string> ExpandPaths(const std::vector<std::string>& paths) {
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    std::error_code error;
    if (!fs::is_directory(fs::u8path(path), error)) {
      files.push_back(path);
      continue;
    }
    std::vector<std::string> found;
    for (fs::recursive_directory_iterator it(fs::u8path(path), error), end; !error && it != end; it.increment(error)) {
      std::error_code typeError;
      if (it->is_regular_file(typeError)) found.push_back(it->path().u8string());
    }
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  return files;
}

std::string SummaryTable(const std::vector<SummaryRow>& rows) {
  std::vector<std::vector<std::string>> cells = {{"File", "Kind", "Result", "Message", "Time"}};
  size_t ok = 0, failed = 0, skipped = 0;
  double total = 0;
  for (const SummaryRow& r : rows) {
    char time[32] = "-";
    if (r.milliseconds >= 0) std::snprintf(time, sizeof time, "%.1f ms", r.milliseconds);
    cells.push_back({r.file, r.kind, r.result, r.message, time});
    ok += r.result == "ok";
    failed += r.result == "failed";
    skipped += r.result == "skipped";
    if (r.milliseconds > 0) total += r.milliseconds;
  }
  std::vector<size_t> widths(5, 0);
  for (const auto& line : cells)
    for (size_t c = 0; c < 5; ++c) widths[c] = std::max(widths[c], Width(line[c]));
  std::string out;
  for (const auto& line : cells) {
    std::string text;
    for (size_t c = 0; c < 4; ++c) text += Pad(line[c], widths[c]) + "  ";
    text += std::string(widths[4] - Width(line[4]), ' ') + line[4];  // times line up on the right
    out += text + "\n";
  }
  char last[160];
  std::snprintf(last, sizeof last, "%zu file%s: %zu ok, %zu failed, %zu skipped; %.1f ms in analyses\n", rows.size(),
                rows.size() == 1 ? "" : "s", ok, failed, skipped, total);
  return out + last;
}

int RunSummary(const std::vector<std::string>& paths, const SupportedFn& supported, const AnalyzeFn& analyze) {
  const std::vector<std::string> files = ExpandPaths(paths);
  const bool progress = StderrIsTerminal();
  std::vector<SummaryRow> rows;
  for (size_t i = 0; i < files.size(); ++i) {
    if (progress) DrawProgress(i, files.size(), files[i]);
    rows.push_back(RunOne(files[i], supported, analyze));
  }
  if (progress) {
    DrawProgress(files.size(), files.size(), "");
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
  }
  const std::string table = SummaryTable(rows);
  std::fwrite(table.data(), 1, table.size(), stdout);
  for (const SummaryRow& r : rows)
    if (r.result == "failed") return 1;
  return 0;
}

}  // namespace host
}  // namespace zud
