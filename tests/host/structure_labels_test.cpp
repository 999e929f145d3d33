// The labels the host finds structures by (host/views/structure_labels.h),
// held to the plug-in: each is looked for where the host looks for it in the
// trees of two built documents, so a label the plug-in changes fails here
// before the page, --images or the Layers panel silently find nothing.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "host/views/json_output.h"
#include "host/views/structure_labels.h"
#include "tests/support/harness.h"
#include "tests/support/sample_document.h"

namespace zud {
namespace testing {
namespace {

using namespace host::labels;
using nlohmann::json;

// A layered document whose layer has a user mask, its Unicode name, a
// section divider and a block the plug-in does not know.
ByteBuilder DocumentWithEveryStructure() {
  LayerRecordBytes layer;
  layer.channels = {{-1, 6}, {0, 6}, {-2, 4}};
  layer.mask = ByteBuilder().u32(20).i32(0).i32(0).i32(1).i32(2).u8(0).u8(0).u16(0);
  layer.name = "L";
  layer.tail.append(TaggedBlock("luni", ByteBuilder().unicode(u"L").u16(0)))
      .append(TaggedBlock("lsct", ByteBuilder().u32(0)))
      .append(TaggedBlock("zzzz", ByteBuilder().u32(7)));
  ByteBuilder section;
  const size_t length = section.mark32();
  const size_t info = section.mark32();
  section.i16(1).append(layer.build());
  section.u16(0).raw({1, 2, 3, 4}).u16(0).raw({5, 6, 7, 8}).u16(0).raw({9, 9});
  section.patch32(info).u32(0);
  section.patch32(length);
  ByteBuilder b = PsdHeader(3, 2, 3, 8, 3);
  b.u32(0);
  const size_t resources = b.mark32();
  b.append(SampleResources()).patch32(resources);
  b.append(section);
  b.u16(0).zeros(18);
  return b;
}

// An indexed document, for its color table.
ByteBuilder IndexedDocument() {
  ByteBuilder b = PsdHeader(1, 1, 2, 8, 2);
  b.u32(768).zeros(768).u32(0).u32(0).u16(0).zeros(2);
  return b;
}

json TreeOf(const ByteBuilder& file) {
  const RunResult run = Analyze("doc.psd", file, false);
  EXPECT_GT(run.size, 0u) << run.dump;
  host::DocumentInfo info;
  info.file = "doc.psd";
  const std::string_view data(reinterpret_cast<const char*>(run.data.data()), run.data.size());
  return json::parse(host::DocumentJsonText(data, info))["tree"];
}

bool Starts(const json& item, const std::string& head) {
  return item.value("label", "").compare(0, head.size(), head) == 0;
}
// The first child of `node` whose label starts with `head`, as the host finds it.
const json* Child(const json* node, const std::string& head) {
  if (!node || !node->contains("children")) return nullptr;
  for (const json& c : node->at("children"))
    if (Starts(c, head)) return &c;
  return nullptr;
}
// The first item below `node` whose label starts with `head`.
const json* Find(const json* node, const std::string& head) {
  if (!node || !node->contains("children")) return nullptr;
  for (const json& c : node->at("children")) {
    if (Starts(c, head)) return &c;
    if (const json* d = Find(&c, head)) return d;
  }
  return nullptr;
}
// The tagged block of `record` that holds a child labelled `head`.
const json* BlockWith(const json* record, const std::string& head) {
  if (!record || !record->contains("children")) return nullptr;
  for (const json& c : record->at("children"))
    if (Child(&c, kBlockKey) && Child(&c, kBlockSignature) && Child(&c, head)) return &c;
  return nullptr;
}

TEST(StructureLabels, EveryLabelTheHostFindsStructuresByIsWhereTheHostLooks) {
  const json doc = TreeOf(DocumentWithEveryStructure());
  const json indexed = TreeOf(IndexedDocument());
  const json* header = Child(&doc, kFileHeader);
  const json* layerInfo = Child(Child(&doc, kLayerAndMask), kLayerInfo);
  const json* record = Child(Child(layerInfo, kLayerStructure), kLayerRecord);
  const json* channel = Child(record, kChannelInfo);
  const json* mask = Child(record, kLayerMask);
  const json* image = Child(&doc, kImageData);
  struct Case {
    const char* label;
    const json* where;  // the parent the host looks in; found: where the host finds it
  };
  const std::vector<Case> cases = {
      {kFileHeader, &doc}, {kVersion, header}, {kChannels, header}, {kRows, header}, {kColumns, header},
      {kDepth, header}, {kMode, header}, {kColorModeData, &indexed},
      {kColorData, Child(&indexed, kColorModeData)}, {kLayerAndMask, &doc}, {kLayerInfo, Child(&doc, kLayerAndMask)},
      {kLayerStructure, layerInfo}, {kChannelImageData, layerInfo}, {kLayerRecord, Child(layerInfo, kLayerStructure)},
      {kLayerTop, record}, {kLayerLeft, record}, {kLayerBottom, record}, {kLayerRight, record},
      {kChannelInfo, record}, {kChannelId, channel}, {kChannelLength, channel}, {kLayerFlags, record},
      {kLayerMask, record}, {kMaskSize, mask}, {kMaskTop, mask}, {kMaskLeft, mask}, {kMaskBottom, mask},
      {kMaskRight, mask}, {kBlockKey, BlockWith(record, kUnicodeLayerName)},
      {kBlockSignature, BlockWith(record, kUnicodeLayerName)}, {kUnicodeLayerName, BlockWith(record, kUnicodeLayerName)},
      {kSectionType, BlockWith(record, kSectionType)}, {kImageData, &doc}, {kCompression, image},
      {kLayerCount, Child(layerInfo, kLayerStructure)}, {kOpacity, record}, {kBlendModeKey, record},
      {kImageResources, &doc}, {kResourceBlock, Child(&doc, kImageResources)},
      {kResourceId, Child(Child(&doc, kImageResources), kResourceBlock)},
      {kResourceSize, Child(Child(&doc, kImageResources), kResourceBlock)}, {kUnknownKey, record},
  };
  std::set<std::string> checked;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    checked.insert(c.label);
    EXPECT_NE(Child(c.where, c.label), nullptr) << "the plug-in labels it otherwise, or the structure above it";
  }
  // Anywhere in a layer record: its Pascal name, and what the plug-in keeps as data.
  for (const char* label : {kLayerName, kUnknownData}) {
    SCOPED_TRACE(label);
    checked.insert(label);
    EXPECT_NE(Find(record, label), nullptr);
  }
  const json* plain = Find(&doc, kPlainData);
  checked.insert(kPlainData);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ((*plain)["label"], kPlainData) << "a field left as data is labelled so exactly";
  // Every row of the table is held to the plug-in here.
  for (const LabelRow& row : kLabelRows) EXPECT_TRUE(checked.count(row.label)) << row.name << " is not checked";
}

}  // namespace
}  // namespace testing
}  // namespace zud
