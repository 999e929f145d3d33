#include <gtest/gtest.h>

#include <cstring>

#include "input/input_file.h"
#include "input/names.h"
#include "tests/support/harness.h"

namespace zud {
namespace {

using testing::ByteBuilder;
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
