/*
 * Shows the about dialog, as a modal window on Windows and through the replaceable user-interface
 * hook elsewhere. On Windows, DllMain has to record the module handle first, because
 * RunAboutDialog looks up the dialog template in that module; AboutProc then centres the window
 * and turns the user's choice into the result. ZUD_ShowVer is the host's way in and drops that
 * result.
 */
#include "plugin/about_dialog.h"

#include "errors/messages.h"
#include "plugin/zud_api.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/user_interface.h"
#endif

namespace zud {

#ifdef _WIN32

namespace {
HINSTANCE g_module = nullptr;

// Centres the dialog on the desktop, size unchanged, on top of the z-order.
void CentreOnDesktop(HWND dialog) {
  RECT desktop, own;
  GetWindowRect(GetDesktopWindow(), &desktop);
  GetWindowRect(dialog, &own);
  // The desktop's rectangle starts at 0,0, so its right and bottom are its width and height: 1920
  // across with a dialog 400 wide gives x = 760.
  int x = (desktop.right - (own.right - own.left)) / 2;
  int y = (desktop.bottom - (own.bottom - own.top)) / 2;
  SetWindowPos(dialog, HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CentreOnDesktop(dialog);
      // FALSE keeps the system from setting the default keyboard focus.
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 2);
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      // Closing the window counts as OK, not as Cancel.
      EndDialog(dialog, 1);
      return TRUE;
    default:
      return FALSE;
  }
}
}  // namespace

void SetModuleHandle(void* module) { g_module = static_cast<HINSTANCE>(module); }

int RunAboutDialog(void* parentWindow) {
  return static_cast<int>(DialogBoxParamA(g_module, MAKEINTRESOURCEA(kAboutDialogId),
                                          static_cast<HWND>(parentWindow), AboutProc, 0));
}

#else

int RunAboutDialog(void*) {
  // Filled by position: caption, title, notice, versions.
  platform::AboutTexts texts{Sjis("ZUD_KX3.zud Infomation"),
                             Sjis("ZUD_KX3.zud ver.0.01β. Photoshop file analyze Plug-In"),
                             "Reads files only.",
                             "ATN,ACO,ACT,ACV,ADO and CRV file analysis function can be used by Zentrova "
                             "version 1.11β or later version."};
  texts.versions = Sjis(texts.versions);
  return platform::CurrentUiHooks().about_dialog(texts);
}

#endif

}  // namespace zud

extern "C" ZUD_EXPORT int ZUD_CALL ZUD_ShowVer(void* parentWindow) {
  zud::RunAboutDialog(parentWindow);
  return 1;
}

#ifdef _WIN32
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) zud::SetModuleHandle(module);
  return TRUE;
}
#endif
