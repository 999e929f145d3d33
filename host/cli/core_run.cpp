/*
 * Runs the linked analysis core on a file and packs the result for the host, keeping the records
 * of a failed run. A second function then filters such records by file size, copying the remaining
 * ones byte for byte.
 */
#include "host/cli/core_run.h"

#include "errors/last_error.h"
#include "errors/messages.h"
#include "platform/codepage.h"
#include "plugin/analysis_run.h"
#include "record_reader/record_walker.h"

namespace zud {
namespace host {

Analysis AnalyzeKeepingData(const std::string& path, int language, bool wantReport) {
  // Set before the run because LastErrorMessage answers in the current language.
  SetLanguageValue(language);
  KeptRun run;
  Analysis a;
  a.ok = AnalyzeFileKeepingData(zud::Analyzer(), path.c_str(), wantReport, &run) != 0;
  a.data.assign(run.data.begin(), run.data.end());
  a.hasReport = run.hasReport;
  a.report = run.report;
  if (!a.ok) {
    a.error = platform::SjisToUtf8(LastErrorMessage());
    a.kept = true;
    a.stopOffset = run.position;
  }
  return a;
}

std::string WithoutFieldsPastEnd(std::string_view data, uint64_t fileSize) {
  std::string out;
  out.reserve(data.size());
  const uint8_t* base = reinterpret_cast<const uint8_t*>(data.data());
  size_t start = 0;  // where the item in hand begins: where the one before ended
  decode::Walker walker(data);
  decode::ItemView item;
  while (walker.Next(item)) {
    const size_t end = static_cast<size_t>(item.recordsEnd - base);
    // Subtracting avoids an overflow of offset + size. With a file of 100 bytes, a field at 90 of
    // size 10 stays and one of size 11 goes.
    const bool past = item.kind == decode::Item::Field && item.hasOffset &&
                      (item.offset > fileSize || fileSize - item.offset < (item.hasSize ? item.size : 0));
    if (!past) out.append(data.substr(start, end - start));
    start = end;
  }
  out.append(data.substr(start));
  return out;
}

}  // namespace host
}  // namespace zud
