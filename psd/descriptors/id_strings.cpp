// ID strings and class names: a length with characters, or, when the length
// is 0, a four-character code in their place.
#include <algorithm>

#include "errors/error_codes.h"
#include "errors/last_error.h"
#include "input/fields.h"
#include "input/shared_fields.h"
#include "psd/descriptors/descriptor_values.h"

namespace zud {
namespace {
int64_t MissingCount() {
  SetPsdError(kErrArgument);
  return -1;
}

// A field whose value holds fewer bytes than the field covers.
bool ShortValueField(PsdAnalyzer& a, Str label, uint32_t offset, uint32_t size, const uint8_t* value,
                     uint32_t valueBytes) {
  return EmitItemValue(a.stream, label, kFieldLevel, offset, size, value, valueBytes, kChars) >= 0;
}
}  // namespace

int64_t AnalyzeIdString(PsdAnalyzer& a, Str label, uint32_t* count, uint32_t code) {
  if (!count) return MissingCount();
  Fields f(a, count, code, code);
  uint32_t length = 0;
  f.read(length);
  const uint32_t offset = f.lastOffset();
  const uint32_t shown = length == 0 ? 4 : std::min<uint32_t>(length, kMaxPayload);
  uint8_t chars[kMaxPayload];
  f.readBytes(chars, shown);
  if (length > shown) f.skip(length - shown, code);  // only the first 255 characters are shown
  if (!f) return -1;
  const uint32_t size = length == 0 ? 8 : 4 + length;
  if (!ShortValueField(a, label, offset, size, chars, shown)) return -1;
  return size;
}

int64_t AnalyzeClassName(PsdAnalyzer& a, Str label, uint32_t* count, uint32_t code) {
  if (!count) return MissingCount();
  Fields f(a, count, code, code);
  uint32_t length = 0;
  if (!f.read(length)) return -1;
  if (length != 0) {
    if (AnalyzeUnicodeChars(a, length, label, count, code, true) < 0) return -1;
    return 4 + 2 * static_cast<int64_t>(length);
  }
  const uint32_t offset = f.lastOffset();
  uint8_t id[4];
  if (!f.readBytes(id, 4)) return -1;
  if (!ShortValueField(a, label, offset, 8, id, 4)) return -1;
  return 8;
}

}  // namespace zud
