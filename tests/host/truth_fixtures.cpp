// Writes the small documents of tests/host/truth.sh into a directory:
//   truth_fixtures DIR
// names.psd   a layer named "UnicodeName" E4 E4 E4 (Windows-1252) whose
//             Unicode name "UnicodeNameäää" has no Shift-JIS form, and a
//             solid color block whose descriptor the guard rolls back
// utf8.psd    a layer named "naïve" in UTF-8 whose Unicode name is "日本"
// markup.psd  a layer named "<b>x</b>" ESC "[31m" whose Unicode name is
//             "<script>x</script>" BEL
// alpha.psd   RGB, 2 x 1, whose merged image carries its transparency (a
//             negative layer count), one layer "Back" in a group "Folder"
// indexed.psd indexed, 3 x 1, whose transparent index is 1
// nested.psd  a layer "Leaf" in a group "Inner" in a group "Outer", the
//             inner group's dividers of the key "lsdk" the plug-in does not
//             dissect
// gray.psd    grayscale with a layer (channels -1 and 0), a tagged block of
//             the unknown key "Txt2" and the resource 1061 the plug-in does
//             not name
// table.act   a color table of 11 colors whose transparent index is 3
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/layer_fixtures.h"
#include "tests/support/sample_document.h"

namespace {

using zud::testing::ByteBuilder;
using zud::testing::LayerRecordBytes;
using zud::testing::TaggedBlock;

// A descriptor whose only item has a type code no container accepts.
ByteBuilder BadDescriptor() {
  ByteBuilder b;
  b.u32(0).u32(0).str("null").i32(1);  // no name, class ID "null", one item
  b.u32(0).str("Txt ").str("Idnt").u32(0);
  return b;
}

// The sample document with one layer of 8 x 4 pixels named `name` (the bytes
// as they are) with the tagged blocks `blocks`.
ByteBuilder Document(const std::string& name, const ByteBuilder& blocks) {
  const uint32_t pixels = 8 * 4;
  LayerRecordBytes layer;
  layer.bottom = 4;
  layer.right = 8;
  layer.channels = {{0, 2 + pixels}, {1, 2 + pixels}, {2, 2 + pixels}};
  layer.name = name;
  layer.tail.append(blocks);
  ByteBuilder section;
  const size_t whole = section.mark32();
  const size_t info = section.mark32();
  section.i16(1).append(layer.build());
  for (size_t c = 0; c < layer.channels.size(); ++c) section.u16(0).fill(pixels, static_cast<uint8_t>(0x40 * c));
  if (section.size() % 2) section.u8(0);
  section.patch32(info);
  section.u32(0);
  section.patch32(whole);

  ByteBuilder b = zud::testing::PsdHeader(3, 4, 8, 8, 3);
  b.u32(0);
  const size_t resources = b.mark32();
  b.append(zud::testing::SampleResources()).patch32(resources);
  b.append(section);
  b.append(zud::testing::SampleImageData(zud::testing::SampleOptions()));
  return b;
}

// A document of `mode` with `channels` channels, 2 x 1 pixels (3 x 1 when
// indexed), its resources and a layer section of `layers` records counted
// `count`, and the merged image raw.
ByteBuilder Small(uint16_t mode, uint16_t channels, const ByteBuilder& colors, const ByteBuilder& resources,
                  int16_t count, const std::vector<LayerRecordBytes>& layers, const ByteBuilder& image) {
  const uint32_t width = mode == 2 ? 3 : 2;
  ByteBuilder b = zud::testing::PsdHeader(channels, 1, width, 8, mode);
  b.u32(static_cast<uint32_t>(colors.size())).append(colors);
  b.u32(static_cast<uint32_t>(resources.size())).append(resources);
  if (layers.empty()) {
    b.u32(0);
  } else {
    ByteBuilder section;
    const size_t whole = section.mark32();
    const size_t info = section.mark32();
    section.i16(count);
    for (const LayerRecordBytes& l : layers) section.append(l.build());
    for (const LayerRecordBytes& l : layers)
      for (const auto& c : l.channels) section.u16(0).fill(c.second - 2, static_cast<uint8_t>(0x40 + c.first));
    if (section.size() % 2) section.u8(0);
    section.patch32(info);
    section.u32(0);
    section.patch32(whole);
    b.append(section);
  }
  b.u16(0).append(image);
  return b;
}

LayerRecordBytes Layer(const std::string& name, const std::vector<std::pair<int16_t, uint32_t>>& channels,
                       const ByteBuilder& blocks) {
  LayerRecordBytes l;
  l.bottom = 1, l.right = 2;
  l.channels = channels;
  l.name = name;
  l.tail.append(blocks);
  return l;
}

ByteBuilder Divider(uint32_t type, const char* key = "lsct") { return TaggedBlock(key, ByteBuilder().u32(type)); }

ByteBuilder AlphaDocument() {
  // Bottom up: the group's end, the layer, the group's folder.
  LayerRecordBytes end = Layer("</Layer group>", {}, Divider(3));
  end.bottom = end.right = 0;
  LayerRecordBytes back = Layer("Back", {{-1, 4}, {0, 4}, {1, 4}, {2, 4}},
                                TaggedBlock("luni", ByteBuilder().unicode(u"Back \u00E4")));
  back.flags = 2;  // hidden
  back.opacity = 128;
  LayerRecordBytes folder = Layer("Folder", {}, Divider(1));
  folder.bottom = folder.right = 0;
  // Colors composed over white: the first pixel clear, the second whole.
  ByteBuilder image;
  image.u8(255).u8(10).u8(255).u8(20).u8(255).u8(30).u8(0).u8(255);
  return Small(3, 4, ByteBuilder(), ByteBuilder(), -3, {end, back, folder}, image);
}

ByteBuilder NestedDocument() {
  // Bottom up: the ends of the groups, the layer, the groups' folders.
  const auto group = [](const char* name, uint32_t type, const char* key) {
    LayerRecordBytes l = Layer(name, {}, Divider(type, key));
    l.bottom = l.right = 0;
    return l;
  };
  LayerRecordBytes leaf = Layer("Leaf", {{0, 4}, {1, 4}, {2, 4}}, ByteBuilder());
  return Small(3, 3, ByteBuilder(), ByteBuilder(), 5,
               {group("</Layer group>", 3, "lsct"), group("</Layer group>", 3, "lsdk"), leaf, group("Inner", 1, "lsdk"),
                group("Outer", 1, "lsct")},
               ByteBuilder().u8(1).u8(2).u8(3).u8(4).u8(5).u8(6));
}

ByteBuilder IndexedDocument() {
  ByteBuilder palette;
  for (int ch = 0; ch < 3; ++ch)
    for (int i = 0; i < 256; ++i) palette.u8(static_cast<uint8_t>(i == 1 ? 0x80 : i));
  return Small(2, 1, palette, zud::testing::ResourceBlock(1047, ByteBuilder().u16(1)), 0, {},
               ByteBuilder().u8(0).u8(1).u8(2));
}

ByteBuilder GrayDocument() {
  return Small(1, 1, ByteBuilder(), zud::testing::ResourceBlock(1061, ByteBuilder().zeros(16)), 1,
               {Layer("G", {{-1, 4}, {0, 4}}, TaggedBlock("Txt2", ByteBuilder().u32(0)))},
               ByteBuilder().u8(1).u8(2));
}

ByteBuilder ColorTable() {
  ByteBuilder b;
  for (int i = 0; i < 256; ++i) b.u8(static_cast<uint8_t>(i)).u8(static_cast<uint8_t>(i)).u8(static_cast<uint8_t>(i));
  return b.u16(11).u16(3);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: truth_fixtures DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  const struct {
    const char* name;
    ByteBuilder bytes;
  } files[] = {
      {"names.psd", Document("UnicodeName\xE4\xE4\xE4",
                             ByteBuilder()
                                 .append(TaggedBlock("luni", ByteBuilder().unicode(u"UnicodeName\u00E4\u00E4\u00E4")))
                                 .append(TaggedBlock("SoCo", ByteBuilder().u32(16).append(BadDescriptor()).zeros(2))))},
      {"utf8.psd", Document("na\xC3\xAFve", ByteBuilder().append(TaggedBlock("luni", ByteBuilder().unicode(u"\u65E5\u672C"))))},
      {"alpha.psd", AlphaDocument()},
      {"indexed.psd", IndexedDocument()},
      {"nested.psd", NestedDocument()},
      {"gray.psd", GrayDocument()},
      {"table.act", ColorTable()},
      {"markup.psd", Document("<b>x</b>\x1B[31m", ByteBuilder().append(TaggedBlock(
                                                      "luni", ByteBuilder().unicode(u"<script>x</script>\a"))))},
  };
  for (const auto& file : files) {
    const std::string path = dir + "/" + file.name;
    if (!file.bytes.writeTo(path)) {
      std::fprintf(stderr, "truth_fixtures: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
