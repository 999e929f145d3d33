// The tree and JSON views that check the data as they write it: a
// well-formed stream comes out as the unchecked view writes it, a malformed
// one not at all, whether its fault comes before the text fills a block or
// after.
#include <gtest/gtest.h>

#include <string>

#include "host/views/json_output.h"
#include "record_reader/record_walker.h"
#include "host/views/text_out.h"
#include "host/views/tree_printer.h"

namespace zud {
namespace {

using host::TextBuffer;

std::string R(int kind, const std::string& payload = "") {
  return std::string(1, static_cast<char>(payload.size())) + static_cast<char>(kind) + payload;
}

// A node holding `fields` fields with offset, size and a value each.
std::string Stream(size_t fields) {
  std::string data = R(0x50, "a.psd") + R(0x51, "Node");
  for (size_t i = 0; i < fields; ++i)
    data += R(0x5E, "Field") + R(0x0F, std::string("\x0C\0\0\0", 4)) + R(0x1F, std::string("\x02\0\0\0", 4)) +
            R(0x2F, std::string("\x03\0", 2));
  return data + R(0xE1);
}

struct View {
  const char* name;
  void (*put)(TextBuffer&, std::string_view);
  bool (*putChecked)(TextBuffer&, std::string_view, std::string&);
};

const host::DocumentInfo kInfo;

const View kViews[] = {
    {"tree", [](TextBuffer& out, std::string_view data) { host::PutTree(out, data); },
     [](TextBuffer& out, std::string_view data, std::string& error) { return host::PutCheckedTree(out, data, error); }},
    {"json", [](TextBuffer& out, std::string_view data) { host::PutDocumentJson(out, data, kInfo); },
     [](TextBuffer& out, std::string_view data, std::string& error) {
       return host::PutCheckedDocumentJson(out, data, kInfo, error);
     }},
};

TEST(HostCheckedViews, WellFormedDataComesOutWholeAndMalformedDataNotAtAll) {
  const std::string small = Stream(3), large = Stream(20000);
  const std::string cutValue = "\x02\x2F\x01";
  struct Case {
    const char* what;
    std::string data;
  } cases[] = {
      {"small", small},
      {"large, past a block of text", large},
      {"small, cut at the end", small + cutValue},
      {"large, cut at the end", large + cutValue},
      {"large, an unknown kind early", small + R(0xD5) + large},
      {"large, an offset out of place half-way", Stream(10000) + R(0x5E, "F") + R(0x1F, std::string(4, '\0')) +
                                                      R(0x0F, std::string(4, '\0')) + Stream(10000).substr(7)},
      {"empty", ""},
  };
  for (const View& view : kViews) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(view.name) + ", " + c.what);
      std::string wantError;
      const bool wellFormed = decode::Check(c.data, wantError);
      TextBuffer plain;
      view.put(plain, c.data);

      TextBuffer checked;
      checked.Put("before\n");  // what came before the view stays
      std::string error = "unchanged?";
      EXPECT_EQ(view.putChecked(checked, c.data, error), wellFormed);
      EXPECT_EQ(error, wantError);
      const std::string text = checked.Take();
      if (wellFormed) {
        EXPECT_EQ(text, "before\n" + plain.Take());
        EXPECT_GT(text.size(), c.data.size()) << "a view shows every item";
      } else {
        EXPECT_EQ(text, "before\n");
      }
    }
  }
}

// What is held before the view (a line between files) goes with it.
TEST(HostCheckedViews, TextHeldBeforeTheViewIsDroppedWithIt) {
  for (const View& view : kViews) {
    SCOPED_TRACE(view.name);
    TextBuffer out;
    out.Put("shown\n");
    out.Hold();
    out.Put("\n");
    std::string error;
    EXPECT_FALSE(view.putChecked(out, Stream(20000) + R(0xD5), error));
    EXPECT_EQ(out.Take(), "shown\n");
  }
}

}  // namespace
}  // namespace zud
