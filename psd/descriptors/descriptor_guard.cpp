// The guard of a descriptor parse: a mark before, a rollback after a failure.
#include <cstring>

#include "errors/error_codes.h"
#include "errors/last_error.h"
#include "input/fields.h"
#include "psd/descriptors/descriptor_parser.h"
#include "psd/descriptors/type_codes.h"
#include "psd/descriptors/value_dispatch.h"

namespace zud {

const char kDescriptorSkippedNote[] =
    "The analysis was skipped from this descriptor block to file end,since undefined OSType data was detected "
    "in this descriptor block.";

bool SaveDescriptorMark(PsdAnalyzer& a, DescriptorMark* mark, Str label, uint32_t size) {
  if (!mark || !label.text) return false;
  if (!a.stream->GetMark(&mark->streamMark)) return false;
  mark->offset = a.Position();
  mark->size = size;
  const size_t kept = label.length < sizeof mark->label - 1 ? label.length : sizeof mark->label - 1;
  std::memcpy(mark->label, label.text, kept);
  mark->label[kept] = '\0';
  return true;
}

bool RollBackDescriptor(PsdAnalyzer& a, const DescriptorMark* mark) {
  if (!mark || !a.stream->Rollback(&mark->streamMark)) return false;
  if (!a.file->SeekTo(static_cast<int64_t>(mark->offset) + mark->size)) {
    SetPsdError(kErrRead);
    return false;
  }
  return a.Label(mark->label, kFieldLevel) && a.Note(kDescriptorSkippedNote) &&
         EmitOffset(a.stream, mark->offset) >= 0 && EmitSize(a.stream, mark->size) >= 0;
}

GuardOutcome ParseUnderGuard(PsdAnalyzer& a, const DescriptorMark& mark, int level, uint32_t* count, uint32_t code,
                             int form, bool skipClassId) {
  bool parsed = false;
  if (!count) {
    SetPsdError(kErrArgument);
  } else {
    Fields f(a, level, count, code, code);
    parsed = AnalyzeValueNode(f, "Descriptor", kDeepestContainer,
                              skipClassId ? AnalyzeClasslessDescriptor : AnalyzeDescriptor, form,
                              ValueHolder::Descriptor);
  }
  if (parsed) return GuardOutcome::Parsed;
  return RollBackDescriptor(a, &mark) ? GuardOutcome::RolledBack : GuardOutcome::Failed;
}

}  // namespace zud
