// Conversions between Unicode and Shift-JIS (code page 932) that leave the
// process-wide locale alone.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// UTF-16 code units (host order) to Shift-JIS. False when a unit has no
// Shift-JIS form or the conversion fails; `out` is then unspecified.
bool Utf16ToSjis(const uint16_t* units, size_t count, std::string& out);

// UTF-8 to Shift-JIS; used for the texts the plug-in keeps in its sources.
bool Utf8ToSjis(const std::string& utf8, std::string& out);

// Shift-JIS to UTF-8 for a terminal; bytes that do not decode become U+FFFD.
std::string SjisToUtf8(const std::string& sjis);

// Appends the UTF-8 bytes of the code point `code` (at most U+10FFFF).
void AppendUtf8(uint32_t code, std::string& out);

}  // namespace platform
