/*
 * Lets the host choose the message language and fetch the last error's text.
 */
#include <cstring>

#include "errors/last_error.h"
#include "errors/messages.h"
#include "plugin/zud_api.h"

extern "C" ZUD_EXPORT int ZUD_CALL ZUD_SetLanguage(int language) {
  if (language == 0 || language == 1) {
    zud::SetLanguageValue(language);
    return 1;
  }
  // An unknown value still changes the setting, to language 0.
  zud::SetLanguageValue(0);
  return 0;
}

extern "C" ZUD_EXPORT int ZUD_CALL ZUD_GetLastErrMsg(char* buffer) {
  if (!buffer) return 0;
  const std::string& text = zud::LastErrorMessage();
  // The extra byte is the terminating null; the host's buffer must have room for both.
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return 1;
}
