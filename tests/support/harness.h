// Runs analyses on bytes built in a test and turns the result into readable
// lines with the host's own decoder.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "errors/last_error.h"
#include "input/fields.h"
#include "input/psd_analyzer.h"
#include "tests/support/byte_builder.h"

namespace zud {
namespace testing {

// A private directory for the files of one test program, removed at exit.
std::string TempPath(const std::string& name);
// Writes the bytes to TempPath(name) and returns the path.
std::string WriteTemp(const std::string& name, const std::vector<uint8_t>& bytes);

struct RunResult {
  uint32_t size = 0;               // what ZUD_GetHeadAnalyzedData returned
  std::vector<uint8_t> data;       // the analyzed data
  std::string dump;                // one line per item
  bool hasReport = false;
  std::string report;              // without its terminating zero
  ErrorDomain domain = ErrorDomain::Psd;
  uint32_t code = 0;
  std::string decodeError;         // set when the data did not decode
};

// The whole run through the export, as a host would make it.
RunResult Analyze(const std::string& name, const std::vector<uint8_t>& bytes, bool wantReport = true);
inline RunResult Analyze(const std::string& name, const ByteBuilder& b, bool wantReport = true) {
  return Analyze(name, b.bytes(), wantReport);
}

// Runs one analyzer on a file holding `bytes`, positioned at `start`, and
// returns the lines it emitted (the stream is decoded after a root label that
// is not part of the result). `result` receives what the analyzer returned.
struct PartResult {
  int result = 0;
  std::string dump;
  uint32_t code = 0;
  ErrorDomain domain = ErrorDomain::Psd;
  int64_t position = 0;  // the file position afterwards
  std::string decodeError;
};
PartResult AnalyzePart(const std::vector<uint8_t>& bytes, const std::function<int(PsdAnalyzer&)>& analyzer,
                       int64_t start = 0);
inline PartResult AnalyzePart(const ByteBuilder& b, const std::function<int(PsdAnalyzer&)>& analyzer,
                              int64_t start = 0) {
  return AnalyzePart(b.bytes(), analyzer, start);
}

// Runs a part that reads from a cursor at `level` over `*remaining` with
// `code` as both its codes: the bytes the part took from the count, or -1
// after a failure.
template <typename Part>
int TakenBy(PsdAnalyzer& a, int level, uint32_t* remaining, uint32_t code, Part part) {
  const uint32_t before = remaining ? *remaining : 0;
  Fields f(a, level, remaining, code, code);
  if (!part(f)) return -1;
  return static_cast<int>(before - (remaining ? *remaining : 0));
}

// The files of the shared corpus (the directory ZUD_CORPUS_DIR names), sorted,
// whose lower-cased extension is one of `extensions`, or every file but the
// manifest when none is given. Empty when the corpus is absent.
std::vector<std::string> CorpusFiles(std::initializer_list<const char*> extensions = {});
// The bytes of a file; empty when it cannot be read.
std::vector<uint8_t> ReadFile(const std::string& path);

// Joins lines with line feeds and a final one, for comparing with a dump.
std::string Lines(const std::vector<std::string>& lines);

// Counts the warning boxes shown while it lives, instead of showing them.
class WarningCounter {
 public:
  WarningCounter();
  ~WarningCounter();
  int count() const;
  std::string lastText() const;
};

}  // namespace testing
}  // namespace zud
