#include "platform/user_interface.h"

#include <cstdio>

namespace platform {
namespace {

void DefaultMessageBox(const char* text, const char* caption) {
  std::fprintf(stderr, "[%s] %s\n", caption, text);
}

int DefaultAboutDialog(const AboutTexts& t) {
  std::printf("%s\n%s\n%s\n%s\n", t.caption, t.title, t.versions, t.notice);
  return 1;
}

UiHooks& Hooks() {
  static UiHooks hooks{DefaultMessageBox, DefaultAboutDialog};
  return hooks;
}

}  // namespace

UiHooks SetUiHooks(const UiHooks& hooks) {
  UiHooks previous = Hooks();
  Hooks().message_box = hooks.message_box ? hooks.message_box : DefaultMessageBox;
  Hooks().about_dialog = hooks.about_dialog ? hooks.about_dialog : DefaultAboutDialog;
  return previous;
}

const UiHooks& CurrentUiHooks() { return Hooks(); }

}  // namespace platform
