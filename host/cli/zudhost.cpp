// The stand-in host: loads the plug-in at run time, as the real host does,
// has it analyse files and shows the results on the terminal.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <dlfcn.h>
#endif
#endif

#include "host/analysis/analysis.h"
#include "host/cli/batch_run.h"
#include "host/cli/core_run.h"
#include "host/cli/file_check.h"
#include "host/cli/stderr_capture.h"
#include "host/views/columns.h"
#include "host/views/diff.h"
#include "host/views/diff_textconv.h"
#include "host/views/file_kinds.h"
#include "host/views/file_text.h"
#include "host/views/host_names.h"
#include "host/views/host_texts.h"
#include "host/views/html_page.h"
#include "host/views/item_tables.h"
#include "host/images/images_command.h"
#include "host/views/json_output.h"
#include "record_reader/record_walker.h"
#include "host/views/summary.h"
#include "host/views/text_out.h"
#include "host/views/tree_printer.h"
#include "platform/codepage.h"
#include "platform/local_memory.h"
#include "plugin/zud_api.h"

namespace {

using zud::host::Analysis;
using zud::host::Format;
using zud::host::HostText;
using zud::host::Text;

const char kPluginFileName[] = "ZUD_KX3.zud";
const int kHostVersion = 1110;
enum : int { kJapanese = 0, kEnglish = 1 };
enum : int { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

// ---- Platform: where we are, absolute paths, loading a library ----

#ifdef _WIN32

std::string OwnDirectory() {
  char buf[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, buf, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return ".";
  std::string path(buf, n);
  size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? "." : path.substr(0, cut);
}

std::string AbsolutePath(const std::string& path) {
  char buf[MAX_PATH];
  DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, buf, nullptr);
  return (n == 0 || n >= MAX_PATH) ? path : std::string(buf, n);
}

void* OpenLibrary(const std::string& path, std::string& error) {
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) error = Format(HostText::LibraryError, std::to_string(GetLastError()).c_str());
  return reinterpret_cast<void*>(module);
}

void* FindSymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void SetBinaryOutput() { _setmode(_fileno(stdout), _O_BINARY); }

#else

std::string OwnDirectory() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return ".";
  std::string path(buf, static_cast<size_t>(n));
  size_t cut = path.rfind('/');
  return cut == std::string::npos ? "." : cut == 0 ? "/" : path.substr(0, cut);
}

// Joined to the working directory, not resolved: the plug-in names the root
// of the tree after the last part of the path it is given.
std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char buf[4096];
  if (!getcwd(buf, sizeof buf)) return path;
  return std::string(buf) + "/" + path;
}

#ifdef __EMSCRIPTEN__

// The browser build has the plug-in linked in: the same six exports, found
// by their names in this table instead of in a library loaded from disk.
const struct LinkedExport {
  const char* name;
  void* function;
} kLinkedExports[] = {
    {"ZUD_GetPluginInfo", reinterpret_cast<void*>(&ZUD_GetPluginInfo)},
    {"ZUD_IsSupported", reinterpret_cast<void*>(&ZUD_IsSupported)},
    {"ZUD_GetHeadAnalyzedData", reinterpret_cast<void*>(&ZUD_GetHeadAnalyzedData)},
    {"ZUD_SetLanguage", reinterpret_cast<void*>(&ZUD_SetLanguage)},
    {"ZUD_GetLastErrMsg", reinterpret_cast<void*>(&ZUD_GetLastErrMsg)},
    {"ZUD_ShowVer", reinterpret_cast<void*>(&ZUD_ShowVer)},
};

void* OpenLibrary(const std::string&, std::string&) { return const_cast<LinkedExport*>(kLinkedExports); }

void* FindSymbol(void*, const char* name) {
  for (const LinkedExport& e : kLinkedExports)
    if (std::strcmp(e.name, name) == 0) return e.function;
  return nullptr;
}

#else

void* OpenLibrary(const std::string& path, std::string& error) {
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) error = dlerror();
  return library;
}

void* FindSymbol(void* library, const char* name) { return dlsym(library, name); }

#endif

void SetBinaryOutput() {}

#endif

// ---- The plug-in ----

struct Plugin {
  ZudGetPluginInfoFn getPluginInfo = nullptr;
  ZudIsSupportedFn isSupported = nullptr;
  ZudGetHeadAnalyzedDataFn getHeadAnalyzedData = nullptr;
  ZudSetLanguageFn setLanguage = nullptr;
  ZudGetLastErrMsgFn getLastErrMsg = nullptr;
  ZudShowVerFn showVer = nullptr;
};

template <typename Fn>
bool Bind(void* library, const char* name, Fn& fn, std::string& error) {
  fn = reinterpret_cast<Fn>(FindSymbol(library, name));
  if (!fn) error = Format(HostText::LacksExport, name);
  return fn != nullptr;
}

// The library stays loaded until the process ends.
bool LoadPlugin(const std::string& path, Plugin& p, std::string& error) {
  void* library = OpenLibrary(path, error);
  return library && Bind(library, "ZUD_GetPluginInfo", p.getPluginInfo, error) &&
         Bind(library, "ZUD_IsSupported", p.isSupported, error) &&
         Bind(library, "ZUD_GetHeadAnalyzedData", p.getHeadAnalyzedData, error) &&
         Bind(library, "ZUD_SetLanguage", p.setLanguage, error) &&
         Bind(library, "ZUD_GetLastErrMsg", p.getLastErrMsg, error) &&
         Bind(library, "ZUD_ShowVer", p.showVer, error);
}

std::string LastErrorMessage(const Plugin& p) {
  char buf[4096] = {};  // room for the longest message
  p.getLastErrMsg(buf);
  buf[sizeof buf - 1] = '\0';
  return platform::SjisToUtf8(buf);
}

// Copies a block out of the plug-in's hands and frees it: `size` bytes, or
// up to the first zero when `size` is zero.
bool TakeBlock(HLOCAL block, size_t size, std::string& out) {
  const char* bytes = static_cast<const char*>(LocalLock(block));
  const bool ok = bytes && LocalSize(block) >= size;
  if (ok) out.assign(bytes, size ? size : strnlen(bytes, LocalSize(block)));
  if (bytes) LocalUnlock(block);
  LocalFree(block);
  return ok;
}

Analysis Analyze(const Plugin& p, const std::string& file, bool wantReport) {
  Analysis a;
  const std::string path = AbsolutePath(file);
  HLOCAL data = nullptr, report = nullptr;
  const uint32_t size = p.getHeadAnalyzedData(path.c_str(), &data, nullptr, 0, 0, wantReport ? &report : nullptr);
  if (size == 0) {
    a.error = LastErrorMessage(p);
    return a;
  }
  if (!data || !TakeBlock(data, size, a.data)) {
    a.error = Text(HostText::NoUsableBlock);
    return a;
  }
  if (report) a.hasReport = TakeBlock(report, 0, a.report);
  a.ok = true;
  return a;
}

// ---- Options ----

// The options that go with some modes and not others.
enum Flag : unsigned { kReport = 1, kPartial = 2, kDiff = 4 };

// How many files a mode takes.
enum class Files { None, One, Two, Many, GitDriver };

struct Options;

// A mode of zudhost: a row of kModes (below, after the runs).
struct ModeRow {
  const char* option;   // the option that chooses it; none for the tree
  HostText needsValue;  // the message when its argument is missing; Count when it takes none
  Files files;
  unsigned flags;       // the Flags that go with it
  unsigned over;        // a Flag that makes this mode of the one it is given with (--diff)
  int (*run)(const Plugin&, const Options&);
  int trouble;          // the exit status when the plug-in cannot be loaded or the output written
};

struct Options {
  const ModeRow* mode = nullptr;    // what runs: the mode chosen, or the one a flag makes of it
  const ModeRow* chosen = nullptr;  // the mode the options name; none for the tree
  unsigned flags = 0;
  bool Has(Flag flag) const { return (flags & flag) != 0; }
  int language = kEnglish;
  std::string plugin;
  std::string value;  // a mode's argument: the page, or the folder of the images
  std::vector<std::string> files;
};

// ---- The modes ----

// The report with its CR LF line ends made plain, as UTF-8.
void PrintReport(const std::string& report) {
  size_t start = 0;
  while (start < report.size()) {
    size_t end = report.find('\n', start);
    if (end == std::string::npos) end = report.size();
    std::string line = report.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::printf("%s\n", zud::host::TerminalText(line).c_str());
    start = end + 1;
  }
}

int64_t SizeOfFile(const std::string& file);

// Where an analysis through the plug-in failed at or past the end of the
// file, its message says so and where: the plug-in tells neither, so the
// analysis core built in runs the file again to find where it stopped.
void SayWhereFileEnds(const Options& o, const std::string& file, Analysis& a) {
  const int64_t size = SizeOfFile(file);
  if (size < 0) return;
  zud::host::StderrCapture quiet;  // its warnings are the first run's
  const Analysis again = zud::host::AnalyzeKeepingData(AbsolutePath(file), o.language, false);
  quiet.Stop();
  if (again.ok || again.stopOffset < size) return;
  a.error += " (" + Format(HostText::FileEndsInside, std::to_string(size).c_str(),
                           zud::host::OpenNodeLabel(again.data).c_str()) + ")";
}

// The message of a failed run whose tree is shown as far as it got: where
// the run stopped at or past the end of the file, it says so.
std::string KeptFailure(const std::string& file, const Analysis& a, const std::string& error) {
  const int64_t size = SizeOfFile(file);
  if (!a.kept || size < 0 || a.stopOffset < size) return error;
  return error + " (" + Format(HostText::FileEndsWhileReading, std::to_string(size).c_str(),
                               zud::host::OpenNodeLabel(a.data).c_str()) + ")";
}

// Through the plug-in; with --partial through the analysis core built in,
// which keeps what a failed run wrote. What the analysis writes to standard
// error meanwhile (its warning box) is kept as the file's warnings. A cut file's
// message says so; with --partial the fields past its end are left out.
Analysis AnalyzeFile(const Plugin& p, const Options& o, const std::string& file, bool wantReport) {
  zud::host::StderrCapture capture;
  Analysis a = o.Has(kPartial) ? zud::host::AnalyzeKeepingData(AbsolutePath(file), o.language, wantReport)
                         : Analyze(p, file, wantReport);
  a.warnings = capture.Stop();
  // Another plug-in than ours need not stop where the built-in core does.
  if (!a.ok && !o.Has(kPartial) && o.plugin.empty()) SayWhereFileEnds(o, file, a);
  if (!a.ok && o.Has(kPartial)) {
    const int64_t size = SizeOfFile(file);
    if (size >= 0) a.data = zud::host::WithoutFieldsPastEnd(a.data, static_cast<uint64_t>(size));
  }
  return a;
}

// What a real host finds out first: whether the file can be read at all,
// and whether the plug-in's support test takes it.
zud::host::FileVerdict Verdict(const Plugin& p, const std::string& file) {
  zud::host::FileVerdict v;
  v.unreadable = zud::host::WhyUnreadable(file);
  if (!v.unreadable.empty()) return v;
  v.support = p.isSupported(AbsolutePath(file).c_str(), 1, kHostVersion);
  if (v.support == 0) v.refused = zud::host::WhyRefused(file);
  return v;
}

// "swatches, .aco": what a side file is, by its extension.
std::string SideFileName(const std::string& file) {
  const zud::host::SideFileRow* row = zud::host::SideFileRowOf(file);
  return row ? std::string(Text(row->text)) + ", " + row->extension : std::string(Text(HostText::KindSideFile));
}

// False, with the reason, when the file is not to be analysed; with
// `documentsOnly` a side file is turned down too (it holds no pixels).
bool Admit(const Plugin& p, const std::string& file, std::string& why, bool documentsOnly = false) {
  const zud::host::FileVerdict v = Verdict(p, file);
  if (!v.unreadable.empty()) why = Format(HostText::CannotOpen, v.unreadable.c_str());
  else if (v.support == 0) why = Format(HostText::NotRead, v.refused.c_str());
  else if (documentsOnly && v.support == 2) why = Format(HostText::SideFileNoPixels, SideFileName(file).c_str());
  return why.empty();
}

// Whether an analysis has items to show. A successful run's data must be
// well-formed whole; the data kept from a failed run is shown as far as it
// goes (its last record may be cut short).
bool Shows(const Analysis& a, std::string& error) {
  std::string decodeError;
  size_t items = 0;
  const bool wellFormed = zud::decode::Check(a.data, decodeError, &items);
  if (a.ok) {
    error = decodeError;
    return wellFormed;
  }
  error = a.error;
  if (!wellFormed && !a.data.empty()) error += " (" + decodeError + ")";
  return a.kept && items > 0;
}

// "FILE: message" on standard error; the file name as text, whatever it holds.
void ReportFailure(const std::string& file, const std::string& error) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", zud::host::TerminalUtf8(file).c_str(), error.c_str());
}

// The warnings of an analysis and the guard's rollbacks, under the file's name.
void ReportWarnings(const std::string& file, const Analysis& a, size_t rollbacks) {
  for (const std::string& w : a.warnings) ReportFailure(file, Format(HostText::WarningLine, w.c_str()));
  if (rollbacks) ReportFailure(file, Format(HostText::RollbacksLine, rollbacks));
}

int RunTree(const Plugin& p, const Options& o) {
  int status = kExitOk;
  bool first = true;
  for (const std::string& file : o.files) {
    std::string error;
    if (!Admit(p, file, error)) {
      ReportFailure(file, error);
      status = kExitFailure;
      continue;
    }
    const Analysis a = AnalyzeFile(p, o, file, o.Has(kReport));
    zud::host::TextBuffer out(stdout);
    zud::host::FileBytes bytes(file);
    zud::host::DocumentInfo info;
    info.file = file;
    info.bytes = &bytes;
    size_t rollbacks = 0;
    bool shown;
    if (a.ok) {
      // A successful run's tree is checked as it is made: when the data is
      // malformed, nothing of it is written, nor the line before it.
      out.Hold();
      if (!first) out.Put('\n');
      shown = zud::host::PutCheckedTree(out, a.data, error, &info, &rollbacks);
    } else {
      shown = Shows(a, error);
      if (shown && !first) out.Put('\n');
      if (shown) zud::host::PutTree(out, a.data, &info, &rollbacks);
    }
    if (!shown || !a.ok) {
      status = kExitFailure;
      if (!shown) {
        ReportWarnings(file, a, 0);
        ReportFailure(file, error);
        continue;
      }
    }
    first = false;
    out.Finish();
    if (!a.ok) std::printf("%s\n", zud::host::StopLine(a.data, a.stopOffset, error, SizeOfFile(file)).c_str());
    ReportWarnings(file, a, rollbacks);
    if (!a.ok) ReportFailure(file, KeptFailure(file, a, error));
    if (a.hasReport) PrintReport(a.report);
  }
  return status;
}

// The size of a regular file; -1 for anything else (a folder, nothing).
int64_t SizeOfFile(const std::string& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return -1;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  return ec ? -1 : static_cast<int64_t>(size);
}

// The analysis and what is known of the file beside its items (`info`
// keeps the bytes it was given); false (with the failure reported) when
// there is none to give, `shown` false when nothing can be shown.
bool AnalyzeForDocument(const Plugin& p, const Options& o, const std::string& file, Analysis& a,
                        zud::host::DocumentInfo& info, bool& shown) {
  std::string error;
  shown = false;
  if (!Admit(p, file, error)) {
    ReportFailure(file, error);
    return false;
  }
  a = AnalyzeFile(p, o, file, true);
  shown = Shows(a, error);
  if (!shown) {
    ReportFailure(file, error);
    return false;
  }
  info = zud::host::InfoOf(file, SizeOfFile(file), a, error, info.bytes);
  if (!a.ok) ReportFailure(file, KeptFailure(file, a, error));
  return a.ok;
}

// Exactly one line per input, in order: the document, or for a file that
// shows none a line that says why ("ok": false, the reason and the message).
int RunJson(const Plugin& p, const Options& o) {
  using zud::host::FailureReason;
  int status = kExitOk;
  zud::host::TextBuffer out(stdout);
  for (const std::string& file : o.files) {
    auto failed = [&](FailureReason reason, const std::string& message) {
      ReportFailure(file, message);
      zud::host::PutFailureJson(out, file, SizeOfFile(file), reason, message);
      out.Put('\n');
      out.Finish();
      status = kExitFailure;
    };
    const zud::host::FileVerdict v = Verdict(p, file);
    if (!v.unreadable.empty()) {
      failed(FailureReason::Unreadable, Format(HostText::CannotOpen, v.unreadable.c_str()));
      continue;
    }
    if (v.support == 0) {
      failed(FailureReason::Refused, Format(HostText::NotRead, v.refused.c_str()));
      continue;
    }
    // A successful run's data is checked as it is written.
    const Analysis a = AnalyzeFile(p, o, file, true);
    std::string error;
    if (!a.ok && !Shows(a, error)) {
      ReportWarnings(file, a, 0);
      failed(FailureReason::Failed, error.empty() ? a.error : error);
      continue;
    }
    zud::host::FileBytes bytes(file);
    const zud::host::DocumentInfo info = zud::host::InfoOf(file, SizeOfFile(file), a, error, &bytes);
    if (!a.ok) {
      zud::host::PutDocumentJson(out, a.data, info);
      ReportFailure(file, KeptFailure(file, a, error));
      status = kExitFailure;
    } else if (!zud::host::PutCheckedDocumentJson(out, a.data, info, error)) {
      failed(FailureReason::Malformed, error);
      continue;
    }
    out.Put('\n');
    // Each document is out before the next file's messages.
    out.Finish();
  }
  return status;
}

// Analyses the one file of --html or --page-apart and, when there is a tree
// to show, writes what `write(analysis, info, error)` writes.
template <typename Write>
int RunPage(const Plugin& p, const Options& o, Write write) {
  const std::string& file = o.files[0];
  Analysis a;
  zud::host::DocumentInfo info;
  zud::host::FileBytes bytes(file);
  info.bytes = &bytes;
  bool shown = false;
  const int status = AnalyzeForDocument(p, o, file, a, info, shown) ? kExitOk : kExitFailure;
  if (!shown) return status;
  std::string error;
  if (!write(a, info, error)) {
    std::fprintf(stderr, "zudhost: %s\n", error.c_str());
    return kExitFailure;
  }
  return status;
}

int RunHtml(const Plugin& p, const Options& o) {
  return RunPage(p, o, [&o](const Analysis& a, const zud::host::DocumentInfo& info, std::string& error) {
    return zud::host::WritePage(o.value, a.data, info, AbsolutePath(o.files[0]), error);
  });
}

// The page of --html in four files of the folder given, for the browser
// page: page.html without its data, data.json its data without the tree and
// the file's bytes, items.bin and items.json the tree (item_tables.h).
int RunPageApart(const Plugin& p, const Options& o) {
  return RunPage(p, o, [&o](const Analysis& a, const zud::host::DocumentInfo& info, std::string& error) {
    const std::filesystem::path folder(o.value);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return zud::host::WritePage((folder / "page.html").string(), a.data, info, AbsolutePath(o.files[0]), error,
                                zud::host::PageForm::Apart, (folder / "data.json").string()) &&
           zud::host::WriteItemTables((folder / "items.bin").string(), (folder / "items.json").string(), a.data,
                                      info, error);
  });
}

// The images are found by the tree's English labels; the messages are in
// the language asked for, as in every view.
int RunImages(const Plugin& p, const Options& o) {
  if (!zud::images::ImagesAvailable()) {
    std::fprintf(stderr, "zudhost: %s\n", Text(HostText::ImagesNotAvailable));
    return kExitFailure;
  }
  int status = kExitOk;
  const std::vector<std::string> folders = zud::images::FolderNames(o.files);
  for (size_t i = 0; i < o.files.size(); ++i) {
    const std::string& file = o.files[i];
    std::string error;
    if (!Admit(p, file, error, true)) {
      ReportFailure(file, error);
      status = kExitFailure;
      continue;
    }
    p.setLanguage(kEnglish);
    Analysis a = AnalyzeFile(p, o, file, false);
    p.setLanguage(o.language);
    if (!a.ok) {
      // The message in the language asked for.
      a = AnalyzeFile(p, o, file, false);
      ReportWarnings(file, a, 0);
      ReportFailure(file, a.error);
      status = kExitFailure;
      continue;
    }
    ReportWarnings(file, a, 0);
    std::fflush(stdout);
    const std::string own = std::filesystem::path(file).filename().string();
    if (folders[i] != own)
      std::printf("%s\n", zud::host::TerminalUtf8(file + ": " + Format(HostText::ImagesFolder,
                                                                      (std::filesystem::path(o.value) / folders[i]).string().c_str(),
                                                                      own.c_str())).c_str());
    if (!zud::images::WriteDocumentImages(o.value, folders[i], file, a.data,
                                          [&file](const std::string& message) { ReportFailure(file, message); }))
      status = kExitFailure;
  }
  return status;
}

int RunSummaryMode(const Plugin& p, const Options& o) {
  return zud::host::RunSummary(
      o.files, [&p](const std::string& file) { return Verdict(p, file); },
      [&p, &o](const std::string& file) { return AnalyzeFile(p, o, file, false); });
}

// The analysis of a file that passes the path check and the support test;
// otherwise a failed analysis whose message says why, as every view says it.
Analysis AdmitAndAnalyze(const Plugin& p, const Options& o, const std::string& file) {
  Analysis a;
  if (!Admit(p, file, a.error)) return a;
  return AnalyzeFile(p, o, file, false);
}

// Exit status as diff's: 0 the same, 1 different, 2 trouble; the changes as
// JSON when --diff is given with --json.
int RunDiffMode(const Plugin& p, const Options& o) {
  return zud::host::RunDiff(
      o.files[0], o.files[1], o.chosen && o.chosen->run == RunJson, o.language == kJapanese,
      [&p](const std::string& file) { return p.isSupported(AbsolutePath(file).c_str(), 1, kHostVersion); },
      [&p, &o](const std::string& file) { return AdmitAndAnalyze(p, o, file); });
}

// zudhost --textconv FILE: the tree as text for git's line diffs (see
// diff_textconv.h).
int RunTextconv(const Plugin& p, const Options& o) {
  const std::string& file = o.files[0];
  std::string error;
  if (!Admit(p, file, error)) {
    ReportFailure(file, error);
    return kExitFailure;
  }
  const Analysis a = AnalyzeFile(p, o, file, false);
  const zud::host::FileBytes bytes(file);
  std::string text;
  if (!a.ok || !zud::host::TextconvText(a.data, bytes, text, error)) {
    ReportFailure(file, a.ok ? error : a.error);
    return kExitFailure;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  return kExitOk;
}

// zudhost --git-diff PATH OLD-FILE OLD-HEX OLD-MODE NEW-FILE NEW-HEX NEW-MODE
// [NEW-PATH RENAME-INFO]: what git gives an external diff driver. The two
// versions' trees compared as --diff does, named a/PATH and b/PATH; a side
// that is /dev/null (the file added or removed) has no items. Exit 0 whether
// they differ or not (git stops at any other status), 2 when a version
// cannot be compared.
int RunGitDiff(const Plugin& p, const Options& o) {
  zud::host::DiffSide sides[2];
  for (int s = 0; s < 2; ++s) {
    zud::host::DiffSide& side = sides[s];
    side.file = o.files[s == 0 ? 1 : 4];
    side.absent = side.file == "/dev/null";
    side.shown = side.absent ? side.file : (s == 0 ? "a/" + o.files[0] : "b/" + o.files[o.files.size() == 9 ? 7 : 0]);
    if (side.absent) continue;
    std::string error;
    if (!Admit(p, side.file, error)) {
      ReportFailure(side.shown, error);
      return kExitUsage;
    }
    side.support = p.isSupported(AbsolutePath(side.file).c_str(), 1, kHostVersion);
    side.analysis = AnalyzeFile(p, o, side.file, false);
  }
  const zud::host::DiffOutcome outcome = zud::host::DiffFiles(sides[0], sides[1], false, o.language == kJapanese);
  std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout);
  std::fflush(stdout);
  std::fwrite(outcome.err.data(), 1, outcome.err.size(), stderr);
  return outcome.status == 2 ? kExitUsage : kExitOk;
}

int RunRawBytes(const Plugin& p, const Options& o, bool report) {
  const Analysis a = Analyze(p, o.files[0], report);
  if (!a.ok) {
    std::fprintf(stderr, "%s\n", a.error.c_str());
    return kExitFailure;
  }
  const std::string& bytes = report ? a.report : a.data;
  SetBinaryOutput();
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  return kExitOk;
}

int RunRaw(const Plugin& p, const Options& o) { return RunRawBytes(p, o, false); }
int RunRawReport(const Plugin& p, const Options& o) { return RunRawBytes(p, o, true); }

int RunSupported(const Plugin& p, const Options& o) {
  for (const std::string& file : o.files)
    std::printf("%d\n", p.isSupported(AbsolutePath(file).c_str(), 1, kHostVersion));
  return kExitOk;
}

// A text field of the information record, which need not end in a zero.
std::string RecordText(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }

int RunInfo(const Plugin& p, const Options&) {
  using zud::host::TerminalText;
  ZudPluginInfo info;
  std::memset(&info, 0, sizeof info);
  p.getPluginInfo(&info);
  // The field names in the language set, the values lined up a blank after the widest.
  const HostText names[] = {HostText::InfoInterfaceId, HostText::InfoKey, HostText::InfoDescription,
                            HostText::InfoFileType, HostText::InfoPatterns};
  size_t column = 0;
  for (HostText name : names) column = std::max(column, zud::host::Width(Text(name)) + 1);
  auto line = [column](HostText name, const std::string& value) {
    std::printf("%s%s\n", zud::host::Pad(Text(name), column).c_str(), TerminalText(value).c_str());
  };
  line(HostText::InfoInterfaceId, RecordText(info.interfaceId, sizeof info.interfaceId));
  line(HostText::InfoKey, RecordText(info.key, sizeof info.key));
  // The description has two lines; the second stands under the first.
  const std::string description = RecordText(info.description, sizeof info.description);
  std::string indent = zud::host::Pad(Text(HostText::InfoDescription), column);
  for (size_t start = 0; start <= description.size();) {
    size_t end = description.find('\n', start);
    if (end == std::string::npos) end = description.size();
    std::printf("%s%s\n", indent.c_str(), TerminalText(description.substr(start, end - start)).c_str());
    indent.assign(column, ' ');
    start = end + 1;
  }
  line(HostText::InfoFileType, RecordText(info.fileType, sizeof info.fileType));
  line(HostText::InfoPatterns, RecordText(info.patterns, sizeof info.patterns));
  return kExitOk;
}

int RunAbout(const Plugin& p, const Options&) {
  std::printf("%d\n", p.showVer(nullptr));
  return kExitOk;
}

// ---- The modes as a table ----

const HostText kNoValue = HostText::Count;

// One row a mode: the option, the argument it takes, the files, the flags
// that go with it, its run. The first row, without an option, is the default.
const ModeRow kModes[] = {
    {nullptr, kNoValue, Files::Many, kReport | kPartial | kDiff, 0, RunTree, kExitFailure},
    {"--json", kNoValue, Files::Many, kPartial | kDiff, 0, RunJson, kExitFailure},
    {"--html", HostText::HtmlNeedsName, Files::One, kPartial, 0, RunHtml, kExitFailure},
    {"--page-apart", HostText::PageApartNeedsFolder, Files::One, kPartial, 0, RunPageApart, kExitFailure},
    {"--summary", kNoValue, Files::Many, 0, 0, RunSummaryMode, kExitFailure},
    // trouble is 2 for --diff, which keeps 1 for "different"
    {"--diff", kNoValue, Files::Two, 0, kDiff, RunDiffMode, kExitUsage},
    {"--images", HostText::ImagesNeedsFolder, Files::Many, 0, 0, RunImages, kExitFailure},
    {"--textconv", kNoValue, Files::One, 0, 0, RunTextconv, kExitFailure},
    {"--git-diff", kNoValue, Files::GitDriver, 0, 0, RunGitDiff, kExitFailure},
    {"--raw", kNoValue, Files::One, 0, 0, RunRaw, kExitFailure},
    {"--raw-report", kNoValue, Files::One, 0, 0, RunRawReport, kExitFailure},
    {"--supported", kNoValue, Files::Many, 0, 0, RunSupported, kExitFailure},
    {"--info", kNoValue, Files::None, 0, 0, RunInfo, kExitFailure},
    {"--about", kNoValue, Files::None, 0, 0, RunAbout, kExitFailure},
};

// The flags given alone; --diff is its mode's option.
const struct {
  const char* option;
  Flag flag;
} kFlags[] = {{"--report", kReport}, {"--partial", kPartial}};

// What is wrong with the number of files for the mode, or nothing.
std::string FileCountError(const ModeRow& m, size_t count) {
  switch (m.files) {
    case Files::None: return count == 0 ? "" : Format(HostText::TakesNoFile, m.option);
    case Files::Two: return count == 2 ? "" : Format(HostText::TakesTwoFiles, m.option);
    default: break;
  }
  if (count == 0) return Text(HostText::MissingFile);
  if (m.files == Files::One && count > 1) return Format(HostText::TakesOneFile, m.option);
  if (m.files == Files::GitDriver && count != 7 && count != 9) return Text(HostText::GitDiffArguments);
  return "";
}

// What is wrong with the mode and flags the options name, or nothing;
// `o.mode` is what runs.
std::string ModeError(Options& o) {
  o.mode = o.chosen ? o.chosen : &kModes[0];
  for (const ModeRow& over : kModes) {
    if (!over.over || !o.Has(static_cast<Flag>(over.over))) continue;
    for (const auto& f : kFlags)
      if (o.Has(f.flag) && !(over.flags & f.flag)) return Format(HostText::NotWith, over.option, f.option);
    if (!(o.mode->flags & over.over)) return Format(HostText::NotWith, over.option, o.mode->option);
    o.mode = &over;
  }
  for (const auto& f : kFlags)
    if (o.Has(f.flag) && !(o.mode->flags & f.flag)) return Format(HostText::NotWith, f.option, o.mode->option);
  return FileCountError(*o.mode, o.files.size());
}

enum class Parse { Run, Help, Bad };

Parse ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  bool filesOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (filesOnly || arg.size() < 2 || arg[0] != '-') {
      o.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      filesOnly = true;
      continue;
    }
    if (arg == "--help") return Parse::Help;
    if (arg == "--lang" || arg == "--plugin") {
      if (i + 1 >= argc) {
        error = Format(HostText::NeedsValue, arg.c_str());
        return Parse::Bad;
      }
      const std::string value = argv[++i];
      if (arg == "--plugin") {
        o.plugin = value;
      } else if (value == "en" || value == "ja") {
        o.language = value == "en" ? kEnglish : kJapanese;
      } else {
        error = Format(HostText::LangValue, value.c_str());
        return Parse::Bad;
      }
      continue;
    }
    bool known = false;
    for (const auto& f : kFlags)
      if (arg == f.option) known = true, o.flags |= f.flag;
    for (const ModeRow& m : kModes) {
      if (!m.option || arg != m.option) continue;
      known = true;
      if (m.over) {
        o.flags |= m.over;
        continue;
      }
      if (o.chosen && o.chosen != &m) {
        error = Format(HostText::NotTogether, o.chosen->option, m.option);
        return Parse::Bad;
      }
      o.chosen = &m;
      if (m.needsValue == kNoValue) continue;
      if (i + 1 >= argc) {
        error = Text(m.needsValue);
        return Parse::Bad;
      }
      o.value = argv[++i];
    }
    if (!known) {
      error = Format(HostText::UnknownOption, arg.c_str());
      return Parse::Bad;
    }
  }
  error = ModeError(o);
  return error.empty() ? Parse::Run : Parse::Bad;
}
}  // namespace

static int RunCommandLine(int argc, char** argv) {
  Options o;
  std::string error;
  // zudhost's own texts follow --lang from the start, usage errors included.
  zud::host::SetHostLanguage(kEnglish);
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    if (std::strcmp(argv[i], "--lang") == 0 && std::strcmp(argv[i + 1], "ja") == 0) zud::host::SetHostLanguage(kJapanese);
  }
  switch (ParseOptions(argc, argv, o, error)) {
    case Parse::Help:
      std::fputs(Text(HostText::Usage), stdout);
      return kExitOk;
    case Parse::Bad:
      std::fprintf(stderr, "zudhost: %s (%s)\n", error.c_str(), Text(HostText::SeeHelp));
      return kExitUsage;
    case Parse::Run:
      break;
  }

  const std::string pluginPath = AbsolutePath(o.plugin.empty() ? OwnDirectory() + "/" + kPluginFileName : o.plugin);
  Plugin p;
  if (!LoadPlugin(pluginPath, p, error)) {
    std::fprintf(stderr, "zudhost: %s\n", Format(HostText::CannotLoadPlugin, pluginPath.c_str(), error.c_str()).c_str());
    return o.mode->trouble;
  }
  p.setLanguage(o.language);

  const int status = o.mode->run(p, o);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "zudhost: %s: %s\n", Text(HostText::CannotWriteOutput), std::strerror(errno));
    return o.mode->trouble;
  }
  return status;
}

#ifdef __EMSCRIPTEN__
// The browser build's entry, called once per command by its worker: the
// command line with standard output and standard error going to the files
// named (in the worker's memory), so that binary output stays whole.
// Its run-time library copies a descriptor by opening the file's path again
// with the stream's flags: opened for appending, the output survives standard
// error being moved aside and back (a warning caught during an analysis).
extern "C" EMSCRIPTEN_KEEPALIVE int zudhost_run(int argc, char** argv, const char* outPath, const char* errPath) {
  std::remove(outPath);
  std::remove(errPath);
  if (!std::freopen(outPath, "ab", stdout) || !std::freopen(errPath, "ab", stderr)) return kExitFailure;
  const int status = RunCommandLine(argc, argv);
  std::fflush(stdout);
  std::fflush(stderr);
  return status;
}
#endif

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--batch") == 0) return zud::host::RunBatch(argv[0], argv[2], RunCommandLine);
  return RunCommandLine(argc, argv);
}
