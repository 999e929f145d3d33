/*
 * Routes a resource's data through its table row to an analyzer, or shows it as one field when
 * there is no row or no analyzer. Both codes of the cursor are the row's, so a failure names the
 * resource.
 */
#include "psd/resources/resource_dispatch.h"

#include "errors/error_codes.h"
#include "errors/last_error.h"
#include "psd/resources/resource_table.h"

namespace zud {

bool DispatchImageResource(PsdAnalyzer& a, int level, const ImageResourceRow* row, uint32_t size) {
  if (!LevelFits(level, 13)) return false;
  if (!row || !row->analyze) return AnalyzeResourceData(a, size);
  Fields data(a, level, size, row->code, row->code);
  return row->analyze(data);
}

bool DispatchImageResource(PsdAnalyzer& a, int level, uint32_t id, uint32_t size) {
  return DispatchImageResource(a, level, FindImageResource(id), size);
}

bool AnalyzeResourceData(Fields& data) {
  // The dispatcher's own reader of data that no analyzer dissects, which it also uses without a cursor.
  return data.check(AnalyzeResourceData(data.analyzer(), data.remaining()));
}

bool ResourceNode(Fields& data, Str label, uint32_t size) { return data.node(label, data.level(), data.position(), size); }

bool AnalyzeResourceData(PsdAnalyzer& a, uint32_t size) {
  if (size == 0) return true;
  if (!a.Item("Data", a.Position(), size)) return false;
  // Skips the pad byte of an odd size as well: 7 moves 8, while the even sizes from the dispatcher
  // add nothing. Widening first keeps the sum from wrapping.
  if (!a.file->SeekRelative(static_cast<int64_t>(size) + (size & 1))) {
    SetPsdError(kErrRead);
    return false;
  }
  return true;
}

}  // namespace zud
