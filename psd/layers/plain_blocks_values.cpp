// The Unicode layer name and the blocks that hold a single value.
#include "input/fields.h"
#include "input/shared_fields.h"
#include "psd/layers/block_header.h"
#include "psd/layers/plain_blocks.h"

namespace zud {

int64_t AnalyzeUnicodeNameBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                                uint32_t* remaining, uint32_t containerCode) {
  uint32_t length = 0;
  if (!OpenFixedBlock(a, level, 13, signature, key, remaining, kErrUnicodeNameBlock, containerCode, 0, &length))
    return -1;
  if (length == 0) return 4;
  uint32_t left = length;
  Fields f(a, &left, kErrUnicodeNameBlock, kErrUnicodeNameBlock);
  f.check(AnalyzeUnicodeString(a, "Unicode layer name", &left, kErrUnicodeNameBlock) >= 0);
  f.unknown("Unkown data(maybe padding)", left);
  return f ? BlockResult(length) : -1;
}

int64_t AnalyzeLongValueBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key, const char* label,
                              uint32_t* remaining, uint32_t ownCode, uint32_t containerCode) {
  uint32_t length = 0;
  if (!OpenFixedBlock(a, level, 13, signature, key, remaining, ownCode, containerCode, 4, &length)) return -1;
  if (length == 0) return 4;
  uint32_t left = length;
  Fields f(a, &left, ownCode, ownCode);
  f.u32(label);
  f.unknown("Unkown data", left);
  return f ? BlockResult(length) : -1;
}

int64_t AnalyzeByteValueBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key, const char* label,
                              uint32_t* remaining, uint32_t ownCode, uint32_t containerCode) {
  uint32_t length = 0;
  if (!OpenFixedBlock(a, level, 13, signature, key, remaining, ownCode, containerCode, 4, &length)) return -1;
  if (length == 0) return 4;
  uint32_t left = length;
  Fields f(a, &left, ownCode, ownCode);
  f.u8(label);
  f.unknown("Padding", 3);
  f.unknown("Unkown data", left);
  return f ? BlockResult(length) : -1;
}

}  // namespace zud
