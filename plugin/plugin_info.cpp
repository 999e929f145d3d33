/*
 * Fills the record that tells the host what the plug-in is called and which files it takes. Both
 * file fields come from one pattern string, so the host's file dialog text and the bare pattern
 * list agree.
 */
#include <cstring>
#include <string>

#include "errors/messages.h"
#include "plugin/zud_api.h"
#include "psd/document/document.h"
#include "sidefiles/side_files.h"

namespace {
// Cuts the text to width - 1 bytes so that the null always fits; the 17-byte key field holds its
// 16 characters exactly. The width must not be 0.
void Put(char* field, size_t width, const char* text) {
  size_t n = std::strlen(text);
  if (n >= width) n = width - 1;
  std::memcpy(field, text, n);
  field[n] = '\0';
}

// "*.psd;*.atn;...": the document's extension, then every side file's.
std::string FilePatterns() {
  std::string patterns = std::string("*") + zud::kDocumentExtension;
  for (const zud::SideFileKind* kind = zud::SideFileKindsBegin(); kind != zud::SideFileKindsEnd(); ++kind)
    patterns.append(";*").append(kind->extension);
  return patterns;
}
}  // namespace

extern "C" ZUD_EXPORT int ZUD_CALL ZUD_GetPluginInfo(ZudPluginInfo* info) {
  if (!info) return 0;
  std::memcpy(info->interfaceId, "ZUD00001", 9);  // byte 9 stays as the host left it
  Put(info->key, sizeof info->key, "KX3PSDSTRUCTURE1");
  Put(info->description, sizeof info->description,
      zud::Sjis("ZUD_KX3.zud ver. 0.01β Photoshop file analyze Plug-In \n"
                "Documents, actions, swatches, color tables, curves and duotone options."));
  const std::string patterns = FilePatterns();
  // The joined temporary string lives until Put returns, so its pointer is good for the copy.
  Put(info->fileType, sizeof info->fileType, ("Photoshop file(" + patterns + ")").c_str());
  Put(info->patterns, sizeof info->patterns, patterns.c_str());
  return 1;
}
