// Checks of the Windows build that need Windows itself (run under Wine):
//
//   zud_ui_check exports DLL   the six exports by their plain names, each
//                              removing its own arguments from the stack
//   zud_ui_check resources DLL dialog 102 and icon 101 as the DLL holds them
//   zud_ui_check dialog DLL    opens the about dialog four times and reports
//                              where it stands and how it ended; the first
//                              three wait to be closed from outside (a click
//                              on OK, Escape, Return: tests/wine/dialog_test.sh
//                              acts on each line "shown N button X Y"), the
//                              fourth closes by a close message
//
// Every check prints one line, "ok ..." or "FAIL ...", and the exit status is
// 1 when any failed.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "plugin/about_dialog.h"
#include "plugin/zud_api.h"
#include "tests/wine/resource_checks.h"

// Calls `fn` with `count` 32-bit arguments and returns how many bytes of them
// are still on the stack when it returns: 0 when the callee removed them, as
// the standard calling convention has it. The function's result goes to
// *result.
extern "C" int zud_stack_left_by(void* fn, const uint32_t* args, int count, uint32_t* result);
asm(".text\n"
    ".globl _zud_stack_left_by\n"
    "_zud_stack_left_by:\n"
    "  pushl %ebx\n"
    "  pushl %esi\n"
    "  movl %esp, %ebx\n"          // 8(%ebx) return address, 12 fn, 16 args, 20 count, 24 result
    "  movl 20(%ebx), %ecx\n"
    "  movl 16(%ebx), %esi\n"
    "1:\n"
    "  testl %ecx, %ecx\n"
    "  jz 2f\n"
    "  decl %ecx\n"
    "  pushl (%esi,%ecx,4)\n"
    "  jmp 1b\n"
    "2:\n"
    "  call *12(%ebx)\n"
    "  movl 24(%ebx), %ecx\n"
    "  movl %eax, (%ecx)\n"
    "  movl %ebx, %eax\n"
    "  subl %esp, %eax\n"
    "  movl %ebx, %esp\n"
    "  popl %esi\n"
    "  popl %ebx\n"
    "  ret\n");

namespace {

using zud_check::Check;
using zud_check::g_failures;
using zud_check::Utf8;

HMODULE LoadPlugin(const char* path) {
  HMODULE module = LoadLibraryA(path);
  if (!module) {
    std::printf("FAIL cannot load %s: error %lu\n", path, GetLastError());
    std::exit(1);
  }
  return module;
}

// ---- exports ----

constexpr int64_t kAnyResult = -1;  // for an export whose result carries no information

struct ExportCall {
  const char* name;
  std::vector<uint32_t> args;
  int64_t expected;  // the result
};

void CheckExports(HMODULE module) {
  ZudPluginInfo info;
  std::memset(&info, 0, sizeof info);
  char message[4096] = {};
  HLOCAL data = nullptr;
  const char* missing = "Z:\\nonexistent\\file.psd";
  auto word = [](const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); };
  const ExportCall calls[] = {
      {"ZUD_GetPluginInfo", {word(&info)}, kAnyResult},
      {"ZUD_SetLanguage", {1}, 1},
      {"ZUD_IsSupported", {word(missing), 1, 1110}, 0},
      {"ZUD_GetHeadAnalyzedData", {word(missing), word(&data), 0, 0, 0, 0}, 0},
      {"ZUD_GetLastErrMsg", {word(message)}, kAnyResult},
      {"ZUD_SetLanguage", {2}, 0},
  };
  for (const ExportCall& c : calls) {
    void* fn = reinterpret_cast<void*>(GetProcAddress(module, c.name));
    if (!fn) {
      Check(false, std::string(c.name) + " is exported");
      continue;
    }
    uint32_t result = 0xDEADBEEF;
    const int left = zud_stack_left_by(fn, c.args.data(), static_cast<int>(c.args.size()), &result);
    const bool resultOk = c.expected == kAnyResult || result == c.expected;
    Check(left == 0 && resultOk,
          std::string(c.name) + " removes its " + std::to_string(4 * c.args.size()) + " bytes of arguments (left " +
              std::to_string(left) + ")" +
              (c.expected == kAnyResult ? std::string()
                                        : " and returns " + std::to_string(c.expected) + " (" +
                                              std::to_string(result) + ")"));
  }
  Check(std::strcmp(info.interfaceId, "ZUD00001") == 0, "the information record names the interface");
  Check(std::strcmp(message, "[ZUD_PLUGIN] File open error!") == 0,
        std::string("the last error of a missing file in English: ") + message);
  // The exports go by their plain names alone.
  for (const char* decorated : {"ZUD_ShowVer@4", "_ZUD_ShowVer@4", "ZUD_GetHeadAnalyzedData@24"})
    Check(GetProcAddress(module, decorated) == nullptr, std::string("no export named ") + decorated);
  Check(GetProcAddress(module, "ZUD_ShowVer") != nullptr, "ZUD_ShowVer is exported");
}

// ---- resources ----

// Finds a resource of the loaded DLL through the Windows loader.
zud_check::ResourceLookup LoaderLookup(HMODULE module) {
  return [module](int type, int id, const uint8_t*& bytes, size_t& size) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(type));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    bytes = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    size = found ? SizeofResource(module, found) : 0;
    return bytes != nullptr;
  };
}

void CheckResources(HMODULE module) {
  const zud_check::ResourceLookup lookup = LoaderLookup(module);
  zud_check::CheckDialogTemplate(lookup);
  zud_check::CheckIcon(lookup);
  Check(LoadIconA(module, MAKEINTRESOURCEA(zud::kAboutIconId)) != nullptr, "icon 101 loads");
}

// ---- the dialog, live ----

const char kCaptionA[] = "ZUD_KX3.zud Infomation";

struct Watch {
  int run;
  bool closeItself;  // post the close message instead of waiting for the user
};

// Waits for the dialog to show, checks that it stands centred on the desktop
// and holds its controls, and closes it when asked to.
DWORD WINAPI WatchDialog(void* param) {
  const Watch* watch = static_cast<const Watch*>(param);
  HWND dialog = nullptr;
  for (int i = 0; i < 1000 && !dialog; ++i) {
    HWND found = FindWindowA("#32770", kCaptionA);
    if (found && IsWindowVisible(found)) dialog = found;
    else Sleep(10);
  }
  const std::string run = "dialog " + std::to_string(watch->run) + ": ";
  if (!dialog) {
    Check(false, run + "opens");
    return 0;
  }
  RECT desktop, own;
  GetWindowRect(GetDesktopWindow(), &desktop);
  GetWindowRect(dialog, &own);
  const int w = own.right - own.left, h = own.bottom - own.top;
  const int x = (desktop.right - w) / 2, y = (desktop.bottom - h) / 2;
  Check(own.left == x && own.top == y,
        run + "centred on the " + std::to_string(desktop.right) + " x " + std::to_string(desktop.bottom) +
            " desktop: " + std::to_string(w) + " x " + std::to_string(h) + " at " + std::to_string(own.left) + "," +
            std::to_string(own.top) + " (centre " + std::to_string(x) + "," + std::to_string(y) + ")");
  Check(GetWindowLongA(dialog, GWL_STYLE) & WS_VISIBLE, run + "visible");
  wchar_t text[512] = {};
  GetDlgItemTextW(dialog, IDOK, text, 512);
  HWND ok = GetDlgItem(dialog, IDOK);
  Check(ok && std::wstring(text) == L"OK" && (GetWindowLongA(ok, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON,
        run + "OK is the default button");
  // The texts and the icon as the controls hold them.
  std::vector<std::wstring> texts;
  bool icon = false;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if ((GetWindowLongA(child, GWL_STYLE) & 0x1F) == SS_ICON && GetDlgCtrlID(child) != IDOK) {
      icon = SendMessageW(child, STM_GETICON, 0, 0) != 0;
      continue;
    }
    GetWindowTextW(child, text, 512);
    texts.push_back(text);
  }
  Check(icon, run + "the icon control shows an icon");
  const std::vector<std::wstring> wantTexts = {L"OK", zud_check::kTitleText, zud_check::kNoticeText,
                                               zud_check::kVersionsText};
  Check(texts == wantTexts, run + "the controls hold their texts");
  // Tells the driving script that the dialog is up and where to click OK.
  RECT button = {};
  if (ok) GetWindowRect(ok, &button);
  std::printf("shown %d button %ld %ld\n", watch->run, (button.left + button.right) / 2,
              (button.top + button.bottom) / 2);
  std::fflush(stdout);
  if (watch->closeItself) PostMessageA(dialog, WM_CLOSE, 0, 0);
  return 0;
}

int RunWatched(int run, bool closeItself, int (*show)(void*), void* context) {
  Watch watch{run, closeItself};
  HANDLE thread = CreateThread(nullptr, 0, WatchDialog, &watch, 0, nullptr);
  const int result = show(context);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return result;
}

int ShowThroughSource(void*) { return zud::RunAboutDialog(nullptr); }

uint32_t g_showVerResult = 0;
int g_showVerStackLeft = -1;
int ShowThroughExport(void* fn) {
  const uint32_t parent = 0;
  g_showVerStackLeft = zud_stack_left_by(fn, &parent, 1, &g_showVerResult);
  return static_cast<int>(g_showVerResult);
}

void CheckDialog(HMODULE module) {
  // The dialog procedure of our sources, run on the DLL's dialog resource:
  // its result is what the dialog ended with.
  zud::SetModuleHandle(module);
  const int clicked = RunWatched(1, false, ShowThroughSource, nullptr);
  Check(clicked == 1, "dialog 1: closed with the OK button, result " + std::to_string(clicked));
  const int escaped = RunWatched(2, false, ShowThroughSource, nullptr);
  Check(escaped == 2, "dialog 2: closed with Escape, result " + std::to_string(escaped));
  // The DLL's own export, as the host calls it.
  void* showVer = reinterpret_cast<void*>(GetProcAddress(module, "ZUD_ShowVer"));
  if (!showVer) {
    Check(false, "ZUD_ShowVer is exported");
    return;
  }
  const int shown = RunWatched(3, false, ShowThroughExport, showVer);
  Check(shown == 1 && g_showVerStackLeft == 0,
        "dialog 3: ZUD_ShowVer returns " + std::to_string(shown) + " and removes its argument (left " +
            std::to_string(g_showVerStackLeft) + ")");
  const int closed = RunWatched(4, true, ShowThroughSource, nullptr);
  Check(closed == 1, "dialog 4: closed by the close message, result " + std::to_string(closed));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zud_ui_check exports|resources|dialog DLL\n");
    return 2;
  }
  const std::string mode = argv[1];
  HMODULE module = LoadPlugin(argv[2]);
  if (mode == "exports") CheckExports(module);
  else if (mode == "resources") CheckResources(module);
  else if (mode == "dialog") CheckDialog(module);
  else {
    std::fprintf(stderr, "zud_ui_check: unknown mode %s\n", mode.c_str());
    return 2;
  }
  std::printf("%s\n", g_failures == 0 ? "all passed" : "some checks failed");
  return g_failures == 0 ? 0 : 1;
}
