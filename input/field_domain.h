// What sets the fields of one format apart from another's where the field
// reader is concerned: the error domain its failures are set in, the code of
// a read error, and the width of the offsets its fields are shown with. The
// context a cursor reads with holds one (PsdAnalyzer::domain): documents and
// side files the one below, embedded JPEG streams their own
// (jpeg/segment_fields.h).
#pragma once
#include <cstdint>

#include "errors/error_codes.h"
#include "errors/last_error.h"

namespace zud {

struct FieldDomain {
  void (*setError)(uint32_t code);
  uint32_t readErrorCode;  // a read that returned an error
  // A read error fails a run of bytes as one also when the file gave some of
  // them first; otherwise the bytes that came make the run a field cut short.
  bool readErrorAfterBytes;
  bool wideOffsets;  // fields carry 64-bit offsets instead of 32-bit ones
};

// Documents and side files: the document domain, read errors of code 3 and 32-bit offsets.
inline constexpr FieldDomain kDocumentDomain{SetPsdError, kErrStream, false, false};

}  // namespace zud
