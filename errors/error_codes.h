// Codes of the document domain that several subsystems share. Codes that
// belong to one structure are named next to its analyzer.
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

}  // namespace zud
