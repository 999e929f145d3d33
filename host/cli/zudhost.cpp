// The stand-in host: loads the plug-in at run time, as the real host does,
// has it analyse files and shows the results on the terminal.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

#include "host/views/analysis.h"
#include "host/cli/batch_run.h"
#include "host/cli/core_run.h"
#include "host/views/diff.h"
#include "host/views/html_page.h"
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

const char kPluginFileName[] = "ZUD_KX3.zud";
const int kHostVersion = 1110;
enum : int { kJapanese = 0, kEnglish = 1 };
enum : int { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

const char kUsage[] =
    "usage: zudhost [options] [--report] [--partial] FILE...  the tree of each file\n"
    "       zudhost [options] --json [--partial] FILE...      one JSON document per file, one a line\n"
    "       zudhost [options] --html OUT.html [--partial] FILE  a page with tree, hex view and search\n"
    "       zudhost [options] --summary DIR|FILE...           a table of many files' results\n"
    "       zudhost [options] --diff [--json] A B             two files' trees compared by structure\n"
    "       zudhost [options] --images OUTDIR FILE...  each document's composite, layers and masks as PNG\n"
    "       zudhost [options] --raw FILE           the analyzed data bytes\n"
    "       zudhost [options] --raw-report FILE    the report bytes\n"
    "       zudhost [options] --supported FILE...  0, 1 or 2 per file\n"
    "       zudhost [options] --info | --about | --help\n"
    "       zudhost --batch LIST   runs each line OUTPUT<TAB>ARG<TAB>... of LIST as\n"
    "                              zudhost ARG... into OUTPUT.out, .err and .status\n"
    "options:\n"
    "  --plugin PATH   the plug-in to load (default: ZUD_KX3.zud next to zudhost)\n"
    "  --lang en|ja    the language of messages (default: en)\n"
    "  --report        print the text report after each tree\n"
    "  --partial       when an analysis fails, show the tree as far as it got and\n"
    "                  where and why it stopped (runs the analysis built into zudhost)\n";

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
  if (!module) error = "error " + std::to_string(GetLastError());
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

void* OpenLibrary(const std::string& path, std::string& error) {
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) error = dlerror();
  return library;
}

void* FindSymbol(void* library, const char* name) { return dlsym(library, name); }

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
  if (!fn) error = std::string("it does not export ") + name;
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
    a.error = "the plug-in handed over no usable data block";
    return a;
  }
  if (report) a.hasReport = TakeBlock(report, 0, a.report);
  a.ok = true;
  return a;
}

// ---- Options ----

enum class Mode { Tree, Json, Html, Summary, Raw, RawReport, Supported, Info, About, Diff, Images };

struct Options {
  Mode mode = Mode::Tree;
  const char* modeName = nullptr;  // the option that chose the mode
  bool report = false;
  bool partial = false;
  bool diff = false;      // --diff A B: becomes the mode once the options are read
  bool diffJson = false;  // --diff with --json: the changes as JSON
  int language = kEnglish;
  std::string plugin;
  std::string htmlOut;
  std::vector<std::string> files;
};

enum class Parse { Run, Help, Bad };

Parse ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  static const struct {
    const char* name;
    Mode mode;
  } kModes[] = {{"--raw", Mode::Raw},   {"--raw-report", Mode::RawReport}, {"--supported", Mode::Supported},
                {"--info", Mode::Info}, {"--about", Mode::About},          {"--json", Mode::Json},
                {"--html", Mode::Html}, {"--summary", Mode::Summary}, {"--images", Mode::Images}};
  bool filesOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (filesOnly || arg.size() < 2 || arg[0] != '-') {
      o.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      filesOnly = true;
    } else if (arg == "--help") {
      return Parse::Help;
    } else if (arg == "--report") {
      o.report = true;
    } else if (arg == "--partial") {
      o.partial = true;
    } else if (arg == "--diff") {
      o.diff = true;
    } else if (arg == "--lang" || arg == "--plugin") {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return Parse::Bad;
      }
      const std::string value = argv[++i];
      if (arg == "--plugin") {
        o.plugin = value;
      } else if (value == "en" || value == "ja") {
        o.language = value == "en" ? kEnglish : kJapanese;
      } else {
        error = "--lang takes en or ja, not '" + value + "'";
        return Parse::Bad;
      }
    } else {
      bool known = false;
      for (const auto& m : kModes) {
        if (arg != m.name) continue;
        known = true;
        if (o.modeName && o.mode != m.mode) {
          error = std::string(o.modeName) + " and " + m.name + " do not go together";
          return Parse::Bad;
        }
        o.mode = m.mode;
        o.modeName = m.name;
        if (m.mode != Mode::Html && m.mode != Mode::Images) continue;
        if (i + 1 >= argc) {
          error = m.mode == Mode::Html ? "--html needs the name of the page to write" : "--images needs a folder";
          return Parse::Bad;
        }
        o.htmlOut = argv[++i];  // the page, or the folder of the images
      }
      if (!known) {
        error = "unknown option " + arg;
        return Parse::Bad;
      }
    }
  }

  const bool noFiles = o.mode == Mode::Info || o.mode == Mode::About;
  const bool oneFile = o.mode == Mode::Raw || o.mode == Mode::RawReport || o.mode == Mode::Html;
  const bool keepsPartial = o.mode == Mode::Tree || o.mode == Mode::Json || o.mode == Mode::Html;
  if (o.diff && (o.report || o.partial || (o.mode != Mode::Tree && o.mode != Mode::Json)))
    error = std::string("--diff does not go with ") + (o.report ? "--report" : o.partial ? "--partial" : o.modeName);
  else if (o.diff && o.files.size() != 2) error = "--diff takes two files";
  else if (o.report && o.mode != Mode::Tree) error = std::string("--report does not go with ") + o.modeName;
  else if (o.partial && !keepsPartial) error = std::string("--partial does not go with ") + o.modeName;
  else if (noFiles && !o.files.empty()) error = std::string(o.modeName) + " takes no file";
  else if (!noFiles && o.files.empty()) error = "missing file";
  else if (oneFile && o.files.size() > 1) error = std::string(o.modeName) + " takes one file";
  if (o.diff) o.diffJson = o.mode == Mode::Json, o.mode = Mode::Diff;
  return error.empty() ? Parse::Run : Parse::Bad;
}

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

// Through the plug-in; with --partial through the analysis core built in,
// which keeps what a failed run wrote.
Analysis AnalyzeFile(const Plugin& p, const Options& o, const std::string& file, bool wantReport) {
  if (o.partial) return zud::host::AnalyzeKeepingData(AbsolutePath(file), o.language, wantReport);
  return Analyze(p, file, wantReport);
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

void ReportFailure(const std::string& file, const std::string& error) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
}

int RunTree(const Plugin& p, const Options& o) {
  int status = kExitOk;
  bool first = true;
  for (const std::string& file : o.files) {
    const Analysis a = AnalyzeFile(p, o, file, o.report);
    std::string error;
    zud::host::TextBuffer out(stdout);
    bool shown;
    if (a.ok) {
      // A successful run's tree is checked as it is made: when the data is
      // malformed, nothing of it is written, nor the line before it.
      out.Hold();
      if (!first) out.Put('\n');
      shown = zud::host::PutCheckedTree(out, a.data, error);
    } else {
      shown = Shows(a, error);
      if (shown && !first) out.Put('\n');
      if (shown) zud::host::PutTree(out, a.data);
    }
    if (!shown || !a.ok) {
      status = kExitFailure;
      if (!shown) {
        ReportFailure(file, error);
        continue;
      }
    }
    first = false;
    out.Finish();
    if (!a.ok) {
      std::printf("%s\n", zud::host::StopLine(a.data, a.stopOffset, error).c_str());
      ReportFailure(file, error);
    }
    if (a.hasReport) PrintReport(a.report);
  }
  return status;
}

int64_t SizeOfFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  return in ? static_cast<int64_t>(in.tellg()) : -1;
}

// The analysis and what the document says beside its items; false (with the
// failure reported) when there is none to give, `shown` false when nothing
// can be shown. With `checkLater` the data of a successful run is left for
// the writer to check as it writes.
bool AnalyzeForDocument(const Plugin& p, const Options& o, const std::string& file, Analysis& a,
                        zud::host::DocumentInfo& info, bool& shown, bool checkLater = false) {
  a = AnalyzeFile(p, o, file, true);
  std::string error;
  shown = (a.ok && checkLater) || Shows(a, error);
  if (!shown) {
    ReportFailure(file, error);
    return false;
  }
  info.file = file;
  info.fileSize = SizeOfFile(file);
  info.complete = a.ok;
  info.stopOffset = a.stopOffset;
  info.stopMessage = error;
  info.hasReport = a.hasReport;
  info.report = a.report;
  if (!a.ok) ReportFailure(file, error);
  return a.ok;
}

int RunJson(const Plugin& p, const Options& o) {
  int status = kExitOk;
  zud::host::TextBuffer out(stdout);
  for (const std::string& file : o.files) {
    Analysis a;
    zud::host::DocumentInfo info;
    bool shown = false;
    if (!AnalyzeForDocument(p, o, file, a, info, shown, true)) status = kExitFailure;
    if (!shown) continue;
    if (!a.ok) {
      zud::host::PutDocumentJson(out, a.data, info);
    } else if (std::string error; !zud::host::PutCheckedDocumentJson(out, a.data, info, error)) {
      ReportFailure(file, error);
      status = kExitFailure;
      continue;
    }
    out.Put('\n');
    // Each document is out before the next file's messages.
    out.Finish();
  }
  return status;
}

int RunHtml(const Plugin& p, const Options& o) {
  const std::string& file = o.files[0];
  Analysis a;
  zud::host::DocumentInfo info;
  bool shown = false;
  const int status = AnalyzeForDocument(p, o, file, a, info, shown) ? kExitOk : kExitFailure;
  if (!shown) return status;
  std::string error;
  if (!zud::host::WritePage(o.htmlOut, a.data, info, AbsolutePath(file), error)) {
    std::fprintf(stderr, "zudhost: %s\n", error.c_str());
    return kExitFailure;
  }
  return status;
}

// The images are found by the tree's English labels.
int RunImages(const Plugin& p, const Options& o) {
  p.setLanguage(kEnglish);
  return zud::images::WriteImages(o.htmlOut, o.files,
                                  [&p](const std::string& file) { return Analyze(p, file, false); });
}

int RunSummaryMode(const Plugin& p, const Options& o) {
  return zud::host::RunSummary(
      o.files, [&p](const std::string& file) { return p.isSupported(AbsolutePath(file).c_str(), 1, kHostVersion); },
      [&p, &o](const std::string& file) { return AnalyzeFile(p, o, file, false); });
}

// Exit status as diff's: 0 the same, 1 different, 2 trouble.
int RunDiffMode(const Plugin& p, const Options& o) {
  return zud::host::RunDiff(
      o.files[0], o.files[1], o.diffJson, o.language == kJapanese,
      [&p](const std::string& file) { return p.isSupported(AbsolutePath(file).c_str(), 1, kHostVersion); },
      [&p, &o](const std::string& file) { return AnalyzeFile(p, o, file, false); });
}

int RunRaw(const Plugin& p, const Options& o) {
  const bool report = o.mode == Mode::RawReport;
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

int RunSupported(const Plugin& p, const Options& o) {
  for (const std::string& file : o.files)
    std::printf("%d\n", p.isSupported(AbsolutePath(file).c_str(), 1, kHostVersion));
  return kExitOk;
}

// A text field of the information record, which need not end in a zero.
std::string RecordText(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }

int RunInfo(const Plugin& p) {
  using zud::host::TerminalText;
  ZudPluginInfo info;
  std::memset(&info, 0, sizeof info);
  p.getPluginInfo(&info);
  std::printf("Interface id: %s\n", TerminalText(RecordText(info.interfaceId, sizeof info.interfaceId)).c_str());
  std::printf("Key:          %s\n", TerminalText(RecordText(info.key, sizeof info.key)).c_str());
  // The description has two lines; the second stands under the first.
  const std::string description = RecordText(info.description, sizeof info.description);
  const char* indent = "Description:  ";
  for (size_t start = 0; start <= description.size();) {
    size_t end = description.find('\n', start);
    if (end == std::string::npos) end = description.size();
    std::printf("%s%s\n", indent, TerminalText(description.substr(start, end - start)).c_str());
    indent = "              ";
    start = end + 1;
  }
  std::printf("File type:    %s\n", TerminalText(RecordText(info.fileType, sizeof info.fileType)).c_str());
  std::printf("Patterns:     %s\n", TerminalText(RecordText(info.patterns, sizeof info.patterns)).c_str());
  return kExitOk;
}

}  // namespace

static int RunCommandLine(int argc, char** argv) {
  Options o;
  std::string error;
  switch (ParseOptions(argc, argv, o, error)) {
    case Parse::Help:
      std::fputs(kUsage, stdout);
      return kExitOk;
    case Parse::Bad:
      std::fprintf(stderr, "zudhost: %s (see --help)\n", error.c_str());
      return kExitUsage;
    case Parse::Run:
      break;
  }

  const std::string pluginPath = AbsolutePath(o.plugin.empty() ? OwnDirectory() + "/" + kPluginFileName : o.plugin);
  Plugin p;
  if (!LoadPlugin(pluginPath, p, error)) {
    std::fprintf(stderr, "zudhost: cannot load the plug-in %s: %s\n", pluginPath.c_str(), error.c_str());
    return o.mode == Mode::Diff ? kExitUsage : kExitFailure;  // --diff keeps 1 for "different"
  }
  p.setLanguage(o.language);

  int status = kExitOk;
  switch (o.mode) {
    case Mode::Tree: status = RunTree(p, o); break;
    case Mode::Json: status = RunJson(p, o); break;
    case Mode::Html: status = RunHtml(p, o); break;
    case Mode::Summary: status = RunSummaryMode(p, o); break;
    case Mode::Diff: status = RunDiffMode(p, o); break;
    case Mode::Images: status = RunImages(p, o); break;
    case Mode::Raw:
    case Mode::RawReport: status = RunRaw(p, o); break;
    case Mode::Supported: status = RunSupported(p, o); break;
    case Mode::Info: status = RunInfo(p); break;
    case Mode::About: std::printf("%d\n", p.showVer(nullptr)); break;
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "zudhost: cannot write the output\n");
    return o.mode == Mode::Diff ? kExitUsage : kExitFailure;
  }
  return status;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--batch") == 0) return zud::host::RunBatch(argv[0], argv[2], RunCommandLine);
  return RunCommandLine(argc, argv);
}
