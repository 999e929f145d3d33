// The metadata block: a count of items, each a signature, a key, a copy flag
// and raw data of its own length.

#include "input/fields.h"
#include "input/labels.h"
#include "psd/layers/block_header.h"
#include "psd/layers/plain_blocks.h"

namespace zud {

namespace {
constexpr uint32_t kItemHeaderSize = 16;
}

int64_t AnalyzeMetadataBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key, uint32_t* remaining,
                             uint32_t containerCode) {
  uint32_t length = 0;
  if (!OpenFixedBlock(a, level, 12, signature, key, remaining, kErrMetadataBlock, containerCode, 4, &length))
    return -1;
  if (length == 0) return 4;
  uint32_t left = length;
  Fields f(a, &left, kErrMetadataBlock, kErrMetadataBlock);
  // A count with the top bit set stands for no items.
  const int32_t count = static_cast<int32_t>(f.u32("Count(Meta data items count)"));
  char label[40];
  for (int32_t i = 1; f && i <= count; ++i) {
    if (!f.need(kItemHeaderSize)) break;
    f.check(a.Label(NumberedLabel(label, "Meta data item[", i), level + 1));
    f.sig("Signature");
    f.sig("Key");
    f.u8("Copy on sheet duplication");
    f.unknown("Padding", 3);
    const uint32_t itemLength = f.u32("Length");
    f.unknown("Raw data", itemLength);
  }
  f.unknown("Unkown data", left);
  return f ? BlockResult(length) : -1;
}

}  // namespace zud
