/*
 * Keeps one process-wide pair of window hooks, which starts out with functions that write to the
 * terminal. SetUiHooks changes the pair in place, so a reference obtained earlier from
 * CurrentUiHooks sees the new functions as well.
 */
#include "platform/user_interface.h"

#include <cstdio>
#include <string>

#include "platform/codepage.h"

namespace platform {
namespace {

// The texts are Shift-JIS; the terminal reads UTF-8.
std::string Terminal(const char* sjis) { return SjisToUtf8(sjis ? sjis : ""); }

void DefaultMessageBox(const char* text, const char* caption) {
  std::fprintf(stderr, "[%s] %s\n", Terminal(caption).c_str(), Terminal(text).c_str());
}

int DefaultAboutDialog(const AboutTexts& t) {
  std::printf("%s\n%s\n%s\n%s\n", Terminal(t.caption).c_str(), Terminal(t.title).c_str(),
              Terminal(t.versions).c_str(), Terminal(t.notice).c_str());
  // There is no button to press here, so the result is that of OK.
  return 1;
}

UiHooks& Hooks() {
  static UiHooks hooks{DefaultMessageBox, DefaultAboutDialog};
  return hooks;
}

}  // namespace

UiHooks SetUiHooks(const UiHooks& hooks) {
  // Copied before the assignments below, so that passing it back later restores the earlier hooks.
  UiHooks previous = Hooks();
  Hooks().message_box = hooks.message_box ? hooks.message_box : DefaultMessageBox;
  Hooks().about_dialog = hooks.about_dialog ? hooks.about_dialog : DefaultAboutDialog;
  return previous;
}

const UiHooks& CurrentUiHooks() { return Hooks(); }

}  // namespace platform
