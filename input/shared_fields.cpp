/*
 * Reads common field kinds from the current file position and emits them as items on the context's
 * stream. Readers given a remaining count check it before reading the field's body and reduce it
 * by what they consume, so calls can be chained over one structure. Wide text is gathered as
 * UTF-16 units, then attached to its item as Shift-JIS. After a -1 the caller has to stop, since
 * the position, the count and the output may already have moved on. The name tables at the end
 * turn codes into extra texts.
 */
#include "input/shared_fields.h"

#include <cstring>
#include <string>
#include <vector>

#include "errors/error_codes.h"
#include "errors/last_error.h"
#include "platform/codepage.h"

namespace zud {
namespace {

int Fail(uint32_t code) {
  SetPsdError(code);
  return -1;
}

// A negative result is a stream error; a short count means the data ended early and takes the
// caller's code.
int ReadFailure(int result, uint32_t code) { return Fail(result < 0 ? kErrStream : code); }

// Converts UTF-16 units to Shift-JIS and emits them as the value; nothing when
// a character has no Shift-JIS form or the result is empty. The text ends at
// its first zero unit, as a zero-terminated wide string does.
bool EmitConvertedValue(PsdAnalyzer& a, const std::vector<uint16_t>& units) {
  size_t length = 0;
  while (length < units.size() && units[length] != 0) ++length;
  std::string sjis;
  // Text that cannot be converted is no failure: its item stays without a value and the analysis
  // goes on.
  if (!platform::Utf16ToSjis(units.data(), length, sjis) || sjis.empty()) return true;
  return EmitValue(a.stream, static_cast<uint32_t>(sjis.size()), sjis.data(), kChars) >= 0;
}

// Reads `count` units; every `stride` bytes hold one unit and stride - 2 dropped bytes.
int ReadUnits(PsdAnalyzer& a, uint32_t count, int stride, uint32_t code, std::vector<uint16_t>& units) {
  // The cap keeps a huge count from claiming memory before its units have been read.
  units.reserve(count < 4096 ? count : 4096);
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t unit = 0;
    int n = Readers().readU16(*a.file, &unit);
    if (n != 2) return ReadFailure(n, code);
    if (stride == 4) {
      uint16_t dropped = 0;
      n = Readers().readU16(*a.file, &dropped);
      if (n != 2) return ReadFailure(n, code);
    }
    units.push_back(unit);
  }
  return 0;
}

}  // namespace

int AnalyzePascalString(PsdAnalyzer& a, Str label, uint32_t* remaining, uint32_t code,
                        int padding) {
  if (!remaining) return Fail(kErrArgument);
  if (*remaining < 2) return Fail(code);  // even an empty string needs two bytes
  if (!a.Label(label.text ? label : Str("PString"), kFieldLevel)) return -1;
  // Label, offset, size and value go out one by one because the size is known only after the
  // length byte is read.
  if (EmitOffset(a.stream, a.Position()) < 0) return -1;
  uint8_t n = 0;
  int r = ReadByte(*a.file, &n);
  if (r != 1) return ReadFailure(r, code);
  *remaining -= 1;
  // Padding rounds up the length byte and the text together: n = 4 gives 5, then 6 for even or 8
  // for four, while n = 3 gives 4 and needs no filler.
  uint32_t total = n + 1u;
  if (padding == kPadToEven) total = (total + 1) & ~1u;
  else if (padding == kPadToFour) total = (total + 3) & ~3u;
  // The length byte is already deducted, so only total - 1 bytes must still fit.
  if (*remaining < total - 1) return Fail(code);
  // n is at most 255, so total reaches 256 at most, padded or not, and the read 255.
  uint8_t chars[256 + 3];
  r = ReadBytes(*a.file, total - 1, chars);
  if (r < 0 || static_cast<uint32_t>(r) != total - 1) return ReadFailure(r, code);
  if (EmitSize(a.stream, total) < 0) return -1;
  if (n > 0 && EmitValue(a.stream, n, chars, kChars) < 0) return -1;
  *remaining -= total - 1;
  return static_cast<int>(total);
}

int AnalyzeUnicodeString(PsdAnalyzer& a, Str label, uint32_t* remaining, uint32_t code) {
  if (!remaining) return Fail(kErrArgument);
  if (*remaining < 4) return Fail(code);
  uint32_t count = 0;
  int r = Readers().readU32(*a.file, &count);
  if (r != 4) return ReadFailure(r, code);
  *remaining -= 4;
  int chars = AnalyzeUnicodeChars(a, count, label, remaining, code, true);
  // Five units return 10 + 4 = 14; a count of zero returns 4 and emits no item.
  return chars < 0 ? -1 : chars + 4;
}

int AnalyzeUnicodeChars(PsdAnalyzer& a, uint32_t count, Str label, uint32_t* remaining,
                        uint32_t code, bool countPrecedes) {
  // Needs 64 bits: 2 x 0x80000000 would wrap to 0 in 32 and pass the check against the remaining
  // count. Once that check has passed, the product fits 32 bits.
  const uint64_t bytes = 2ull * count;
  if (!remaining) return Fail(kErrArgument);
  if (*remaining < bytes) return Fail(code);
  if (count == 0) return 0;
  const uint32_t b = static_cast<uint32_t>(bytes);
  const uint32_t pos = a.Position();
  // The item also covers the count already read: at position 104 with three units, it starts at
  // 100 and has size 10.
  const uint32_t offset = countPrecedes ? pos - 4 : pos;
  const uint32_t size = countPrecedes ? b + 4 : b;
  if (EmitItem(a.stream, label.text ? label : Str("Unicode string"), kFieldLevel, offset, size, nullptr, kUnsigned) < 0)
    return -1;
  std::vector<uint16_t> units;
  if (ReadUnits(a, count, 2, code, units) < 0) return -1;
  *remaining -= b;
  if (!EmitConvertedValue(a, units)) return -1;
  return static_cast<int>(b);
}

int AnalyzeWideChars(PsdAnalyzer& a, uint32_t count, Str label, uint32_t* remaining,
                     uint32_t code) {
  const uint64_t bytes = 4ull * count;
  if (!remaining) return Fail(kErrArgument);
  if (*remaining < bytes) return Fail(code);
  // Deducted before the read here, so a failed read leaves the count reduced. Unlike
  // AnalyzeUnicodeChars, a count of zero still emits an item, of size 0.
  const uint32_t b = static_cast<uint32_t>(bytes);
  *remaining -= b;
  if (EmitItem(a.stream, label.text ? label : Str("Double bytes character"), kFieldLevel, a.Position(), b, nullptr,
               kUnsigned) < 0)
    return -1;
  std::vector<uint16_t> units;
  if (ReadUnits(a, count, 4, code, units) < 0) return -1;
  if (!EmitConvertedValue(a, units)) return -1;
  return static_cast<int>(b);
}

int64_t AnalyzeFixedString(PsdAnalyzer& a, Str label, uint32_t count, uint32_t code) {
  const uint32_t offset = a.Position();
  // Limits the bytes read and shown to the buffer; the item still carries the full count, and the
  // seek below passes over the rest.
  const uint32_t shown = count <= kMaxPayload ? count : kMaxPayload;
  uint8_t chars[kMaxPayload];
  int r = ReadBytes(*a.file, shown, chars);
  if (r < 0 || static_cast<uint32_t>(r) != shown) return ReadFailure(r, code);
  if (EmitItem(a.stream, label, kFieldLevel, offset, count, chars, kChars) < 0) return -1;
  if (count > shown && !a.file->SeekRelative(count - shown)) return Fail(kErrRead);
  return count;
}

int64_t AnalyzeUnknownData(PsdAnalyzer& a, Str label, uint32_t size) {
  if (size == 0) return 0;
  // Emitted before the seek, while the position is still the start of the data.
  if (EmitItem(a.stream, label, kFieldLevel, a.Position(), size, nullptr, kUnsigned) < 0) return -1;
  if (!a.file->SeekRelative(size)) return Fail(kErrRead);
  return size;
}

bool EmitSignatureText(PsdAnalyzer& a, uint32_t count, const uint8_t* bytes, bool reverse) {
  if (count > 20) {
    SetPsdError(kErrSignature);
    return false;
  }
  // The text ends at the first zero byte, as a C string of the characters would.
  char text[24];
  uint32_t length = 0;
  if (count <= 8) {
    // Gathered in a register and stored at once: the record's copy reads the
    // text back in wide loads right after, which byte stores would stall.
    uint64_t word = 0;
    for (; length < count; ++length) {
      // With reverse, the stored bytes 53 50 42 38 (hex) come out as "8BPS".
      const uint8_t c = reverse ? bytes[count - 1 - length] : bytes[length];
      if (c == 0) break;
      // The first character takes the lowest byte, which a little-endian host stores at text[0].
      // Eight bytes are the most the word can hold, hence the separate loop for longer texts.
      word |= uint64_t{c} << (8 * length);
    }
    // Stores all 8 bytes even for a shorter text; length keeps the zero tail out.
    std::memcpy(text, &word, 8);
  } else {
    for (; length < count; ++length) {
      const uint8_t c = reverse ? bytes[count - 1 - length] : bytes[length];
      if (c == 0) break;
      text[length] = static_cast<char>(c);
    }
  }
  return a.Text(Str(text, length));
}

const char* ColorModeName(uint32_t mode) {
  // Only the low 16 bits count, so 0x10003 gives "RGB". This table and CompressionName have a text
  // for unlisted codes; the other three return null.
  switch (mode & 0xFFFF) {
    case 0: return "Bitmap";
    case 1: return "Grayscale";
    case 2: return "Indexed";
    case 3: return "RGB";
    case 4: return "CMYK";
    case 7: return "Multichannel";
    case 8: return "Duotone";
    case 9: return "Lab";
    default: return "Unkown color mode";
  }
}

const char* ColorSpaceName(uint32_t space) {
  switch (space & 0xFFFF) {
    case 0: return "RGB";
    case 1: return "HSB";
    case 2: return "CMYK";
    case 7: return "Lab";
    case 8: return "Grayscale";
    default: return nullptr;
  }
}

const char* ResolutionUnitName(uint32_t unit) {
  switch (unit & 0xFFFF) {
    case 1: return "pixels/inche";
    case 2: return "pixels/cm";
    default: return nullptr;
  }
}

const char* LengthUnitName(uint32_t unit) {
  switch (unit & 0xFFFF) {
    case 1: return "inches";
    case 2: return "cm";
    case 3: return "points";
    case 4: return "picas";
    case 5: return "colmuns";
    default: return nullptr;
  }
}

const char* CompressionName(uint32_t compression) {
  switch (compression & 0xFFFF) {
    case 0: return "Raw Data";
    case 1: return "RLE compressed(PackBits)";
    case 2: return "ZIP without prediction";
    case 3: return "ZIP with prediction";
    default: return "Unkown type";
  }
}

namespace {
// A null name counts as success, so a code without a text does not stop the analysis.
bool EmitName(PsdAnalyzer& a, const char* name) { return !name || a.Text(name); }
}  // namespace

bool EmitColorModeName(PsdAnalyzer& a, uint32_t mode) { return EmitName(a, ColorModeName(mode)); }
bool EmitColorSpaceName(PsdAnalyzer& a, uint32_t space) { return EmitName(a, ColorSpaceName(space)); }
bool EmitResolutionUnitName(PsdAnalyzer& a, uint32_t unit) { return EmitName(a, ResolutionUnitName(unit)); }
bool EmitLengthUnitName(PsdAnalyzer& a, uint32_t unit) { return EmitName(a, LengthUnitName(unit)); }
bool EmitCompressionName(PsdAnalyzer& a, uint32_t c) { return EmitName(a, CompressionName(c)); }

}  // namespace zud
