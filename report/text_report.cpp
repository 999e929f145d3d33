#include "report/text_report.h"

namespace zud {

// Placeholder until the report lands: no report.
HLOCAL BuildTextReport(PsdAnalyzer&, const char*) { return nullptr; }

}  // namespace zud
