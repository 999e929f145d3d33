// The metadata block: a count of items, each a signature, a key, a copy flag
// and raw data of its own length.

#include "input/fields.h"
#include "input/labels.h"
#include "psd/layers/plain_blocks.h"

namespace zud {

namespace {
constexpr uint32_t kItemHeaderSize = 16;
}

bool AnalyzeMetadataBlock(Fields& f, const char*) {
  // A count with the top bit set stands for no items.
  const int32_t count = static_cast<int32_t>(f.u32("Count(Meta data items count)"));
  char label[40];
  for (int32_t i = 1; f && i <= count; ++i) {
    if (!f.need(kItemHeaderSize)) break;
    f.node(NumberedLabel(label, "Meta data item[", i), f.level() + 1);
    f.sig("Signature");
    f.sig("Key");
    f.u8("Copy on sheet duplication");
    f.unknown("Padding", 3);
    const uint32_t itemLength = f.u32("Length");
    f.unknown("Raw data", itemLength);
  }
  return f.unknown("Unkown data", f.remaining());
}

}  // namespace zud
