#include "sidefiles/swatch_trailer.h"

#include "input/fields.h"
#include "input/shared_fields.h"
#include "psd/descriptors/descriptor_parser.h"
#include "psd/descriptors/type_codes.h"
#include "sidefiles/side_files.h"

namespace zud {

namespace {

constexpr uint32_t kBlockSignature = 0x3842494D;  // "8BIM"
constexpr uint32_t kSwatchGroupsKey = 0x70687279;  // "phry"
constexpr uint32_t kDescriptorVersion = 16;
constexpr uint32_t kBlockHeaderSize = 12;  // signature, key, length

const char* BlockName(uint32_t key) { return key == kSwatchGroupsKey ? "Swatch groups" : "Unkown key"; }

void HostBytes(uint32_t v, uint8_t out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

bool EmitKeyField(PsdAnalyzer& a, const char* label, uint32_t offset, uint32_t key) {
  uint8_t bytes[4];
  HostBytes(key, bytes);
  return a.Item(label, offset, 4, bytes, kBits32) && EmitSignatureText(a, 4, bytes, true);
}

// The descriptor of the swatch groups, in the full form and under a guard:
// one that cannot be read becomes one field with a note.
bool AnalyzeSwatchGroupsDescriptor(PsdAnalyzer& a, int level, uint32_t* left) {
  if (*left == 0) return true;
  DescriptorMark mark;
  if (!SaveDescriptorMark(a, &mark, "Descriptor", *left)) return false;
  switch (ParseUnderGuard(a, mark, level, left, kErrSwatchFile, kFullForm)) {
    case GuardOutcome::Failed: return false;
    case GuardOutcome::RolledBack: *left = 0; return true;  // the file stands after the guarded bytes
    case GuardOutcome::Parsed: return true;
  }
  return false;
}

// The block's data: a descriptor version and, when it is the one of the full
// form, the descriptor; whatever else the length covers as unknown data.
bool AnalyzeBlockData(PsdAnalyzer& a, int level, uint32_t length) {
  uint32_t left = length;
  Fields data(a, &left, kErrSwatchFile, kErrSwatchFile);
  if (left >= 4 && data.u32("Descriptor version") == kDescriptorVersion) {
    if (!data.text("For Photoshop 6.0") || !AnalyzeSwatchGroupsDescriptor(a, level + 1, &left)) return false;
  }
  data.unknown("Unkown data", left);
  return data.ok();
}

// Everything from `at` to the end of the file as one field.
bool ShowRest(PsdAnalyzer& a, uint32_t at, Fields& f) {
  return a.Item("Unkown data", at, a.fileSize - at) && f.skip(f.remaining());
}

}  // namespace

bool AnalyzeSwatchTrailer(PsdAnalyzer& a, int level, uint32_t head, uint32_t at, uint32_t* remaining) {
  Fields f(a, remaining, kErrSwatchFile, kErrSwatchFile);
  if (head != kBlockSignature || f.remaining() < kBlockHeaderSize - 4) return ShowRest(a, at, f);
  uint32_t key = 0;
  uint32_t length = 0;
  if (!f.read(key) || !f.read(length)) return false;
  if (length > f.remaining()) return ShowRest(a, at, f);
  if (!LevelFits(level, 11)) return false;  // the descriptor opens its node one level deeper
  uint8_t lengthBytes[4];
  HostBytes(length, lengthBytes);
  if (!a.Node(BlockName(key), level, at, kBlockHeaderSize + length) ||
      !EmitKeyField(a, "Signature", at, head) || !EmitKeyField(a, "Key", at + 4, key) ||
      !a.Item("Length", at + 8, 4, lengthBytes, kUnsigned))
    return false;
  if (!f.deduct(length) || !AnalyzeBlockData(a, level, length) || !a.LevelEnd(level)) return false;
  return f.unknown("Unkown data", f.remaining());
}

}  // namespace zud
