// The six functions the plug-in exports, as the host sees them.
#pragma once
#include <cstdint>

#include "platform/local_memory.h"

#ifdef _WIN32
#define ZUD_CALL __stdcall
#define ZUD_EXPORT
#else
#define ZUD_CALL
#define ZUD_EXPORT __attribute__((visibility("default")))
#endif

// The plug-in information record the host hands to ZUD_GetPluginInfo.
struct ZudPluginInfo {
  char interfaceId[10];   // "ZUD00001"
  char key[17];           // 16 characters that identify the plug-in
  char description[256];  // two lines, Shift-JIS
  char fileType[100];     // for the host's file dialog
  char patterns[128];     // "*.psd;*.atn;..."
};
static_assert(sizeof(ZudPluginInfo) == 511, "the record is laid out byte by byte");

// Offsets within the host buffer of ZUD_IsSupported in buffer mode.
enum : int { kHostBufferCount = 2000, kHostBufferExtension = 2004 };

extern "C" {
ZUD_EXPORT int ZUD_CALL ZUD_GetPluginInfo(ZudPluginInfo* info);
ZUD_EXPORT int ZUD_CALL ZUD_IsSupported(const char* nameOrBuffer, int mode, int hostVersion);
ZUD_EXPORT uint32_t ZUD_CALL ZUD_GetHeadAnalyzedData(const char* path, HLOCAL* data, void* hostValue,
                                                    uint32_t hostNumber, int hostFlag, HLOCAL* report);
ZUD_EXPORT int ZUD_CALL ZUD_SetLanguage(int language);
ZUD_EXPORT int ZUD_CALL ZUD_GetLastErrMsg(char* buffer);
ZUD_EXPORT int ZUD_CALL ZUD_ShowVer(void* parentWindow);
}

// Pointer types for a host that loads the plug-in at run time.
typedef int(ZUD_CALL* ZudGetPluginInfoFn)(ZudPluginInfo*);
typedef int(ZUD_CALL* ZudIsSupportedFn)(const char*, int, int);
typedef uint32_t(ZUD_CALL* ZudGetHeadAnalyzedDataFn)(const char*, HLOCAL*, void*, uint32_t, int, HLOCAL*);
typedef int(ZUD_CALL* ZudSetLanguageFn)(int);
typedef int(ZUD_CALL* ZudGetLastErrMsgFn)(char*);
typedef int(ZUD_CALL* ZudShowVerFn)(void*);
