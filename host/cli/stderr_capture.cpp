/*
 * Redirection works on the descriptor, so writes that bypass this stdio stream are caught too: the
 * constructor duplicates the old descriptor and points standard error at a scratch file, and Stop
 * reverses that and splits the file into lines.
 */
#include "host/cli/stderr_capture.h"

#include <cstdio>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace zud {
namespace host {

#ifdef _WIN32

StderrCapture::StderrCapture() {}
StderrCapture::~StderrCapture() {}
std::vector<std::string> StderrCapture::Stop() { return {}; }

#else

namespace {
#ifdef __EMSCRIPTEN__
// The browser build's run-time library copies a descriptor by opening its
// file's path again, so the scratch file keeps its name while in use.
const char kScratchName[] = "/tmp/zudhost-stderr";
std::FILE* OpenScratch() { return std::fopen(kScratchName, "w+b"); }
void ScratchClosed() { std::remove(kScratchName); }
#else
std::FILE* OpenScratch() { return std::tmpfile(); }
void ScratchClosed() {}
#endif
}  // namespace

StderrCapture::StderrCapture() {
  std::FILE* scratch = OpenScratch();
  if (!scratch) return;
  // Text buffered before the capture must reach the old destination, not the scratch file.
  std::fflush(stderr);
  saved_ = dup(fileno(stderr));
  if (saved_ < 0 || dup2(fileno(scratch), fileno(stderr)) < 0) {
    if (saved_ >= 0) close(saved_);
    saved_ = -1;
    std::fclose(scratch);
    ScratchClosed();
    return;
  }
  // Set only on success; while it is null, Stop returns no lines and leaves standard error alone.
  file_ = scratch;
}

StderrCapture::~StderrCapture() { Stop(); }

std::vector<std::string> StderrCapture::Stop() {
  std::vector<std::string> lines;
  if (!file_) return lines;
  std::FILE* scratch = static_cast<std::FILE*>(file_);
  file_ = nullptr;
  // Must precede the dup2, or buffered text would miss the scratch file.
  std::fflush(stderr);
  dup2(saved_, fileno(stderr));
  close(saved_);
  saved_ = -1;
  std::rewind(scratch);
  std::string line;
  for (int c; (c = std::fgetc(scratch)) != EOF;) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    // Stripped before the empty test, so "a\r\n\r\nb" gives "a" and "b".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    line.clear();
  }
  if (!line.empty()) lines.push_back(line);
  std::fclose(scratch);
  ScratchClosed();
  return lines;
}

#endif

}  // namespace host
}  // namespace zud
