// ID strings and class names: a length with characters, or, when the length
// is 0, a four-character code in their place.
#include <algorithm>

#include "input/fields.h"
#include "input/shared_fields.h"
#include "psd/descriptors/descriptor_values.h"

namespace zud {
namespace {

// A field whose value holds fewer bytes than the field covers.
bool ShortValueField(Fields& f, Str label, uint32_t offset, uint32_t size, const uint8_t* value,
                     uint32_t valueBytes) {
  return f.clippedItem(label, offset, size, value, valueBytes, kChars);
}

}  // namespace

bool ReadIdString(Fields& f, Str label) {
  uint32_t length = 0;
  f.read(length);
  const uint32_t offset = f.lastOffset();
  const uint32_t shown = length == 0 ? 4 : std::min<uint32_t>(length, kMaxPayload);
  uint8_t chars[kMaxPayload];
  f.readBytes(chars, shown);
  if (length > shown) f.skip(length - shown, f.fitCode());  // only the first 255 characters are shown
  return ShortValueField(f, label, offset, length == 0 ? 8 : 4 + length, chars, shown);
}

bool ReadClassName(Fields& f, Str label) {
  uint32_t length = 0;
  if (!f.read(length)) return false;
  if (length != 0) return f.unicodeChars(length, label, true);
  const uint32_t offset = f.lastOffset();
  uint8_t id[4];
  return f.readBytes(id, 4) && ShortValueField(f, label, offset, 8, id, 4);
}

}  // namespace zud
