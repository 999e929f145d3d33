/*
 * Shows the size warning in the current language, as a Windows message box or through the
 * replaceable hook.
 */
#include "plugin/warning_box.h"

#include "plugin/last_error.h"
#include "plugin/messages.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/user_interface.h"
#endif

namespace zud {

void ShowSizeWarning() {
  // Language 0 gets the Japanese text, any other value the English one.
  const char* text = Language() == 0 ? Sjis("画像データのサイズが計算値と異なっています！")
                                     : Sjis("The size of image data differs from calculation value.！");
#ifdef _WIN32
  MessageBoxA(nullptr, text, "Warning Dialog", MB_OK);
#else
  platform::CurrentUiHooks().message_box(text, "Warning Dialog");
#endif
}

}  // namespace zud
