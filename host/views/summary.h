// zudhost --summary DIR|FILE...: analyses many files (a folder is walked
// with its subfolders, in name order) and prints one table row per file:
// file, kind, result, message and time. On a terminal a progress bar on
// standard error shows how far the batch has got. The table fits the
// terminal's width (COLUMNS, else the terminal's own, else 100 columns):
// long file names and messages are shortened in their middle or at their
// end. Into a file or a pipe (and no COLUMNS) the rows are whole.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/analysis/analysis.h"

namespace zud {
namespace host {

// What is known of a file before its analysis: what the system says when it
// cannot be read, else the plug-in's support test (0, 1 or 2) and, when
// that is 0, why.
struct FileVerdict {
  std::string unreadable;
  int support = 0;
  std::string refused;
};
typedef std::function<FileVerdict(const std::string&)> VerdictFn;
// The plug-in's support test alone (0, 1 or 2).
typedef std::function<int(const std::string&)> SupportedFn;
typedef std::function<Analysis(const std::string&)> AnalyzeFn;

enum class SummaryResult { Ok, Warning, Failed, Skipped };

struct SummaryRow {
  std::string file;     // as the table names it (see ExpandPaths)
  std::string path;     // where it is
  std::string kind;     // "document", a side file's kind, or "-" when the plug-in does not take it
  SummaryResult result = SummaryResult::Ok;
  std::string message;  // the item count and warnings, the error, or why it was skipped
  double milliseconds = -1;  // the analysis's time; -1 when it did not run
};

// A file to summarise: where it is, its name in the table, and whether it
// was named itself (not found in a folder).
struct SummaryFile {
  std::string path;
  std::string name;
  bool named = true;
};

// The files named: a file as it stands, a folder as the regular files below
// it, sorted, each named by the folder's last part and its path below it; a
// name that is neither stays, so that its row can say so.
std::vector<SummaryFile> ExpandPaths(const std::vector<std::string>& paths);

// The row of one file: its kind, result and message, and the analysis's
// time (what the table shows of it).
SummaryRow SummarizeFile(const SummaryFile& file, const VerdictFn& verdict, const AnalyzeFn& analyze);

// The table with a header, columns padded to their widest cell (within
// `width` columns), and a total line.
std::string SummaryTable(const std::vector<SummaryRow>& rows, size_t width);

// The width of the table: COLUMNS, the terminal's, 100 on a terminal whose
// width is unknown, and no limit (SIZE_MAX) into a file or a pipe.
size_t SummaryWidth();

// Runs the batch; 0 when no file failed, 1 otherwise. A file named itself
// that the plug-in refuses fails; one found in a folder is skipped.
int RunSummary(const std::vector<std::string>& paths, const VerdictFn& verdict, const AnalyzeFn& analyze);

}  // namespace host
}  // namespace zud
