// Message texts of the three error domains in both languages.
#pragma once
#include <cstdint>
#include <string>

#include "errors/last_error.h"

namespace zud {

// The text for a domain, code and language (0 Japanese, anything else
// English), zero-free 8-bit: ASCII or Shift-JIS.
const std::string& MessageText(ErrorDomain domain, uint32_t code, int language);

// The text of the current last error in the current language.
const std::string& LastErrorMessage();

// A text the sources keep in UTF-8, as the Shift-JIS bytes the plug-in hands
// out. Converted once and kept for the life of the library.
const char* Sjis(const char* utf8);

}  // namespace zud
