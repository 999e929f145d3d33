/*
 * Creates the shared analysis context on first use, restores its defaults and rejects tree levels
 * that are too deep.
 */
#include "input/psd_analyzer.h"

#include "errors/error_codes.h"
#include "errors/last_error.h"

namespace zud {

void PsdAnalyzer::Reset() {
  // Saved first because the assignment below clears both pointers too.
  SFStream* s = stream;
  InputFile* f = file;
  *this = PsdAnalyzer();
  stream = s;
  file = f;
}

PsdAnalyzer& Analyzer() {
  static PsdAnalyzer context;
  return context;
}

bool LevelFits(int level, int deepest) {
  if (level <= deepest) return true;
  SetPsdError(kErrLevelTooDeep);
  return false;
}

}  // namespace zud
