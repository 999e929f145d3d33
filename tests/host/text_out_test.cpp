#include "host/views/text_out.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace zud {
namespace {

using host::TextBuffer;

// The values where digit counts change: powers of ten and of two, and their
// neighbours, up to the largest 64-bit value.
std::vector<uint64_t> BoundaryValues() {
  std::vector<uint64_t> values = {0, std::numeric_limits<uint64_t>::max(), std::numeric_limits<uint64_t>::max() - 1};
  for (uint64_t p = 1; p <= std::numeric_limits<uint64_t>::max() / 10; p *= 10) {
    values.insert(values.end(), {p - 1, p, p + 1});
    values.insert(values.end(), {p * 10 - 1, p * 10});
  }
  for (int bit = 0; bit < 64; ++bit) {
    const uint64_t p = uint64_t{1} << bit;
    values.insert(values.end(), {p - 1, p, p + 1});
  }
  return values;
}

std::string Printed(const char* format, uint64_t value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

TEST(TextBuffer, NumbersAreWrittenAsPrintfWritesThem) {
  for (uint64_t v : BoundaryValues()) {
    SCOPED_TRACE(v);
    TextBuffer out;
    out.Decimal(v);
    out.Put(' ');
    out.Hex(v);
    out.Put(' ');
    out.Hex(v, 8);
    out.Put(' ');
    out.Hex(v, 16);
    out.Put(' ');
    out.Signed(static_cast<int64_t>(v));
    EXPECT_EQ(out.Take(), Printed("%" PRIu64, v) + " " + Printed("%" PRIX64, v) + " " + Printed("%08" PRIX64, v) + " " +
                              Printed("%016" PRIX64, v) + " " + Printed("%" PRId64, v));
  }
}

// What the page's script element gets: the text with "</" and "<!--" made
// harmless, wherever they fall against the blocks the text is written in.
std::string ScriptSafeReference(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "</") == 0) out += "<\\";
    else if (text.compare(i, 4, "<!--") == 0) out += "<\\u0021", i += 1;
    else out += text[i];
  }
  return out;
}

std::string WrittenThroughAFile(const std::vector<std::string>& safePieces, const std::string& before,
                                const std::string& after) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  if (!file) return "";
  TextBuffer out(file);
  out.Put(before);
  out.ScriptSafe(true);
  for (const std::string& piece : safePieces) {
    out.Put(piece);
    out.Block();
  }
  out.ScriptSafe(false);
  out.Put(after);
  EXPECT_TRUE(out.Finish());
  std::string text(static_cast<size_t>(std::ftell(file)), '\0');
  std::rewind(file);
  EXPECT_EQ(std::fread(&text[0], 1, text.size(), file), text.size());
  std::fclose(file);
  return text;
}

TEST(TextBuffer, ScriptSafeTextIsEscapedAcrossBlockEnds) {
  const std::string kMarks[] = {"</", "<!--", "<", "<!", "<!-", "<!-x", "<</", "<!<!--", "</<!--"};
  for (const std::string& mark : kMarks) {
    // The first block ends after each byte of the mark in turn.
    for (size_t cut = 0; cut <= mark.size(); ++cut) {
      SCOPED_TRACE(mark + " cut after " + std::to_string(cut) + " bytes");
      const std::vector<std::string> pieces = {std::string(TextBuffer::kBlock - cut, 'a') + mark.substr(0, cut),
                                               mark.substr(cut) + "tail</script><!-- x", mark};
      std::string safe;
      for (const std::string& piece : pieces) safe += piece;
      EXPECT_EQ(WrittenThroughAFile(pieces, "<head></head>", "</script>"),
                "<head></head>" + ScriptSafeReference(safe) + "</script>")
          << "only the text in between is escaped";
    }
  }
}

TEST(TextBuffer, KeptTextComesOutWhole) {
  TextBuffer out;
  std::string expected;
  for (int i = 0; i < 100000; ++i) {
    out.Put("line ");
    out.Decimal(static_cast<uint64_t>(i));
    out.Put('\n');
    out.Block();
    expected += "line " + std::to_string(i) + "\n";
  }
  EXPECT_EQ(out.Take(), expected);
  out.Put("again");
  EXPECT_EQ(out.Take(), "again") << "taking the text starts a new one";
}

// Buffers one after another, to a file and kept, of sizes below a block, past
// one and past several (the heap may hand the memory of one to the next):
// each holds only its own text.
TEST(TextBuffer, EachBufferHoldsOnlyItsOwnText) {
  const size_t kSizes[] = {10, TextBuffer::kBlock + 100, 3 * TextBuffer::kBlock, 6 * TextBuffer::kBlock, 1};
  char fill = 'a';
  for (size_t size : kSizes) {
    for (bool toFile : {false, true}) {
      SCOPED_TRACE(std::to_string(size) + (toFile ? " to a file" : " kept"));
      const std::string text(size, fill++);
      std::FILE* file = toFile ? std::tmpfile() : nullptr;
      std::string got;
      {
        TextBuffer out;
        TextBuffer toIt(file ? file : stdout);
        TextBuffer& buffer = toFile ? toIt : out;
        for (size_t i = 0; i < size; i += 1000) {
          buffer.Put(text.data() + i, std::min<size_t>(1000, size - i));
          buffer.Block();
        }
        if (toFile) {
          ASSERT_TRUE(buffer.Finish());
          std::rewind(file);
          char chunk[4096];
          for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) got.append(chunk, n);
          std::fclose(file);
        } else {
          got = buffer.Take();
        }
      }
      EXPECT_EQ(got.size(), text.size());
      EXPECT_TRUE(got == text);
    }
  }
}

}  // namespace
}  // namespace zud
