// The guard of a descriptor parse: a mark before, a rollback after a failure.
#include <cstring>

#include "errors/error_codes.h"
#include "errors/last_error.h"
#include "psd/descriptors/descriptor_parser.h"
#include "psd/descriptors/type_codes.h"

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

int64_t RollBackDescriptor(PsdAnalyzer& a, const DescriptorMark* mark) {
  if (!mark || !a.stream->Rollback(&mark->streamMark)) return -1;
  if (!a.file->SeekTo(static_cast<int64_t>(mark->offset) + mark->size)) {
    SetPsdError(kErrRead);
    return -1;
  }
  if (!a.Label(mark->label, kFieldLevel) || !a.Note(kDescriptorSkippedNote) ||
      EmitOffset(a.stream, mark->offset) < 0 || EmitSize(a.stream, mark->size) < 0)
    return -1;
  return mark->size;
}

GuardOutcome ParseUnderGuard(PsdAnalyzer& a, const DescriptorMark& mark, int level, uint32_t* count, uint32_t code,
                             int form, bool skipClassId) {
  int64_t parsed;
  switch (form) {
    case kFlaggedForm: parsed = AnalyzeFlaggedDescriptor(a, level, "Descriptor", count, code); break;
    case kCompactForm: parsed = AnalyzeCompactDescriptor(a, level, "Descriptor", count, code, skipClassId); break;
    default: parsed = AnalyzeDescriptor(a, level, "Descriptor", count, code);
  }
  if (parsed >= 0) return GuardOutcome::Parsed;
  return RollBackDescriptor(a, &mark) < 0 ? GuardOutcome::Failed : GuardOutcome::RolledBack;
}

}  // namespace zud
