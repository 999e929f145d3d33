// What is known of a file beside its analyzed data, as every view takes it:
// its name and size, how its analysis ended, the plug-in's report and
// warnings, and the file's bytes when they are at hand.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/analysis/analysis.h"

namespace zud {
namespace host {

class FileBytes;

struct DocumentInfo {
  std::string file;           // the path as given, UTF-8
  int64_t fileSize = -1;      // -1 when unknown
  bool complete = true;       // false: the analysis stopped (--partial) or the data did not decode
  int64_t stopOffset = -1;    // where the file stood when it stopped; -1 when unknown
  std::string stopMessage;    // why it stopped, UTF-8
  bool stopAtEnd = false;     // it stopped at or past the end of the file...
  std::string stopReading;    // ...while reading this node (UTF-8)
  std::vector<std::string> warnings;  // what the plug-in warned of during the analysis, UTF-8
  bool hasReport = false;
  std::string report;         // Shift-JIS with CR LF line ends, as the plug-in wrote it
  // The file's bytes, when at hand: Unicode fields the plug-in left without
  // a value show their text read from the file, the host names what the
  // plug-in does not, and the JSON's fields carry their first bytes.
  const FileBytes* bytes = nullptr;
};

// What is known of `file` (`fileSize` -1 when unknown) after analysis `a`;
// `stopMessage` says why it stopped, when it did (UTF-8).
DocumentInfo InfoOf(const std::string& file, int64_t fileSize, const Analysis& a, const std::string& stopMessage,
                    const FileBytes* bytes);

}  // namespace host
}  // namespace zud
