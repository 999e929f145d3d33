// The checks of the about dialog's template (dialog 102) and icon (icon 101)
// as the DLL holds them. They read the resource bytes through a lookup, so the
// same checks run under Windows (the loader finds the resources) and natively
// (tests/wine/pe_resources.cpp reads them from the file), which needs no
// 32-bit execution at all.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace zud_check {

inline int g_failures = 0;

inline void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok" : "FAIL", what.c_str());
  std::fflush(stdout);
  if (!ok) ++g_failures;
}

inline std::string Utf8(const std::wstring& text) {
  std::string out;
  for (wchar_t w : text) {
    const uint32_t c = static_cast<uint32_t>(w) & 0xFFFF;  // template strings are UTF-16 units
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Resource types, styles and classes of the Windows headers, spelled out so
// that the checks compile without them.
constexpr int kRtIcon = 3, kRtDialog = 5, kRtGroupIcon = 14;
constexpr int kAboutIconId = 101, kAboutDialogId = 102;
constexpr uint32_t kWsPopup = 0x80000000u, kWsChild = 0x40000000u, kWsVisible = 0x10000000u,
                   kWsCaption = 0x00C00000u, kWsSysMenu = 0x00080000u, kWsThickFrame = 0x00040000u,
                   kWsMinimizeBox = 0x00020000u, kWsMaximizeBox = 0x00010000u, kDsModalFrame = 0x80u,
                   kDsSetFont = 0x40u, kBsDefPushButton = 1, kSsIcon = 3, kSsRight = 2;
constexpr int kIdOk = 1;

// Finds resource `id` of `type`: its bytes and size, or false.
using ResourceLookup = std::function<bool(int type, int id, const uint8_t*& bytes, size_t& size)>;

// Reads a dialog template (the plain form, not the extended one).
class TemplateReader {
 public:
  TemplateReader(const uint8_t* p, size_t size) : p_(p), end_(p + size) {}
  bool ok() const { return ok_; }
  uint16_t Word() {
    if (end_ - p_ < 2) return Fail();
    uint16_t v = static_cast<uint16_t>(p_[0] | p_[1] << 8);
    p_ += 2;
    return v;
  }
  uint32_t Dword() {
    uint32_t lo = Word();
    return lo | static_cast<uint32_t>(Word()) << 16;
  }
  int16_t Short() { return static_cast<int16_t>(Word()); }
  // A zero-terminated UTF-16 string.
  std::wstring String() {
    std::wstring s;
    for (uint16_t c = Word(); ok_ && c != 0; c = Word()) s += static_cast<wchar_t>(c);
    return s;
  }
  // A string or, after 0xFFFF, an ordinal (returned as "#N").
  std::wstring StringOrOrdinal() {
    if (end_ - p_ >= 2 && p_[0] == 0xFF && p_[1] == 0xFF) {
      Word();
      return L"#" + std::to_wstring(Word());
    }
    return String();
  }
  void AlignDword(const uint8_t* base) {
    while ((p_ - base) % 4 != 0 && p_ < end_) ++p_;
  }
  void Skip(size_t n) {
    if (static_cast<size_t>(end_ - p_) < n) Fail();
    else p_ += n;
  }

 private:
  uint16_t Fail() {
    ok_ = false;
    p_ = end_;
    return 0;
  }
  const uint8_t* p_;
  const uint8_t* end_;
  bool ok_ = true;
};

enum class Kind { DefaultButton, Icon, Text };

struct ControlWant {
  Kind kind;
  int id;
  int x, y, cx, cy;
  std::wstring text;  // "#N" for an ordinal
};

// Whether a control's class and style make it the wanted kind of control.
inline bool IsKind(Kind kind, const std::wstring& cls, uint32_t style) {
  if (!(style & kWsChild) || !(style & kWsVisible)) return false;
  switch (kind) {
    case Kind::DefaultButton: return cls == L"#128" && (style & 0x0F) == kBsDefPushButton;
    case Kind::Icon: return cls == L"#130" && (style & 0x1F) == kSsIcon;
    case Kind::Text: return cls == L"#130" && (style & 0x1F) <= kSsRight;
  }
  return false;
}

inline const wchar_t kTitleText[] = L"ZUD_KX3.zud ver.0.01\u03B2. Photoshop file analyze Plug-In";
inline const wchar_t kVersionsText[] =
    L"ATN,ACO,ACT,ACV,ADO and CRV file analysis function can be used by Zentrova version 1.11\u03B2 or later "
    L"version.";
inline const wchar_t kNoticeText[] = L"Reads files only.";
inline const wchar_t kCaption[] = L"ZUD_KX3.zud Infomation";

inline void CheckDialogTemplate(const ResourceLookup& Resource) {
  const uint8_t* bytes = nullptr;
  size_t size = 0;
  if (!Resource(kRtDialog, kAboutDialogId, bytes, size)) {
    Check(false, "dialog resource 102 is there");
    return;
  }
  TemplateReader r(bytes, size);
  const uint32_t style = r.Dword();
  r.Dword();  // extended style
  const int count = r.Word();
  const int x = r.Short(), y = r.Short(), cx = r.Short(), cy = r.Short();
  const std::wstring menu = r.StringOrOrdinal();
  const std::wstring cls = r.StringOrOrdinal();
  const std::wstring caption = r.String();
  int points = 0;
  std::wstring face;
  if (style & kDsSetFont) {
    points = r.Word();
    face = r.String();
  }
  Check(r.ok() && (style >> 16) != 0xFFFF, "dialog 102 is a plain dialog template");
  const uint32_t popup = kWsPopup | kWsCaption | kWsSysMenu | kDsModalFrame;
  Check((style & popup) == popup && !(style & (kWsChild | kWsThickFrame | kWsMinimizeBox | kWsMaximizeBox)),
        "dialog 102 is a modal pop-up with caption and system menu");
  Check(cx == 234 && cy == 95, "dialog 102 is 234 x 95 units (" + std::to_string(cx) + " x " + std::to_string(cy) +
                                   ", placed at " + std::to_string(x) + "," + std::to_string(y) + ")");
  Check(menu.empty() && cls.empty(), "dialog 102 has no menu and the standard class");
  Check(caption == kCaption, "dialog 102 is titled \"" + Utf8(caption) + "\"");
  Check(points == 9 && face == L"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF",
        "dialog 102 uses the font \"" + Utf8(face) + "\" at " + std::to_string(points) + " points");

  const ControlWant want[] = {
      {Kind::DefaultButton, kIdOk, 91, 71, 50, 14, L"OK"},
      {Kind::Icon, -1, 10, 14, 20, 20, L"#101"},
      {Kind::Text, -1, 47, 15, 158, 8, kTitleText},
      {Kind::Text, -1, 73, 60, 90, 8, kNoticeText},
      {Kind::Text, -1, 48, 32, 157, 26, kVersionsText},
  };
  Check(count == 5, "dialog 102 has five controls (" + std::to_string(count) + ")");
  for (int i = 0; i < count && i < 5; ++i) {
    r.AlignDword(bytes);
    const uint32_t cstyle = r.Dword();
    r.Dword();
    const int ix = r.Short(), iy = r.Short(), icx = r.Short(), icy = r.Short();
    const int id = r.Short();
    const std::wstring icls = r.StringOrOrdinal();
    const std::wstring text = r.StringOrOrdinal();
    r.Skip(r.Word());  // creation data
    const ControlWant& w = want[i];
    const bool ok = r.ok() && IsKind(w.kind, icls, cstyle) && id == w.id && ix == w.x && iy == w.y && icx == w.cx &&
                    icy == w.cy && text == w.text;
    char styleText[16];
    std::snprintf(styleText, sizeof styleText, "0x%08lX", static_cast<unsigned long>(cstyle));
    Check(ok, "control " + std::to_string(i + 1) + ": class " + Utf8(icls) + " style " + styleText + " id " +
                  std::to_string(id) + " at " + std::to_string(ix) + "," + std::to_string(iy) + " size " +
                  std::to_string(icx) + " x " + std::to_string(icy) + " \"" + Utf8(text) + "\"");
  }
}

// Icon 101: a 32 x 32 and a 16 x 16 image of 16 colours, each present as an
// image resource of that size and depth.
inline void CheckIcon(const ResourceLookup& Resource) {
  const uint8_t* group = nullptr;
  size_t size = 0;
  if (!Resource(kRtGroupIcon, kAboutIconId, group, size) || size < 6) {
    Check(false, "icon resource 101 is there");
    return;
  }
  const int count = group[4] | group[5] << 8;
  Check(count == 2 && size >= 6 + 14u * 2, "icon 101 has two images (" + std::to_string(count) + ")");
  const int sizes[] = {32, 16};
  for (int i = 0; i < count && i < 2 && size >= 6 + 14u * (i + 1); ++i) {
    const uint8_t* e = group + 6 + 14 * i;
    const int width = e[0], height = e[1], colours = e[2], bits = e[6] | e[7] << 8;
    const int id = e[12] | e[13] << 8;
    const uint8_t* image = nullptr;
    size_t imageSize = 0;
    bool imageOk = Resource(kRtIcon, id, image, imageSize) && imageSize >= 40;
    if (imageOk) {
      // BITMAPINFOHEADER: size, width, height, planes, bits per pixel, compression
      auto le32 = [image](int at) {
        return static_cast<uint32_t>(image[at] | image[at + 1] << 8 | image[at + 2] << 16 | image[at + 3] << 24);
      };
      const int bitCount = image[14] | image[15] << 8;
      imageOk = le32(0) == 40 && static_cast<int32_t>(le32(4)) == width &&
                static_cast<int32_t>(le32(8)) == 2 * height && bitCount == 4 && le32(16) == 0 /* BI_RGB */;
    }
    Check(width == sizes[i] && height == sizes[i] && colours == 16 && bits == 4 && imageOk,
          "icon 101 image " + std::to_string(i + 1) + ": " + std::to_string(width) + " x " + std::to_string(height) +
              ", " + std::to_string(colours) + " colours, " + std::to_string(bits) + " bits per pixel");
  }
}

}  // namespace zud_check
