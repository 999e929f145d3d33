/*
 * Walks a document's five sections in file order, each starting where the one before left the file
 * position, and stops at the first that returns false. The header has to come first: it stores the
 * version, channels, rows, columns and depth in the shared analyzer, and the image data section
 * computes its sizes from them.
 */
#include "psd/document/document.h"

#include "errors/error_codes.h"
#include "input/fields.h"
#include "input/shared_fields.h"
#include "psd/document/image_data.h"
#include "psd/layers/layer_mask_section.h"
#include "psd/resources/image_resource_block.h"

namespace zud {

bool AnalyzeDocument(PsdAnalyzer& a, int level, uint32_t signature) {
  if (!LevelFits(level, 13)) return false;
  return AnalyzeFileHeader(a, level, signature) && AnalyzeColorModeData(a, level) &&
         AnalyzeImageResourcesSection(a, level) && AnalyzeLayerMaskSection(a, level) &&
         AnalyzeImageData(a, level);
}

bool AnalyzeFileHeader(PsdAnalyzer& a, int level, uint32_t signature) {
  if (!LevelFits(level, 13)) return false;
  if (!a.Label("File header section", level)) return false;
  Fields f(a, kErrFileHeader);
  if (signature != kPsdSignature) return f.fail(kErrFileSignature);
  uint8_t sig[4] = {static_cast<uint8_t>(signature), static_cast<uint8_t>(signature >> 8),
                    static_cast<uint8_t>(signature >> 16), static_cast<uint8_t>(signature >> 24)};
  // The caller has already consumed the signature, so its field starts 4 bytes before the current
  // position.
  if (!a.Item("Signature", a.Position() - 4, 4, sig, kBits32) || !EmitSignatureText(a, 4, sig, true)) return false;
  a.version = f.u16("Version");  // 2: a large document, some lengths are 8 bytes
  if (f && f.check(a.Item("Reserved", a.Position(), 6))) f.skip(6);
  a.channels = f.u16("Channels");
  a.rows = f.u32("Rows(Image height)");
  a.columns = f.u32("Columns(Image width)");
  a.depth = f.u16("Depth(Bits/Channel)");
  a.colorMode = f.u16("Mode(Color mode)");
  // The cursor keeps a failure from any read above, so this one test covers them all before the
  // color mode is named.
  return f && EmitColorModeName(a, a.colorMode);
}

bool AnalyzeColorModeData(PsdAnalyzer& a, int level) {
  if (!LevelFits(level, 13)) return false;
  if (!a.Label("Color mode data section", level)) return false;
  Fields f(a, kErrColorModeData);
  uint32_t length = f.u32("Length(Length of color data)");
  if (f && length > 0) f.unknown("Color data)", length);  // the color data is not dissected
  return f.ok();
}

bool AnalyzeImageResourcesSection(PsdAnalyzer& a, int level) {
  // One level less than the other sections allow, because the resource blocks open their nodes at
  // level + 1.
  if (!LevelFits(level, 12)) return false;
  Fields f(a, kErrImageResources);
  uint32_t length = 0;
  if (!f.read(length)) return false;
  // The node covers the length field too; a section that long fits in no
  // file we analyse (they end below 4 GB), and its size would wrap around.
  if (length > UINT32_MAX - 4) return f.fail(kErrImageResources);
  const uint32_t offset = f.lastOffset();
  if (!a.Node("Image resources section", level, offset, length + 4u) ||
      !a.Item("Length(Length of Image resources section)", offset, 4, &length, kUnsigned))
    return false;
  uint32_t remaining = length;
  // Each block takes its bytes from the remaining count through the pointer, so the loop ends at
  // exactly 0 or at a block that fails. A length of 0 shows a node of 4 bytes and no blocks.
  for (uint32_t index = 1; remaining > 0; ++index)
    if (!AnalyzeImageResourceBlock(a, level + 1, &remaining, index)) return false;
  return true;
}

}  // namespace zud
