// Reads the analyzed data back into items: the one decoder of the record
// stream, shared by the stand-in host and the tests. A stream that breaks the
// record format is rejected with a reason.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zud {
namespace decode {

// What follows an item's label, in stream order.
struct Part {
  enum Kind { Value, Text, Note } kind;
  int format;         // value format 0 to 5 (values only)
  std::string bytes;  // value bytes, or the 8-bit text
};

struct Item {
  enum Kind { Root, Node, Field, LevelEnd } kind;
  int level = 0;
  std::string label;
  bool hasOffset = false;
  bool offset64 = false;
  uint64_t offset = 0;
  bool hasSize = false;
  uint32_t size = 0;
  std::vector<Part> parts;
  // How many parts came before the offset and before the size record (a
  // notice may follow the label directly); 0 when the record is missing.
  uint32_t partsBeforeOffset = 0;
  uint32_t partsBeforeSize = 0;
};

// False with `error` set when the stream is malformed.
bool Decode(const uint8_t* data, size_t size, std::vector<Item>& items, std::string& error);

// One readable line per item, for tests:
//   R "sample.psd"
//   N1 "Image resources section" @30 +4
//   F "Channels" @12 +2 u16:3
//   F "Signature" @0 +4 x32:0x38425053 ="8BPS"
//   E3
// Values: u8/u16/u32 (format 0), "chars" (1), x32 (2), i16/i32 (3), f64 (4),
// x64 (5), other widths as v<format>:[hex bytes]; texts =".." and notes !"..";
// bytes outside printable ASCII as \xNN.
std::string DumpLine(const Item& item);
std::string Dump(const std::vector<Item>& items);

// The value of a part in the notation of Dump (no texts), with 8-bit text escaped.
std::string FormatValue(const Part& part);
// 8-bit text with bytes outside printable ASCII escaped as \xNN.
std::string Escape(const std::string& bytes);

}  // namespace decode
}  // namespace zud
