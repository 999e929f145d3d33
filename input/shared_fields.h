// Field kinds that every format shares: Pascal, Unicode and fixed strings,
// bytes that are shown but not dissected, signatures and enumeration texts.
// Each reads from the current file position and emits one field at the field
// level. String analyzers check the field against the remaining count of the
// enclosing structure (code 1 when none is given) and deduct what they read;
// `code` is the caller's code for a structure that does not fit or is cut short.
#pragma once
#include <cstdint>

#include "input/psd_analyzer.h"

namespace zud {

enum PascalPadding { kNoPadding = 0, kPadToEven = 1, kPadToFour = 2 };

// Bytes consumed (the padded size), or -1. Default label "PString".
int AnalyzePascalString(PsdAnalyzer& a, Str label, uint32_t* remaining, uint32_t code,
                        int padding);
// A 32-bit count and that many UTF-16 units: 4 + 2 x count, or -1. Default label "Unicode string".
int AnalyzeUnicodeString(PsdAnalyzer& a, Str label, uint32_t* remaining, uint32_t code);
// `count` UTF-16 units (after a 4-byte count when `countPrecedes`): 2 x count, or -1.
int AnalyzeUnicodeChars(PsdAnalyzer& a, uint32_t count, Str label, uint32_t* remaining,
                        uint32_t code, bool countPrecedes);
// `count` characters of 4 bytes (a UTF-16 unit and 2 dropped bytes): 4 x count, or -1.
// Default label "Double bytes character".
int AnalyzeWideChars(PsdAnalyzer& a, uint32_t count, Str label, uint32_t* remaining,
                     uint32_t code);
// A character string of `count` bytes without a length prefix: count, or -1.
// 64 bits wide, like AnalyzeUnknownData, for a count of 2 GB or more.
int64_t AnalyzeFixedString(PsdAnalyzer& a, Str label, uint32_t count, uint32_t code);
// Shows `size` bytes without dissecting them and skips them: size, or -1.
// 64 bits wide so that a run of 2 GB or more is not taken for a failure.
int64_t AnalyzeUnknownData(PsdAnalyzer& a, Str label, uint32_t size);

// The characters of a signature or key as a text (reversed for a number read
// big-endian into host order). False on an emit failure or more than 20 bytes.
bool EmitSignatureText(PsdAnalyzer& a, uint32_t count, const uint8_t* bytes, bool reverse);

// Enumeration texts; null where a code has no text.
const char* ColorModeName(uint32_t mode);
const char* ColorSpaceName(uint32_t space);
const char* ResolutionUnitName(uint32_t unit);
const char* LengthUnitName(uint32_t unit);
const char* CompressionName(uint32_t compression);

// Emit the enumeration text, or nothing; false only when the stream refused it.
bool EmitColorModeName(PsdAnalyzer& a, uint32_t mode);
bool EmitColorSpaceName(PsdAnalyzer& a, uint32_t space);
bool EmitResolutionUnitName(PsdAnalyzer& a, uint32_t unit);
bool EmitLengthUnitName(PsdAnalyzer& a, uint32_t unit);
bool EmitCompressionName(PsdAnalyzer& a, uint32_t compression);

}  // namespace zud
