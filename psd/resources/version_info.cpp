#include "input/fields.h"
#include "input/shared_fields.h"
#include "psd/resources/resource_analyzers.h"
#include "psd/resources/resource_dispatch.h"

namespace zud {

namespace {
constexpr uint32_t kVersionInfoHead = 5;  // the version and the merged data flag
}  // namespace

// The version, whether the file holds real merged data, the names of the
// writer and the reader, and the file version; at most a pad byte follows.
// Unlike other resources, one too small to hold its head is an error.
bool AnalyzeVersionInfo(Fields& f) {
  if (!f.need(kVersionInfoHead) || !ResourceNode(f, "Version Info", f.remaining())) return false;
  f.u32("Version");
  f.u8("HasRealMergedData");
  f.unicode("Writer name");
  f.unicode("Reader name");
  f.u32("File version");
  if (f && f.remaining() == 1) f.skip(1);  // the pad byte
  else if (f && f.remaining() > 1) f.fail(f.fitCode());
  return f.ok();
}

}  // namespace zud
