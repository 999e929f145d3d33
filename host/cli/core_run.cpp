#include "host/cli/core_run.h"

#include "errors/last_error.h"
#include "errors/messages.h"
#include "platform/codepage.h"
#include "plugin/analysis_run.h"

namespace zud {
namespace host {

Analysis AnalyzeKeepingData(const std::string& path, int language, bool wantReport) {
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

}  // namespace host
}  // namespace zud
