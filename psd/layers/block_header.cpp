#include "psd/layers/block_header.h"

#include "input/fields.h"
#include "input/shared_fields.h"
#include "plugin/last_error.h"
#include "psd/layers/layer_key_table.h"

namespace zud {

namespace {
// A number read big-endian, as it lies in memory in host order.
void HostBytes(uint32_t v, uint8_t out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

bool EmitKeyField(PsdAnalyzer& a, const char* label, uint32_t offset, uint32_t key) {
  uint8_t bytes[4];
  HostBytes(key, bytes);
  return a.Item(label, offset, 4, bytes, kBits32) && EmitSignatureText(a, 4, bytes, true);
}
}  // namespace

bool EmitKeyText(PsdAnalyzer& a, uint32_t key) {
  uint8_t bytes[4];
  HostBytes(key, bytes);
  return EmitSignatureText(a, 4, bytes, true);
}

bool EmitBlockOpening(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key, uint32_t offset,
                      uint32_t length) {
  return a.Node(LayerKeyName(key), level, offset, length + 12u) &&
         EmitKeyField(a, "Signature", offset, signature) && EmitKeyField(a, "Key", offset + 4, key);
}

int AnalyzeBlockHeader(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key, uint32_t* length,
                       uint32_t* remaining, uint32_t shortCode, uint32_t containerCode) {
  if (!LevelFits(level, 13)) return -1;
  Fields f(a, remaining, containerCode, shortCode);
  uint32_t n = 0;
  if (!f.read(n)) return -1;
  const uint32_t lengthOffset = f.lastOffset();
  uint8_t bytes[4];
  HostBytes(n, bytes);
  if (!EmitBlockOpening(a, level, signature, key, lengthOffset - 8, n) ||
      !a.Item("Length", lengthOffset, 4, bytes, kUnsigned))
    return -1;
  if (!f.deduct(n)) return -1;
  *length = n;
  return 4;
}

bool OpenFixedBlock(PsdAnalyzer& a, int level, int deepest, uint32_t signature, uint32_t key,
                    uint32_t* remaining, uint32_t code, uint32_t containerCode, uint32_t minimum,
                    uint32_t* length) {
  if (!LevelFits(level, deepest)) return false;
  if (AnalyzeBlockHeader(a, level, signature, key, length, remaining, code, containerCode) < 0) return false;
  if (*length != 0 && *length < minimum) {
    SetPsdError(code);
    return false;
  }
  return true;
}

}  // namespace zud
