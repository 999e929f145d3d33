// The two windows the plug-in shows: the warning box and the about dialog.
// On Windows they are real windows. Elsewhere they go through a replaceable
// hook; the default one writes the texts to the terminal.
#pragma once

namespace platform {

struct AboutTexts {
  const char* caption;   // Shift-JIS
  const char* title;     // the description line
  const char* notice;    // the one-line notice
  const char* versions;  // the line on host versions
};

struct UiHooks {
  // Shows a modal message box with an OK button; returns when it is closed.
  void (*message_box)(const char* text, const char* caption);
  // Shows the about dialog; returns the dialog's result (1 OK, 2 Cancel).
  int (*about_dialog)(const AboutTexts& texts);
};

// Replaces the hooks; a null member restores that default. Returns the previous hooks.
UiHooks SetUiHooks(const UiHooks& hooks);
const UiHooks& CurrentUiHooks();

}  // namespace platform
