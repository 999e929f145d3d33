// Codes of the document domain that several subsystems share, and the codes
// of the image resources, each tied to its ID by the resource table
// (psd/resources/resource_table.cpp) and to its message by errors/messages.cpp.
// Codes that belong to one layer structure are named next to its analyzer.
#pragma once
#include <cstdint>

namespace zud {

enum PsdCode : uint32_t {
  kErrNone = 0,
  kErrArgument = 1,
  kErrMemory = 2,
  kErrStream = 3,  // a read returned an error
  kErrOpen = 4,
  kErrRead = 5,    // a seek failed
  kErrFormat = 6,
  kErrLevelTooDeep = 7,
  kErrFileSignature = 11,
  kErrFileHeader = 12,
  kErrColorModeData = 13,
  kErrImageResources = 14,
  kErrFileTooLarge = 15,
  kErrSignature = 121,
};

// Image resources: one code each, its message naming the resource's ID.
enum ImageResourceCode : uint32_t {
  kErrGridAndGuides = 16,              // 1032
  kErrThumbnail = 17,                  // 1033 and 1036
  kErrChannelsInfo = 18,               // 1000
  kErrPrintInfoRecord = 19,            // 1001, not dissected
  kErrIndexedColorTable = 20,          // 1003, not dissected
  kErrResolutionInfo = 21,             // 1005
  kErrAlphaChannelNames = 22,          // 1006
  kErrDisplayInfo = 23,                // 1007
  kErrCaption = 24,                    // 1008
  kErrBorderInfo = 25,                 // 1009, not dissected
  kErrColorTransferFunctions = 26,     // 1016
  kErrDuotoneTransferFunctions = 27,   // 1017
  kErrLayerState = 40,                 // 1024
  kErrCopyrightFlag = 41,              // 1034
  kErrGlobalAngle = 42,                // 1037
  kErrIccUntagged = 43,                // 1041
  kErrDocumentIds = 44,                // 1044
  kErrUnicodeAlphaNames = 45,          // 1045
  kErrGlobalAltitude = 46,             // 1049
  kErrSlices = 47,                     // 1050
  kErrWorkflowUrl = 50,                // 1051
  kErrVersionInfo = 55,                // 1057
  kErrPrintFlagsInfoHexId = 70,        // 10000 under its hexadecimal ID 2710; nothing sets it
  kErrPrintFlagsInfo = 71,             // 10000
};

}  // namespace zud
