#include "platform/warning_box.h"

#include <string>

#include "platform/codepage.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/user_interface.h"
#endif

namespace platform {

namespace {
// The text in the Shift-JIS bytes the box shows, converted once; the UTF-8
// text itself if it has no Shift-JIS form.
const char* ShiftJis(std::string& kept, const char* utf8) {
  if (kept.empty() && !Utf8ToSjis(utf8, kept)) kept = utf8;
  return kept.c_str();
}
}  // namespace

void ShowSizeWarning(int language) {
  static std::string japanese, english;
  const char* text = language == 0 ? ShiftJis(japanese, "画像データのサイズが計算値と異なっています！")
                                   : ShiftJis(english, "The size of image data differs from calculation value.！");
#ifdef _WIN32
  MessageBoxA(nullptr, text, "Warning Dialog", MB_OK);
#else
  CurrentUiHooks().message_box(text, "Warning Dialog");
#endif
}

}  // namespace platform
