// The Unicode layer name and the blocks that hold a single value.
#include "input/fields.h"
#include "input/shared_fields.h"
#include "psd/layers/plain_blocks.h"

namespace zud {

bool AnalyzeUnicodeNameBlock(Fields& f, const char*) {
  f.unicode("Unicode layer name");
  return f.unknown("Unkown data(maybe padding)", f.remaining());
}

bool AnalyzeLongValueBlock(Fields& f, const char* label) {
  f.u32(label);
  return f.unknown("Unkown data", f.remaining());
}

bool AnalyzeByteValueBlock(Fields& f, const char* label) {
  f.u8(label);
  f.unknown("Padding", 3);
  return f.unknown("Unkown data", f.remaining());
}

}  // namespace zud
