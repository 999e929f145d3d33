/*
 * Gathers the outcome of one analysis and the facts of its file into the single record that the
 * views take.
 */
#include "host/views/document_info.h"

#include "host/views/tree_printer.h"

namespace zud {
namespace host {

DocumentInfo InfoOf(const std::string& file, int64_t fileSize, const Analysis& a, const std::string& stopMessage,
                    const FileBytes* bytes) {
  DocumentInfo info;
  info.file = file;
  info.fileSize = fileSize;
  info.complete = a.ok;
  info.stopOffset = a.stopOffset;
  info.stopMessage = stopMessage;
  info.hasReport = a.hasReport;
  info.report = a.report;
  info.warnings = a.warnings;
  // Without the size check, an unknown size of -1 would let a stop at any offset, even an unknown
  // one, count as the end.
  if (!a.ok && info.fileSize >= 0 && a.stopOffset >= info.fileSize) {
    info.stopAtEnd = true;
    info.stopReading = OpenNodeLabel(a.data);
  }
  info.bytes = bytes;
  return info;
}

}  // namespace host
}  // namespace zud
