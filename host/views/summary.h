// zudhost --summary DIR|FILE...: analyses many files (a folder is walked
// with its subfolders, in name order) and prints one table row per file:
// file, kind, result, message and time. On a terminal a progress bar on
// standard error shows how far the batch has got.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/views/analysis.h"

namespace zud {
namespace host {

// The plug-in's support test (0, 1 or 2) and one analysis of a file.
typedef std::function<int(const std::string&)> SupportedFn;
typedef std::function<Analysis(const std::string&)> AnalyzeFn;

struct SummaryRow {
  std::string file;
  std::string kind;     // "document", a side file's kind, or "-" when the plug-in does not take it
  std::string result;   // "ok", "failed" or "skipped"
  std::string message;  // the item count, the error, or why it was skipped
  double milliseconds = -1;  // the analysis's time; -1 when it did not run
};

// The files named: a file as it stands, a folder as the regular files below
// it, sorted; a name that is neither stays, so that its row can say so.
std::vector<std::string> ExpandPaths(const std::vector<std::string>& paths);

// The table with a header, columns padded to their widest cell, and a total line.
std::string SummaryTable(const std::vector<SummaryRow>& rows);

// Runs the batch; 0 when no file failed, 1 otherwise.
int RunSummary(const std::vector<std::string>& paths, const SupportedFn& supported, const AnalyzeFn& analyze);

}  // namespace host
}  // namespace zud
