// The about dialog's texts, shared by the dialog resource and the stand-in.
#pragma once

namespace zud {

constexpr int kAboutDialogId = 102;
constexpr int kAboutIconId = 101;

// Runs the about dialog modally; returns its result (1 OK or close, 2 Cancel).
int RunAboutDialog(void* parentWindow);

#ifdef _WIN32
void SetModuleHandle(void* module);
#endif

}  // namespace zud
