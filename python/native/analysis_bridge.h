// The module's one way into the analysis and the host: each function here
// calls zudhost's own code (the analysis core as --partial runs it, the
// support test, the file checks, the summary row), so that what the module
// shows stays what zudhost shows. When the host's functions change, this
// layer is what adapts.
//
// The analysis core keeps process-wide state (one analysis context, the last
// error, the language, caches of its messages, the stand-in of the host's
// memory blocks), and so do zudhost's texts (their language): Analyze and
// Summarize hold AnalysisLock, and their callers release Python's
// interpreter lock first, so that other threads run meanwhile. The views of
// an analysed document touch none of that state (the code page converters
// are per thread) and need no lock.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "host/analysis/analysis.h"
#include "host/views/summary.h"

namespace zud {
namespace py {

enum : int { kJapanese = 0, kEnglish = 1 };

// The lock of the analysis core and of zudhost's texts.
std::mutex& AnalysisLock();

// The path joined to the working directory, as zudhost hands it to the
// plug-in (not resolved: the root is named after its last part).
std::string AbsolutePath(const std::string& path);

// What one analysis of a file gave.
struct Outcome {
  std::string file;        // as given
  std::string unreadable;  // what the system says when the file cannot be read
  int support = 0;         // the plug-in's support test: 0, 1 a document, 2 a side file
  std::string refused;     // zudhost's message when the support test says 0
  host::Analysis analysis; // the run (with the report and the warnings)
  bool shown = false;      // there are items to show: a well-formed run, or a partial tree
  // zudhost's message when the run failed or its data is malformed: as the
  // views say it, as they say it with --partial, and as the JSON document of
  // the partial tree has it ("stop").
  std::string message;
  std::string keptMessage;
  std::string stopMessage;
  size_t records = 0;      // the records of the data that make items or end levels, as far as it is whole
};

// Checks the file as zudhost does, then analyses it with the analysis core
// built in (the plug-in's own code), in `language`, with the report; keeps
// what a failed run wrote. Takes AnalysisLock.
Outcome Analyze(const std::string& file, int language);

// zudhost --summary's row of one file (kind, result, message, time);
// `named` false for a file found in a folder (skipped, not failed, when the
// plug-in does not read it).
host::SummaryRow Summarize(const std::string& file, int language, bool named);

}  // namespace py
}  // namespace zud
