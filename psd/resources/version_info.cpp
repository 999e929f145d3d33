#include "input/fields.h"
#include "input/shared_fields.h"
#include "psd/resources/resource_analyzers.h"

namespace zud {

namespace {
constexpr uint32_t kVersionInfoHead = 5;  // the version and the merged data flag
}  // namespace

// The version, whether the file holds real merged data, the names of the
// writer and the reader, and the file version; at most a pad byte follows.
// Unlike other resources, one too small to hold its head is an error.
bool AnalyzeVersionInfo(PsdAnalyzer& a, int level, uint32_t size, uint32_t code) {
  if (!LevelFits(level, 13)) return false;
  Fields f(a, &size, code, code);
  if (!f.need(kVersionInfoHead) || !a.Node("Version Info", level, a.Position(), size)) return false;
  f.u32("Version");
  f.u8("HasRealMergedData");
  // The strings deduct from `size` themselves.
  f.check(f && AnalyzeUnicodeString(a, "Writer name", &size, code) >= 0);
  f.check(f && AnalyzeUnicodeString(a, "Reader name", &size, code) >= 0);
  f.u32("File version");
  if (f && size == 1) f.skip(1);  // the pad byte
  else if (f && size > 1) f.fail(code);
  return f.ok();
}

}  // namespace zud
