/*
 * Reads the pieces common to both actions layouts through the caller's cursor, which carries
 * position and failure from one read to the next.
 */
#include "sidefiles/action_fields.h"

#include <cstdio>

#include "input/shared_fields.h"
#include "psd/descriptors/type_codes.h"
#include "sidefiles/actions_file.h"

namespace zud {

bool LengthAndByteString(Fields& f, const char* label) {
  const uint32_t length = f.u32("Length of string");
  return f.fixedString(label, length);
}

bool CommandOpening(Fields& f, int level, int number, const char* longEventLabel) {
  // Four flag bytes and the four-character identifier make 8, checked before the node is opened.
  if (!f.need(8)) return false;
  char label[32];
  std::snprintf(label, sizeof label, "Item[%d]", number);
  if (!f.node(label, level)) return false;
  f.u8("Expanded");
  f.u8("Enabled");
  f.u8("With dialog");
  f.u8("Dialog options");
  const uint32_t identifier = f.chars4("Identifier");
  // Stops here so that a failed read is not judged as an unknown identifier below.
  if (!f) return false;
  if (identifier == FourChars("TEXT")) return LengthAndByteString(f, "Event");
  if (identifier == FourChars("long")) {
    f.chars4(longEventLabel);
    return f.ok();
  }
  return f.fail(kErrActionFile);
}

bool ActionSetNode(Fields& f, int level, int number) {
  char label[32];
  std::snprintf(label, sizeof label, "Action set[%d]", number);
  return f.node(label, level);
}

}  // namespace zud
