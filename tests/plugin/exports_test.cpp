/*
 * Calls the exported functions as a host would and compares return codes, raw record bytes and
 * captured window texts. The support checks put the same question through two sources, a temporary
 * file or a 2100-byte buffer, chosen by the second argument. The window test swaps in UI hooks
 * that store what they receive in globals, then puts the former hooks back. It also changes the
 * shared language setting and leaves it at 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "errors/last_error.h"
#include "platform/user_interface.h"
#include "platform/warning_box.h"
#include "plugin/zud_api.h"
#include "tests/support/harness.h"

namespace zud {
namespace {

using testing::WriteTemp;

std::vector<uint8_t> B(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(IsSupported, ByFileName) {
  struct Case {
    const char* name;
    // Built from a C literal, so the content stops at the first zero byte: the doc.psd row writes
    // just the four bytes "8BPS".
    std::string content;
    int expected;
  } cases[] = {
      {"doc.psd", "8BPS\0\1", 1},
      {"doc.txt", "8BPS", 1},          // any extension: the signature decides
      {"swatch.aco", "8BPS", 1},       // a side file that starts like a document
      {"x.ACO", "abcd", 2},            // the extension is lower-cased
      {"x.atn", "abcd", 2},
      {"x.act", "abcd", 2},
      {"x.acv", "abcd", 2},
      {"x.crv", "abcd", 2},
      {"x.ado", "abcd", 2},
      {"x.abr", "abcd", 0},
      {"short.aco", "abc", 0},         // fewer than four bytes
      {"empty.psd", "", 0},
  };
  for (const Case& c : cases) {
    std::string path = WriteTemp(c.name, B(c.content));
    EXPECT_EQ(ZUD_IsSupported(path.c_str(), 1, 1110), c.expected) << c.name;
  }
  EXPECT_EQ(ZUD_IsSupported("/nonexistent/x.psd", 1, 1110), 0);
}

TEST(IsSupported, ByHostBuffer) {
  struct Case {
    const char* first;
    uint32_t count;
    const char* extension;
    int hostVersion;
    int expected;
  } cases[] = {
      {"8BPS", 0, "", 1000, 1},
      {"abcd", 100, ".atn", 1110, 2},
      {"abcd", 100, ".atn", 1109, 0},   // older hosts never get side files
      {"abcd", 100, ".ACO", 1110, 0},   // no change of case in buffer mode
      {"8BPS", 100, ".ACO", 1110, 1},
      {"abcd", 0, ".aco", 1110, 0},     // an empty file
      {"abcd", 7, ".psd", 1200, 0},
  };
  for (const Case& c : cases) {
    std::vector<char> buffer(2100, 0);
    // Buffer mode reads fixed offsets: the leading file bytes at 0, a 32-bit count in native byte
    // order at 2000 and the extension text at 2004. A count of 0 rules out a side file but not a
    // document with the signature.
    std::memcpy(buffer.data(), c.first, 4);
    std::memcpy(buffer.data() + 2000, &c.count, 4);
    std::strcpy(buffer.data() + 2004, c.extension);
    EXPECT_EQ(ZUD_IsSupported(buffer.data(), 0, c.hostVersion), c.expected) << c.extension << c.hostVersion;
  }
}

TEST(PluginInfo, FillsTheRecord) {
  ZudPluginInfo info;
  // A non-zero fill exposes bytes that the export leaves alone; with zeros, an unwritten byte
  // would look like a terminator.
  std::memset(&info, 0x7E, sizeof info);
  ZUD_GetPluginInfo(&info);
  const char* raw = reinterpret_cast<const char*>(&info);
  EXPECT_STREQ(raw, "ZUD00001");
  EXPECT_EQ(raw[9], 0x7E);  // byte 9 is not written
  // Sixteen characters from offset 10 put the terminator at 26, so the next text starts at 27. The
  // later fields follow at 27 + 256 = 283 and 283 + 100 = 383.
  EXPECT_EQ(std::strlen(raw + 10), 16u);
  EXPECT_EQ(std::string(raw + 27).rfind("ZUD_KX3.zud ver. 0.01\x83\xC0 Photoshop file analyze Plug-In \n", 0), 0u);
  EXPECT_STREQ(raw + 283, "Photoshop file(*.psd;*.atn;*.aco;*.act;*.acv;*.ado;*.crv)");
  EXPECT_STREQ(raw + 383, "*.psd;*.atn;*.aco;*.act;*.acv;*.ado;*.crv");
}

platform::AboutTexts g_about;
int g_aboutCalls = 0;
std::string g_warningText, g_warningCaption;

TEST(Windows, AboutDialogAndWarningBoxGoThroughTheHooks) {
  platform::UiHooks previous = platform::SetUiHooks(platform::UiHooks{
      [](const char* text, const char* caption) {
        g_warningText = text;
        g_warningCaption = caption;
      },
      [](const platform::AboutTexts& t) {
        g_about = t;
        ++g_aboutCalls;
        return 2;
      }});
  EXPECT_EQ(ZUD_ShowVer(nullptr), 1);  // whatever the dialog returns
  EXPECT_EQ(g_aboutCalls, 1);
  EXPECT_STREQ(g_about.title, "ZUD_KX3.zud ver.0.01\x83\xC0. Photoshop file analyze Plug-In");
  EXPECT_STREQ(g_about.caption, "ZUD_KX3.zud Infomation");

  ZUD_SetLanguage(1);
  platform::ShowSizeWarning(zud::Language());
  EXPECT_EQ(g_warningCaption, "Warning Dialog");
  EXPECT_EQ(g_warningText, "The size of image data differs from calculation value.\x81\x49");
  ZUD_SetLanguage(0);
  platform::ShowSizeWarning(zud::Language());
  EXPECT_EQ(g_warningText,
            "\x89\xE6\x91\x9C\x83\x66\x81\x5B\x83\x5E\x82\xCC\x83\x54\x83\x43\x83\x59\x82\xAA\x8C\x76\x8E\x5A"
            "\x92\x6C\x82\xC6\x88\xD9\x82\xC8\x82\xC1\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x49");
  // EXPECT checks do not leave the test, so the hooks are restored even after a mismatch.
  platform::SetUiHooks(previous);
}

}  // namespace
}  // namespace zud
