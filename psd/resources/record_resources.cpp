// Resources that are one record of a fixed size, shown as a node with its fields.

#include "input/fields.h"
#include "input/labels.h"
#include "psd/resources/resource_analyzers.h"
#include "psd/resources/resource_dispatch.h"

namespace zud {

namespace {

// Each size is the sum of the fields read below, here five of 16 bits. A field added or dropped
// must change it too, since the analyzers compare it exactly.
constexpr uint32_t kChannelsInfoSize = 10;
// 2 bytes for the space, 4 * 2 for the colors, 2 for the opacity and 1 each for kind and padding.
constexpr uint32_t kDisplayInfoSize = 14;
// 2 + 1 + 1 + 4 + 2 bytes.
constexpr uint32_t kPrintFlagsInfoSize = 10;

const char* DisplayKindName(uint8_t kind) {
  switch (kind) {
    case 0: return "Selected";
    case 1: return "Protected";
    default: return nullptr;
  }
}

}  // namespace

// The size test comes first, so that data of another size falls back to one plain field before a
// node is opened. The reads are not tested one by one; f.ok() gives the outcome at the end.
bool AnalyzeChannelsInfo(Fields& f) {
  if (f.remaining() != kChannelsInfoSize) return AnalyzeResourceData(f);
  if (!ResourceNode(f, "Channels,Row,Column,Depth,Mode", kChannelsInfoSize)) return false;
  f.u16("Channels");
  f.u16("Row");
  f.u16("Column");
  f.u16("Depth");
  f.u16("Mode");
  return f.ok();
}

// How an alpha channel is displayed: its color, opacity and kind.
bool AnalyzeDisplayInfo(Fields& f) {
  if (f.remaining() != kDisplayInfoSize) return AnalyzeResourceData(f);
  if (!ResourceNode(f, "DisplayInfo", kDisplayInfoSize)) return false;
  f.u16("ClolorSpace");
  for (int i = 0; i < 4; ++i) {
    char label[16];
    f.u16(NumberedLabel(label, "Color[", i));
  }
  f.u16("Opacity");
  f.text(DisplayKindName(f.u8("Kind")));
  f.u8("Padding");
  return f.ok();
}

bool AnalyzePrintFlagsInfo(Fields& f) {
  if (f.remaining() != kPrintFlagsInfoSize) return AnalyzeResourceData(f);
  if (!ResourceNode(f, "Print flags information", kPrintFlagsInfoSize)) return false;
  f.u16("Version");
  f.u8("Center crop marks");
  f.u8("Unkown(always 0)");
  f.u32("Bleed width value");
  f.u16("Bleed width");
  return f.ok();
}

}  // namespace zud
