#include "python/native/analysis_bridge.h"

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "host/cli/core_run.h"
#include "host/cli/file_check.h"
#include "host/views/host_texts.h"
#include "host/views/tree_printer.h"
#include "platform/codepage.h"
#include "platform/user_interface.h"
#include "plugin/zud_api.h"
#include "record_reader/record_walker.h"

namespace zud {
namespace py {
namespace {

const int kHostVersion = 1110;

// The plug-in's warning boxes during the analysis that holds the lock, as
// zudhost keeps them: "[caption] text" in UTF-8.
std::vector<std::string>* g_warnings = nullptr;

void KeepWarning(const char* text, const char* caption) {
  if (!g_warnings) return;
  g_warnings->push_back("[" + platform::SjisToUtf8(caption ? caption : "") + "] " +
                        platform::SjisToUtf8(text ? text : ""));
}

// Catches the boxes for the lifetime of the module.
struct WarningHook {
  WarningHook() { platform::SetUiHooks(platform::UiHooks{KeepWarning, nullptr}); }
};

int64_t SizeOfFile(const std::string& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return -1;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  return ec ? -1 : static_cast<int64_t>(size);
}

// Whether the run has items to show, and the messages as zudhost gives them.
// Without --partial zudhost has nothing of a failed run but its message; with
// it, the message says where the kept data does not decode. Either says so
// where the run stopped at or past the end of the file, and a partial tree
// holds no field the file does not hold whole.
void Judge(Outcome& o) {
  host::Analysis& a = o.analysis;
  const int64_t size = SizeOfFile(o.file);
  if (!a.ok && size >= 0) a.data = host::WithoutFieldsPastEnd(a.data, static_cast<uint64_t>(size));
  std::string decodeError;
  size_t items = 0;
  const bool wellFormed = decode::Check(a.data, decodeError, &items);
  o.records = items;
  if (a.ok) {
    o.shown = wellFormed;
    o.message = o.keptMessage = o.stopMessage = decodeError;
    return;
  }
  o.message = a.error;
  o.stopMessage = a.error;
  if (!wellFormed && !a.data.empty()) o.stopMessage += " (" + decodeError + ")";
  o.keptMessage = o.stopMessage;
  o.shown = a.kept && items > 0;
  if (size >= 0 && a.stopOffset >= size) {
    const std::string bytes = std::to_string(size), reading = host::OpenNodeLabel(a.data);
    o.message += " (" + host::Format(host::HostText::FileEndsInside, bytes.c_str(), reading.c_str()) + ")";
    o.keptMessage += " (" + host::Format(host::HostText::FileEndsWhileReading, bytes.c_str(), reading.c_str()) + ")";
  }
}

host::FileVerdict VerdictLocked(const std::string& file) {
  host::FileVerdict v;
  v.unreadable = host::WhyUnreadable(file);
  if (!v.unreadable.empty()) return v;
  v.support = ZUD_IsSupported(AbsolutePath(file).c_str(), 1, kHostVersion);
  if (v.support == 0) v.refused = host::WhyRefused(file);
  return v;
}

host::Analysis RunLocked(const std::string& file, int language) {
  static WarningHook hook;
  std::vector<std::string> warnings;
  g_warnings = &warnings;
  host::Analysis a = host::AnalyzeKeepingData(AbsolutePath(file), language, true);
  g_warnings = nullptr;
  a.warnings = std::move(warnings);
  return a;
}

}  // namespace

std::mutex& AnalysisLock() {
  static std::mutex lock;
  return lock;
}

std::string AbsolutePath(const std::string& path) {
#ifdef _WIN32
  return path;
#else
  if (!path.empty() && path[0] == '/') return path;
  char buf[4096];
  if (!getcwd(buf, sizeof buf)) return path;
  return std::string(buf) + "/" + path;
#endif
}

Outcome Analyze(const std::string& file, int language) {
  std::lock_guard<std::mutex> held(AnalysisLock());
  host::SetHostLanguage(language);
  Outcome o;
  o.file = file;
  const host::FileVerdict v = VerdictLocked(file);
  o.support = v.support;
  if (!v.unreadable.empty()) {
    o.unreadable = v.unreadable;
    o.message = o.keptMessage = o.stopMessage = host::Format(host::HostText::CannotOpen, v.unreadable.c_str());
    return o;
  }
  if (v.support == 0) {
    o.refused = host::Format(host::HostText::NotRead, v.refused.c_str());
    o.message = o.keptMessage = o.stopMessage = o.refused;
    return o;
  }
  o.analysis = RunLocked(file, language);
  Judge(o);
  return o;
}

host::SummaryRow Summarize(const std::string& file, int language, bool named) {
  std::lock_guard<std::mutex> held(AnalysisLock());
  host::SetHostLanguage(language);
  return host::SummarizeFile(host::SummaryFile{file, file, named}, VerdictLocked,
                             [language](const std::string& f) { return RunLocked(f, language); });
}

}  // namespace py
}  // namespace zud
