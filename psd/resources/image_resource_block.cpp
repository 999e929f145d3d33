#include "psd/resources/image_resource_block.h"

#include "errors/error_codes.h"
#include "input/fields.h"
#include "input/labels.h"
#include "input/shared_fields.h"
#include "psd/resources/resource_dispatch.h"
#include "psd/resources/resource_table.h"

namespace zud {

namespace {

void LittleEndian32(uint32_t v, uint8_t* out) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

// A block: signature, ID, a Pascal name padded to an even size, the data size
// and the data, padded to an even size. The whole header is read before
// anything is emitted, and a block must fit, header and padded data, in what
// the section has left: a block that overruns the section is a broken section.
bool AnalyzeImageResourceBlock(PsdAnalyzer& a, int level, uint32_t* remaining, uint32_t index) {
  if (*remaining == 0) return true;
  if (!LevelFits(level, 12)) return false;

  const uint32_t start = a.Position();
  uint32_t left = *remaining;
  Fields f(a, &left, kErrImageResources, kErrImageResources);
  uint32_t signature = 0;
  uint16_t id = 0;
  uint8_t nameLength = 0;
  uint8_t name[256];
  uint32_t dataSize = 0;
  f.read(signature);
  f.read(id);
  f.read(nameLength);
  const uint32_t nameBytes = (nameLength & 1) ? nameLength : nameLength + 1u;  // with the pad byte
  f.readBytes(name, nameBytes);
  f.read(dataSize);
  if (!f) return false;
  const uint16_t headerSize = static_cast<uint16_t>(11 + nameBytes);
  const uint32_t sizeOffset = f.lastOffset();

  const uint64_t paddedSize = static_cast<uint64_t>(dataSize) + (dataSize & 1);
  if (paddedSize > left) return f.fail(kErrImageResources);

  const ImageResourceRow* row = FindImageResource(id);
  char text[40];
  const Str label = NumberedLabel(text, "Image resource block[", index);
  uint8_t sig[4];
  LittleEndian32(signature, sig);
  uint8_t id16[2] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
  uint8_t size32[4];
  LittleEndian32(dataSize, size32);
  if (!a.Node(label, level, start, headerSize + dataSize) ||
      !a.Item("Type", start, 4, sig, kBits32) || !EmitSignatureText(a, 4, sig, true) ||
      !a.Item("ID", start + 4, 2, id16, kUnsigned) || !EmitImageResourceName(a, row) ||
      EmitItemValue(a.stream, "Name", kFieldLevel, start + 6, 1 + nameBytes, name, nameLength, kChars) < 0 ||
      !a.Item("Size", sizeOffset, 4, size32, kUnsigned))
    return false;

  *remaining = left - static_cast<uint32_t>(paddedSize);
  return DispatchImageResource(a, level + 1, row, static_cast<uint32_t>(paddedSize));
}

}  // namespace zud
