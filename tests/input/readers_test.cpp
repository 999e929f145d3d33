#include <gtest/gtest.h>

#include <cstring>

#include "input/input_file.h"
#include "input/names.h"
#include "tests/support/harness.h"
#include "tests/support/memory_file.h"

namespace zud {
namespace {

using testing::ByteBuilder;
using testing::MemoryFile;
using testing::WriteTemp;

struct OpenFile {
  InputFile file;
  explicit OpenFile(const std::vector<uint8_t>& bytes) {
    EXPECT_TRUE(file.Open(WriteTemp("readers.bin", bytes).c_str()));
  }
};

TEST(Readers, BigEndianNumbersLieInHostOrder) {
  OpenFile f(ByteBuilder().str("8BPS").u16(0xA1B2).u64(0x0102030405060708ull).f64(1.5).bytes());
  uint32_t u32 = 0;
  EXPECT_EQ(ReadU32(f.file, &u32), 4);
  EXPECT_EQ(u32, 0x38425053u);
  uint8_t mem[4];
  std::memcpy(mem, &u32, 4);
  EXPECT_EQ(mem[0], 0x53);
  EXPECT_EQ(mem[3], 0x38);
  uint16_t u16 = 0;
  EXPECT_EQ(ReadU16(f.file, &u16), 2);
  EXPECT_EQ(u16, 0xA1B2);
  uint64_t u64 = 0;
  EXPECT_EQ(ReadU64(f.file, &u64), 8);
  EXPECT_EQ(u64, 0x0102030405060708ull);
  double d = 0;
  EXPECT_EQ(ReadDouble(f.file, &d), 8);
  EXPECT_EQ(d, 1.5);
  EXPECT_EQ(f.file.Tell(), 22);
}

TEST(Readers, ShortReadsAtTheEndOfTheFile) {
  {
    OpenFile f({0x12});
    uint16_t v = 0xFFFF;
    EXPECT_EQ(ReadU16(f.file, &v), 1);
    EXPECT_EQ(ReadU16(f.file, &v), 0);
  }
  {
    OpenFile f({0xAA, 0xBB});
    uint32_t v = 0x11223344;
    EXPECT_EQ(ReadU32(f.file, &v), 2);
    EXPECT_EQ(v, 0xAABB3344u);  // the two highest-order bytes are set, the rest kept
  }
  {
    OpenFile f({1, 2, 3});
    double d = 7.0;
    EXPECT_EQ(ReadDouble(f.file, &d), 3);
    EXPECT_EQ(d, 7.0);  // a double changes only on a full read
  }
  {
    OpenFile f({});
    uint8_t b;
    EXPECT_EQ(ReadByte(f.file, &b), 0);
  }
}

TEST(Readers, SeeksMoveFreelyAndBeyondTheEnd) {
  std::vector<uint8_t> bytes(200000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i % 251);
  OpenFile f(bytes);
  uint8_t b;
  ASSERT_TRUE(f.file.SeekRelative(150000));
  EXPECT_EQ(ReadByte(f.file, &b), 1);
  EXPECT_EQ(b, 150000 % 251);
  ASSERT_TRUE(f.file.SeekRelative(-150001));
  EXPECT_EQ(f.file.Tell(), 0);
  EXPECT_FALSE(f.file.SeekRelative(-1));
  EXPECT_EQ(f.file.FileSize(), 200000);
  EXPECT_EQ(f.file.Tell(), 0);  // the size query leaves the position alone
  EXPECT_EQ(ReadByte(f.file, &b), 1);
  EXPECT_EQ(b, 0);
  ASSERT_TRUE(f.file.SeekRelative(300000));
  EXPECT_EQ(f.file.Tell(), 300001);
  EXPECT_EQ(ReadByte(f.file, &b), 0);
  ASSERT_TRUE(f.file.SeekTo(199999));
  uint8_t two[2];
  EXPECT_EQ(ReadBytes(f.file, 2, two), 1);
  EXPECT_EQ(two[0], 199999 % 251);
}

// The read-ahead buffer starts where a read first needed it. Numbers that
// start just before it (reached by seeking back), straddle its end or end
// exactly at it read what lies in the file.
TEST(Readers, NumbersReadTheSameWhereverTheBufferStands) {
  std::vector<uint8_t> bytes(3 * 65536);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
  OpenFile f(bytes);
  auto expected = [&](int64_t at, int width) {
    uint64_t v = 0;
    for (int i = 0; i < width; ++i) v = v << 8 | bytes[static_cast<size_t>(at) + i];
    return v;
  };
  // Leaves the buffer starting at `start`: a byte read far away first, then one at `start`.
  auto bufferFrom = [&](int64_t start) {
    uint8_t b = 0;
    ASSERT_TRUE(f.file.SeekTo(start < 100000 ? 150000 : 0));
    ASSERT_EQ(ReadByte(f.file, &b), 1);
    ASSERT_TRUE(f.file.SeekTo(start));
    ASSERT_EQ(ReadByte(f.file, &b), 1);
  };
  auto read = [&](int64_t at, int width) -> uint64_t {
    EXPECT_TRUE(f.file.SeekTo(at));
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    uint64_t u64 = 0;
    const int n = width == 2 ? ReadU16(f.file, &u16) : width == 4 ? ReadU32(f.file, &u32) : ReadU64(f.file, &u64);
    EXPECT_EQ(n, width);
    EXPECT_EQ(f.file.Tell(), at + width);
    return width == 2 ? u16 : width == 4 ? u32 : u64;
  };
  for (const int64_t start : {int64_t{1000}, int64_t{70001}}) {
    for (const int width : {2, 4, 8}) {
      for (int64_t at = start - 9; at <= start + 2; ++at) {  // before the buffer, reaching into it
        bufferFrom(start);
        EXPECT_EQ(read(at, width), expected(at, width)) << width << " bytes at " << at << ", buffer from " << start;
      }
      const int64_t end = start + 65536;
      for (int64_t at = end - 9; at <= end + 1; ++at) {  // inside, across and just after its end
        bufferFrom(start);
        EXPECT_EQ(read(at, width), expected(at, width)) << width << " bytes at " << at << ", buffer from " << start;
      }
    }
  }
}

TEST(Readers, AReadErrorInsideANumberFailsIt) {
  MemoryFile memory;
  if (!memory.Usable()) GTEST_SKIP() << "/proc/self/mem does not end in a read error here";
  {
    InputFile f;
    ASSERT_TRUE(memory.OpenAt(f, 1));
    uint16_t v = 0;
    EXPECT_EQ(ReadU16(f, &v), -1);  // not 1: the second byte failed, it did not meet the end
  }
  {
    InputFile f;
    ASSERT_TRUE(memory.OpenAt(f, 2));
    uint32_t v = 0x11223344;
    EXPECT_EQ(ReadU32(f, &v), -1);
    EXPECT_EQ(v, 0x22113344u);  // the bytes read before the error are kept
  }
  {
    InputFile f;
    ASSERT_TRUE(memory.OpenAt(f, 7));
    uint64_t v = 0;
    EXPECT_EQ(ReadU64(f, &v), -1);
  }
  {
    InputFile f;
    ASSERT_TRUE(memory.OpenAt(f, 3));
    double d = 7.0;
    EXPECT_EQ(ReadDouble(f, &d), -1);
    EXPECT_EQ(d, 7.0);
  }
  {
    InputFile f;
    ASSERT_TRUE(memory.OpenAt(f, 0));
    uint32_t v = 0;
    EXPECT_EQ(ReadU32(f, &v), -1);
    uint8_t b;
    EXPECT_EQ(ReadByte(f, &b), -1);
  }
}

TEST(Names, BaseNameAndExtension) {
  struct Case {
    const char* path;
    const char* base;
    const char* extension;
  } cases[] = {
      {"/data/image.psd", "image.psd", ".psd"},
      {"image.psd", "", ""},  // no separator: the base name is empty
      {"/x/IMAGE.PSD", "IMAGE.PSD", ".psd"},
      {"/x/archive.tar.GZ", "archive.tar.GZ", ".gz"},
      {"/x/README", "README", ""},
      {"/x/dir.d/", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BaseName(c.path), c.base) << c.path;
    EXPECT_EQ(ExtensionOf(BaseName(c.path)), c.extension) << c.path;
  }
  EXPECT_EQ(ExtensionOf("C:\\data\\x.ACO"), ".aco");
  EXPECT_EQ(ExtensionOf("a.\xC4X"), ".\xC4x");  // only A to Z change
  std::string longPath = "/" + std::string(5000, 'd') + "/" + std::string(300, 'n') + ".PSD";
  EXPECT_EQ(BaseName(longPath).size(), 304u);
}

}  // namespace
}  // namespace zud
