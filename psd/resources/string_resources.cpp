// String resources: the caption (a Pascal string) and the workflow URL (a
// Unicode string) are exactly one string, and bytes left after it make the
// resource malformed. The alpha channel names hold one string per alpha
// channel, one after the other: Pascal strings that are not padded one by one
// (the resource as a whole is), and Unicode strings.
#include "errors/error_codes.h"
#include "input/fields.h"
#include "input/shared_fields.h"
#include "psd/resources/resource_analyzers.h"
#include "psd/resources/resource_dispatch.h"

namespace zud {

namespace {

// Bytes left after the one string of a resource make it malformed.
bool NothingLeft(Fields& f) { return f && (f.remaining() == 0 || f.fail(f.fitCode())); }

bool PascalStringResource(Fields& f, const char* label) {
  if (f.remaining() < 2) return AnalyzeResourceData(f);
  f.pascal(label, kPadToEven);
  return NothingLeft(f);
}

// Pascal strings one after the other. The last one takes the resource's pad
// byte, so that a resource of a single string reads as one padded string.
bool PascalStringList(Fields& f, const char* label) {
  if (f.remaining() < 2) return AnalyzeResourceData(f);
  const uint32_t code = f.fitCode();
  while (f && f.remaining() > 0) {
    const uint32_t size = f.remaining();
    if (size == 1) {  // the pad byte after strings of an odd total length
      f.u8("Padding");
      return f.ok();
    }
    uint8_t length = 0;
    if (!f.lookAhead(code, [&](Fields& peek) { return peek.read(length); })) return false;
    const bool lastWithPad = size == length + 2u && (length + 1u) % 2 == 1;
    f.pascal(label, lastWithPad ? kPadToEven : kNoPadding);
  }
  return f.ok();
}

// Unicode strings one after the other; an empty resource holds none.
bool UnicodeStringList(Fields& f, const char* label) {
  while (f && f.remaining() > 0) f.unicode(label);
  return f.ok();
}

bool UnicodeStringResource(Fields& f, const char* label) {
  f.unicode(label);
  return NothingLeft(f);
}

}  // namespace

bool AnalyzeAlphaChannelNames(Fields& f) { return PascalStringList(f, "Names of the alpha channels"); }

bool AnalyzeCaption(Fields& f) { return PascalStringResource(f, "Caption"); }

bool AnalyzeUnicodeAlphaNames(Fields& f) { return UnicodeStringList(f, "Unicode Alpha Names"); }

bool AnalyzeWorkflowUrl(Fields& f) { return UnicodeStringResource(f, "Workflow URL"); }

}  // namespace zud
