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

bool EmitKeyField(Fields& f, const char* label, uint32_t offset, uint32_t key) {
  uint8_t bytes[4];
  HostBytes(key, bytes);
  return f.item(label, offset, 4, bytes, kBits32) && f.keyText(key);
}

// The descriptor of the swatch groups, in the full form and under a guard:
// one that cannot be read becomes one field with a note.
bool AnalyzeSwatchGroupsDescriptor(Fields& data, int level) {
  if (data.remaining() == 0) return true;
  PsdAnalyzer& a = data.analyzer();  // the guard marks and cuts back the context's stream
  uint32_t* left = data.count();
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
bool AnalyzeBlockData(Fields& block, int level, uint32_t length) {
  Fields data = block.nested(level, length, kErrSwatchFile, kErrSwatchFile);
  if (data.remaining() >= 4 && data.u32("Descriptor version") == kDescriptorVersion) {
    if (!data.text("For Photoshop 6.0") || !AnalyzeSwatchGroupsDescriptor(data, level + 1)) return false;
  }
  data.unknown("Unkown data", data.remaining());
  return data.ok();
}

// Everything from `at` to the end of the file (the cursor's count runs to it) as one field.
bool ShowRest(Fields& f, uint32_t at) {
  return f.item("Unkown data", at, f.position() - at + f.remaining()) && f.skip(f.remaining());
}

}  // namespace

bool AnalyzeSwatchTrailer(Fields& file, uint32_t head, uint32_t at) {
  const int level = file.level();
  Fields f = file.nested(level, kErrSwatchFile, kErrSwatchFile);
  if (head != kBlockSignature || f.remaining() < kBlockHeaderSize - 4) return ShowRest(f, at);
  uint32_t key = 0;
  uint32_t length = 0;
  if (!f.read(key) || !f.read(length)) return false;
  if (length > f.remaining()) return ShowRest(f, at);
  if (!f.depthFits(11)) return false;  // the descriptor opens its node one level deeper
  uint8_t lengthBytes[4];
  HostBytes(length, lengthBytes);
  if (!f.node(BlockName(key), level, at, kBlockHeaderSize + length) || !EmitKeyField(f, "Signature", at, head) ||
      !EmitKeyField(f, "Key", at + 4, key) || !f.item("Length", at + 8, 4, lengthBytes, kUnsigned))
    return false;
  if (!f.deduct(length) || !AnalyzeBlockData(f, level, length) || !f.endLevel(level)) return false;
  return f.unknown("Unkown data", f.remaining());
}

}  // namespace zud
