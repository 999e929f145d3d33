/*
 * Decides how wide a tagged block's length field is, reads the length, and shows the block's node
 * with its signature, key and length. The signature and key are read by the caller beforehand, so
 * their offsets are worked out backwards from the length field. The opening exists for the
 * analyzer and for a cursor, and both must show the same fields.
 */
#include "psd/layers/block_header.h"

#include "errors/last_error.h"
#include "input/fields.h"
#include "input/shared_fields.h"
#include "psd/layers/layer_key_table.h"

namespace zud {

namespace {
// A number read big-endian, as it lies in memory in host order.
void HostBytes(uint32_t v, uint8_t out[4]) {
  // Lowest byte first: 0x01020304 becomes 04 03 02 01.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

bool EmitKeyField(PsdAnalyzer& a, const char* label, uint32_t offset, uint32_t key) {
  uint8_t bytes[4];
  HostBytes(key, bytes);
  return a.Item(label, offset, 4, bytes, kBits32) && EmitSignatureText(a, 4, bytes, true);
}
}  // namespace

// Keys whose length is 8 bytes in a large document.
constexpr uint32_t kWideLengthKeys[] = {
    FourChars("LMsk"), FourChars("Lr16"), FourChars("Lr32"), FourChars("Layr"), FourChars("Mt16"),
    FourChars("Mt32"), FourChars("Mtrn"), FourChars("Alph"), FourChars("FMsk"), FourChars("lnk2"),
    FourChars("lnk3"), FourChars("lnkE"), FourChars("FEid"), FourChars("FXid"), FourChars("PxSD"),
    FourChars("pths"), FourChars("cinf"), FourChars("extn"), FourChars("artd"),
};
constexpr uint32_t kSignature8B64 = FourChars("8B64");

int BlockLengthWidth(bool large, uint32_t signature, uint32_t key) {
  if (!large) return 4;
  // In a large document this signature alone makes the length 8 bytes, whatever the key; the key
  // table matters only for other signatures.
  if (signature == kSignature8B64) return 8;
  for (uint32_t wide : kWideLengthKeys)
    if (wide == key) return 8;
  return 4;
}

bool IsBlockSignature(bool large, uint32_t signature) {
  return signature == kSignature8BIM || (large && signature == kSignature8B64);
}

bool EmitBlockOpening(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key, uint32_t offset,
                      uint64_t length, int width) {
  // The node spans the signature and key (8 bytes), the length field and the data: a length of 100
  // with a 4-byte field gives 112.
  const uint32_t size = static_cast<uint32_t>(length + 8u + static_cast<uint64_t>(width));
  return a.Node(LayerKeyName(key), level, offset, size) &&
         EmitKeyField(a, "Signature", offset, signature) && EmitKeyField(a, "Key", offset + 4, key);
}

bool EmitBlockOpening(Fields& f, int level, uint32_t signature, uint32_t key, uint32_t offset, uint64_t length,
                      int width) {
  const uint32_t size = static_cast<uint32_t>(length + 8u + static_cast<uint64_t>(width));
  uint8_t bytes[4];
  HostBytes(signature, bytes);
  if (!f.node(LayerKeyName(key), level, offset, size) || !f.item("Signature", offset, 4, bytes, kBits32) ||
      !f.keyText(signature))
    return false;
  HostBytes(key, bytes);
  return f.item("Key", offset + 4, 4, bytes, kBits32) && f.keyText(key);
}

// Returns the width of the length field, or -1 on failure, in which case the length is left
// unwritten. The remaining count starts at the length field and does not include the signature and
// key.
int AnalyzeBlockHeader(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key, uint32_t* length,
                       uint32_t* remaining, uint32_t shortCode, uint32_t containerCode) {
  if (!LevelFits(level, 13)) return -1;
  Fields f(a, remaining, containerCode, shortCode);
  const int width = BlockLengthWidth(a.Large(), signature, key);
  uint64_t n = 0;
  if (!f.readLength(n, width)) return -1;
  const uint32_t lengthOffset = f.lastOffset();
  uint8_t bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(n >> (8 * i));
  // The block begins 8 bytes before its length field: a length read at offset 108 belongs to a
  // block at 100. The item shows just the first 4 or 8 of the bytes, which hold the whole value
  // because the lowest byte comes first.
  if (!EmitBlockOpening(a, level, signature, key, lengthOffset - 8, n, width) ||
      !a.Item("Length", lengthOffset, static_cast<uint32_t>(width), bytes, kUnsigned))
    return -1;
  // Taken after the header is shown, so a block whose data does not fit still appears with its
  // length before the failure.
  if (!f.deduct(n)) return -1;
  *length = static_cast<uint32_t>(n);  // fits: deducted from a 32-bit count
  return width;
}

}  // namespace zud
