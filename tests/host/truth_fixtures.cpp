// Writes the small documents of tests/host/truth.sh into a directory:
//   truth_fixtures DIR
// names.psd   a layer named "UnicodeName" E4 E4 E4 (Windows-1252) whose
//             Unicode name "UnicodeNameäää" has no Shift-JIS form, and a
//             solid color block whose descriptor the guard rolls back
// utf8.psd    a layer named "naïve" in UTF-8 whose Unicode name is "日本"
// markup.psd  a layer named "<b>x</b>" ESC "[31m" whose Unicode name is
//             "<script>x</script>" BEL
#include <cstdio>
#include <string>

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
