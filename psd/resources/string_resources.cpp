// String resources: the caption (a Pascal string) and the workflow URL (a
// Unicode string) are exactly one string, and bytes left after it make the
// resource malformed. The alpha channel names hold one string per alpha
// channel, one after the other: Pascal strings that are not padded one by one
// (the resource as a whole is), and Unicode strings.
#include "errors/error_codes.h"
#include "errors/last_error.h"
#include "input/fields.h"
#include "input/shared_fields.h"
#include "psd/resources/resource_analyzers.h"
#include "psd/resources/resource_dispatch.h"

namespace zud {

namespace {

bool NothingLeft(uint32_t left, uint32_t code) {
  if (left == 0) return true;
  SetPsdError(code);
  return false;
}

bool PascalStringResource(PsdAnalyzer& a, int level, uint32_t size, const char* label, uint32_t code) {
  if (!LevelFits(level, 13)) return false;
  if (size < 2) return AnalyzeResourceData(a, size);
  if (AnalyzePascalString(a, label, &size, code, kPadToEven) < 0) return false;
  return NothingLeft(size, code);
}

// Pascal strings one after the other. The last one takes the resource's pad
// byte, so that a resource of a single string reads as one padded string.
bool PascalStringList(PsdAnalyzer& a, int level, uint32_t size, const char* label, uint32_t code) {
  if (!LevelFits(level, 13)) return false;
  if (size < 2) return AnalyzeResourceData(a, size);
  while (size > 0) {
    if (size == 1) {  // the pad byte after strings of an odd total length
      Fields f(a, &size, code, code);
      f.u8("Padding");
      return f.ok();
    }
    uint8_t length = 0;
    int n = ReadByte(*a.file, &length);
    if (n != 1) {
      SetPsdError(n < 0 ? kErrStream : code);
      return false;
    }
    if (!a.file->SeekRelative(-1)) {
      SetPsdError(kErrRead);
      return false;
    }
    const bool lastWithPad = size == length + 2u && (length + 1u) % 2 == 1;
    if (AnalyzePascalString(a, label, &size, code, lastWithPad ? kPadToEven : kNoPadding) < 0) return false;
  }
  return true;
}

// Unicode strings one after the other; an empty resource holds none.
bool UnicodeStringList(PsdAnalyzer& a, uint32_t size, const char* label, uint32_t code) {
  while (size > 0)
    if (AnalyzeUnicodeString(a, label, &size, code) < 0) return false;
  return true;
}

bool UnicodeStringResource(PsdAnalyzer& a, uint32_t size, const char* label, uint32_t code) {
  if (AnalyzeUnicodeString(a, label, &size, code) < 0) return false;
  return NothingLeft(size, code);
}

}  // namespace

bool AnalyzeAlphaChannelNames(PsdAnalyzer& a, int level, uint32_t size, uint32_t code) {
  return PascalStringList(a, level, size, "Names of the alpha channels", code);
}

bool AnalyzeCaption(PsdAnalyzer& a, int level, uint32_t size, uint32_t code) {
  return PascalStringResource(a, level, size, "Caption", code);
}

bool AnalyzeUnicodeAlphaNames(PsdAnalyzer& a, int, uint32_t size, uint32_t code) {
  return UnicodeStringList(a, size, "Unicode Alpha Names", code);
}

bool AnalyzeWorkflowUrl(PsdAnalyzer& a, int, uint32_t size, uint32_t code) {
  return UnicodeStringResource(a, size, "Workflow URL", code);
}

}  // namespace zud
