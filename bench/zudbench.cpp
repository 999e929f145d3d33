// Times the analysis, the report and each host view on files, beside a plain
// sequential read of the same file, and counts what they cost:
//
//   zudbench write DIR            writes the large benchmark documents into DIR
//   zudbench write-changed DIR    writes the pairs of documents that --diff compares (one layer changed, one pixel)
//   zudbench measure FILE...      one JSON line per file (times in seconds)
//   zudbench repeat N FILE...     only the analyses, N times over (for a profiler)
//
// Every time is the median of several runs in this process, after a first
// run that warms the page cache. Built with ZUD_BENCH_HEAP, the same program
// also counts the live heap through its own malloc (and the mappings the hand-over block takes) and reports the peak
// reached during one analysis (`peak_heap`); that build's times are not used.
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_documents.h"
#include "host/views/html_page.h"
#include "host/views/json_output.h"
#include "record_reader/record_decoder.h"
#include "record_reader/record_walker.h"
#include "host/views/tree_printer.h"
#include "platform/local_memory.h"
#include "platform/raw_file.h"
#include "platform/user_interface.h"
#include "plugin/zud_api.h"

#ifdef ZUD_BENCH_HEAP
// The live heap, counted by usable size, and its high-water mark.
namespace {
size_t g_live = 0;
size_t g_peak = 0;
void Add(void* p) {
  if (!p) return;
  g_live += malloc_usable_size(p);
  if (g_live > g_peak) g_peak = g_live;
}
void Sub(void* p) {
  if (p) g_live -= malloc_usable_size(p);
}
// Large blocks of the hand-over live in mappings of their own, beside the heap.
void MappedBlocks(std::ptrdiff_t change) {
  g_live += static_cast<size_t>(change);
  if (g_live > g_peak) g_peak = g_live;
}
}  // namespace
extern "C" {
void* __libc_malloc(size_t);
void __libc_free(void*);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void* malloc(size_t n) {
  void* p = __libc_malloc(n);
  Add(p);
  return p;
}
void free(void* p) {
  Sub(p);
  __libc_free(p);
}
void* calloc(size_t n, size_t size) {
  void* p = __libc_calloc(n, size);
  Add(p);
  return p;
}
void* realloc(void* p, size_t n) {
  const size_t old = p ? malloc_usable_size(p) : 0;
  void* q = __libc_realloc(p, n);
  if (q || n == 0) g_live -= old;
  Add(q);
  return q;
}
void* memalign(size_t align, size_t n) {
  void* p = __libc_memalign(align, n);
  Add(p);
  return p;
}
void* aligned_alloc(size_t align, size_t n) { return memalign(align, n); }
int posix_memalign(void** out, size_t align, size_t n) {
  void* p = memalign(align, n);
  if (!p) return 12;
  *out = p;
  return 0;
}
}
#endif

namespace {

using Clock = std::chrono::steady_clock;

[[maybe_unused]] double Seconds(const std::function<void()>& run) {
  const auto start = Clock::now();
  run();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The median of runs: at least 5 (3 of a run over 0.2 s), more while they
// take less than 0.3 s in all, at most 41.
[[maybe_unused]] double Median(const std::function<void()>& run) {
  const size_t least = Seconds(run) > 0.2 ? 3 : 5;  // the first run warms caches
  std::vector<double> times;
  double total = 0;
  while (times.size() < least || (total < 0.3 && times.size() < 41)) {
    times.push_back(Seconds(run));
    total += times.back();
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The floor: the whole file read front to back in 64 KiB reads.
uint64_t PlainRead(const std::string& path) {
  static std::vector<char> buffer(64 * 1024);
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return 0;
  uint64_t total = 0;
  ssize_t n;
  while ((n = read(fd, buffer.data(), buffer.size())) > 0) total += static_cast<uint64_t>(n);
  close(fd);
  return total;
}

struct Run {
  bool ok = false;
  std::string data;
  std::string report;
};

Run Analyze(const std::string& path, bool wantReport) {
  Run r;
  HLOCAL data = nullptr, report = nullptr;
  const uint32_t n = ZUD_GetHeadAnalyzedData(path.c_str(), &data, nullptr, 0, 0, wantReport ? &report : nullptr);
  if (n != 0 && data) {
    r.ok = true;
    r.data.assign(static_cast<const char*>(LocalLock(data)), n);
    LocalUnlock(data);
  }
  if (data) LocalFree(data);
  if (report) {
    const char* text = static_cast<const char*>(LocalLock(report));
    r.report.assign(text, strnlen(text, LocalSize(report)));
    LocalUnlock(report);
    LocalFree(report);
  }
  return r;
}

// The analysis alone, as a host calls it: the data block is handed over and freed.
uint32_t AnalyzeOnly(const std::string& path, bool wantReport) {
  HLOCAL data = nullptr, report = nullptr;
  const uint32_t n = ZUD_GetHeadAnalyzedData(path.c_str(), &data, nullptr, 0, 0, wantReport ? &report : nullptr);
  if (data) LocalFree(data);
  if (report) LocalFree(report);
  return n;
}

// The bytes of the file that fields cover, overlaps counted once.
uint64_t DissectedBytes(const std::vector<zud::decode::Item>& items) {
  std::vector<std::pair<uint64_t, uint64_t>> ranges;
  for (const auto& item : items)
    if (item.kind == zud::decode::Item::Field && item.hasOffset && item.hasSize && item.size > 0)
      ranges.emplace_back(item.offset, item.offset + item.size);
  std::sort(ranges.begin(), ranges.end());
  uint64_t total = 0, end = 0;
  for (const auto& r : ranges) {
    const uint64_t from = std::max(r.first, end);
    if (r.second > from) total += r.second - from;
    end = std::max(end, r.second);
  }
  return total;
}

std::vector<zud::decode::Item> Items(const std::string& data) {
  std::vector<zud::decode::Item> items;
  std::string error;
  zud::decode::Decode(reinterpret_cast<const uint8_t*>(data.data()), data.size(), items, error);
  return items;
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void Measure(const std::string& path, [[maybe_unused]] const std::string& scratch) {
  const uint64_t size = PlainRead(path);
  std::printf("{\"file\":%s,\"size\":%llu", JsonString(path).c_str(), static_cast<unsigned long long>(size));

  const uint64_t readsBefore = platform::ReadRawCalls();
#ifdef ZUD_BENCH_HEAP
  platform::ObserveMappedLocalBlocks(MappedBlocks);
  const size_t liveBefore = g_live;
  g_peak = g_live;
#endif
  const uint32_t out = AnalyzeOnly(path, false);
#ifdef ZUD_BENCH_HEAP
  std::printf(",\"peak_heap\":%zu", g_peak - liveBefore);
#endif
  const uint64_t reads = platform::ReadRawCalls() - readsBefore;
  const Run run = Analyze(path, true);
  std::printf(",\"ok\":%s,\"output_bytes\":%u,\"read_calls\":%llu", run.ok ? "true" : "false", out,
              static_cast<unsigned long long>(reads));
  if (!run.ok) {
    std::printf("}\n");
    return;
  }
  const std::vector<zud::decode::Item> items = Items(run.data);
  std::printf(",\"dissected_bytes\":%llu,\"items\":%zu", static_cast<unsigned long long>(DissectedBytes(items)),
              items.size());
#ifndef ZUD_BENCH_HEAP
  const double floor = Median([&] { PlainRead(path); });
  const double analysis = Median([&] { AnalyzeOnly(path, false); });
  const double withReport = Median([&] { AnalyzeOnly(path, true); });

  // Each view as zudhost shows it, from the analyzed data to the bytes written.
  FILE* sink = std::fopen("/dev/null", "w");
  // The page's data is checked whole first, as zudhost does before it shows
  // any of it; the tree and JSON check it as they are made.
  auto check = [&run] {
    std::string error;
    zud::decode::Check(run.data, error);
  };
  const double tree = Median([&] {
    zud::host::TextBuffer text(sink);
    std::string error;
    zud::host::PutCheckedTree(text, run.data, error);
    text.Finish();
    std::fflush(sink);
  });
  zud::host::DocumentInfo info;
  info.file = path;
  info.fileSize = static_cast<int64_t>(size);
  info.hasReport = !run.report.empty();
  info.report = run.report;
  const double json = Median([&] {
    zud::host::TextBuffer text(sink);
    std::string error;
    zud::host::PutCheckedDocumentJson(text, run.data, info, error);
    text.Put('\n');
    text.Finish();
    std::fflush(sink);
  });
  // Each run writes a page of its own, as a first run of zudhost --html
  // does: rewriting one page would time the file system's wait for the
  // previous run's page to reach the disk, not the view.
  std::vector<std::string> pages;
  const double html = Median([&] {
    pages.push_back(scratch + "." + std::to_string(pages.size()));
    check();
    std::string error;
    zud::host::WritePage(pages.back(), run.data, info, path, error);
  });
  for (const std::string& page : pages) std::remove(page.c_str());
  std::fclose(sink);
  std::printf(",\"floor_s\":%.9f,\"analysis_s\":%.9f,\"report_s\":%.9f,\"tree_s\":%.9f,\"json_s\":%.9f,\"html_s\":%.9f",
              floor, analysis, withReport - analysis, tree, json, html);
#endif
  std::printf("}\n");
  std::fflush(stdout);
}

int WriteAll(const std::string& dir, const std::vector<zud::bench::BenchDocument>& docs) {
  for (const auto& doc : docs) {
    const std::string path = dir + "/" + doc.name;
    if (!doc.bytes.writeTo(path)) {
      std::fprintf(stderr, "zudbench: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetUiHooks(platform::UiHooks{[](const char*, const char*) {}, nullptr});
  ZUD_SetLanguage(1);
  if (argc == 3 && std::strcmp(argv[1], "write") == 0) return WriteAll(argv[2], zud::bench::BenchDocuments());
  if (argc == 3 && std::strcmp(argv[1], "write-changed") == 0)
    return WriteAll(argv[2], zud::bench::ChangedDocuments());
  if (argc >= 3 && std::strcmp(argv[1], "measure") == 0) {
    const std::string scratch = "/tmp/zudbench-" + std::to_string(getpid()) + ".html";
    for (int i = 2; i < argc; ++i) {
      char resolved[4096];
      Measure(realpath(argv[i], resolved) ? resolved : argv[i], scratch);
    }
    std::remove(scratch.c_str());
    return 0;
  }
  if (argc >= 4 && std::strcmp(argv[1], "repeat") == 0) {
    const int times = std::atoi(argv[2]);
    uint64_t total = 0;
    for (int n = 0; n < times; ++n)
      for (int i = 3; i < argc; ++i) total += AnalyzeOnly(argv[i], false);
    std::printf("%llu bytes of analyzed data\n", static_cast<unsigned long long>(total));
    return 0;
  }
  std::fprintf(stderr, "usage: zudbench write DIR | zudbench write-changed DIR | zudbench measure FILE... | zudbench repeat N FILE...\n");
  return 2;
}
