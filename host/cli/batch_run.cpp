/*
 * Runs listed command lines one after another in this process, lending each its own files for
 * standard output and standard error. RunBatch keeps duplicates of both descriptors, then for each
 * line splits it, redirects the streams, calls the command and writes its status. The switch is
 * made below stdout and stderr, at their descriptors, so buffered text must be flushed before each
 * one or it lands in the wrong file. A file that cannot be written ends the batch; a nonzero
 * status from a command does not. On Windows a hook closes dialog boxes while the loop runs.
 */
#include "host/cli/batch_run.h"

#include <cerrno>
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
#include <unistd.h>
#endif

namespace zud {
namespace host {
namespace {

// Descriptor operations of the run-time library.
#ifdef _WIN32
int Fd(FILE* stream) { return _fileno(stream); }
int DupFd(int fd) { return _dup(fd); }
int DupFdTo(int fd, int target) { return _dup2(fd, target); }
void CloseFd(int fd) { _close(fd); }
#else
int Fd(FILE* stream) { return fileno(stream); }
int DupFd(int fd) { return dup(fd); }
int DupFdTo(int fd, int target) { return dup2(fd, target); }
void CloseFd(int fd) { close(fd); }
#endif

#ifdef _WIN32

// The control that holds a message box's text.
constexpr int kMessageBoxTextId = 0xFFFF;
const char kClosedMark[] = "zudhost.batch.closed";
HHOOK g_closer = nullptr;

std::string Utf8(const wchar_t* text) {
  // The length -1 makes the count include the terminating zero: "OK" gives 3 and is cut back to 2
  // below, while 1 means empty text and 0 a failed conversion.
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return std::string();
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

// Writes each dialog box that is about to become active to standard error,
// in UTF-8 like every text the host prints, and has it closed with OK. A box
// is handled once, however often it is activated before the OK arrives.
LRESULT CALLBACK CloseDialogBoxes(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    HWND window = reinterpret_cast<HWND>(wParam);
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (std::strcmp(className, "#32770") == 0 && !GetPropA(window, kClosedMark)) {
      SetPropA(window, kClosedMark, reinterpret_cast<HANDLE>(1));
      wchar_t title[256] = {};
      wchar_t text[2048] = {};
      GetWindowTextW(window, title, 256);
      GetDlgItemTextW(window, kMessageBoxTextId, text, 2048);
      std::fprintf(stderr, "[%s] %s\n", Utf8(title).c_str(), Utf8(text).c_str());
      std::fflush(stderr);
      // Posted rather than sent, so the box takes the OK from its message queue after this
      // activation has finished.
      PostMessageA(window, WM_COMMAND, IDOK, 0);
    }
  }
  return CallNextHookEx(g_closer, code, wParam, lParam);
}

// The hook covers the calling thread only, so the commands have to run on the thread that starts
// it.
void StartClosingDialogs() { g_closer = SetWindowsHookExA(WH_CBT, CloseDialogBoxes, nullptr, GetCurrentThreadId()); }
void StopClosingDialogs() {
  if (g_closer) UnhookWindowsHookEx(g_closer);
  g_closer = nullptr;
}

#else

// Elsewhere the plug-in's boxes never wait for the user.
void StartClosingDialogs() {}
void StopClosingDialogs() {}

#endif

// Empty parts are kept and there is at least one part, so parts[0] exists: "a<TAB><TAB>b" gives
// "a", "" and "b".
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return parts;
    start = tab + 1;
  }
}

// Points a standard stream's descriptor at a new file.
bool Redirect(FILE* stream, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::fflush(stream);
  // The stream's descriptor now refers to the new file by itself, so closing `file` does not end
  // the redirection.
  const bool ok = DupFdTo(Fd(file), Fd(stream)) >= 0;
  std::fclose(file);
  return ok;
}

// The batch's own standard output and error, kept while commands write to files.
struct SavedStreams {
  int out = DupFd(Fd(stdout));
  int err = DupFd(Fd(stderr));
  // May run more than once, since the duplicates stay open until the destructor; RunBatch relies
  // on this by calling it before its last messages.
  void Restore() {
    std::fflush(stdout);
    std::fflush(stderr);
    if (out >= 0) DupFdTo(out, Fd(stdout));
    if (err >= 0) DupFdTo(err, Fd(stderr));
  }
  ~SavedStreams() {
    Restore();
    if (out >= 0) CloseFd(out);
    if (err >= 0) CloseFd(err);
  }
};

}  // namespace

int RunBatch(const char* program, const char* listPath, CommandFn command) {
  std::ifstream list(listPath, std::ios::binary);
  if (!list) {
    std::fprintf(stderr, "zudhost: cannot read the batch list %s\n", listPath);
    return 1;
  }
  SavedStreams saved;
  StartClosingDialogs();
  std::string line;
  std::string failure;
  while (failure.empty() && std::getline(list, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> parts = SplitTabs(line);
    // Copied before the program name takes over its slot: "t1<TAB>-x<TAB>f" writes to t1.* and
    // runs with argc 3 and argv {program, "-x", "f"}.
    const std::string output = parts[0];
    parts[0] = program;
    std::vector<char*> argv;
    // These pointers lead into the strings of `parts`, which must not change until the command
    // returns.
    for (std::string& part : parts) argv.push_back(&part[0]);
    argv.push_back(nullptr);

    // Standard error may already point to a file here, so the reason is only stored and gets
    // printed after Restore.
    if (!Redirect(stdout, output + ".out") || !Redirect(stderr, output + ".err")) {
      failure = "cannot write " + output + ".out or .err: " + std::strerror(errno);
      break;
    }
    const int status = command(static_cast<int>(parts.size()), argv.data());
    std::fflush(stdout);
    std::fflush(stderr);
    std::FILE* statusFile = std::fopen((output + ".status").c_str(), "wb");
    if (!statusFile || std::fprintf(statusFile, "%d\n", status) < 0 || std::fclose(statusFile) != 0)
      failure = "cannot write " + output + ".status";
  }
  StopClosingDialogs();
  saved.Restore();
  if (failure.empty() && list.bad()) failure = std::string("cannot read the batch list ") + listPath;
  if (!failure.empty()) {
    std::fprintf(stderr, "zudhost: %s\n", failure.c_str());
    return 1;
  }
  return 0;
}

}  // namespace host
}  // namespace zud
