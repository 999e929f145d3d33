// What the segment analyzers read with: the field reader in the JPEG domain
// and the texts of the fields that are shown by their parts.
//
//   Fields f = Segment(level, length, 2, kJpegDqt);  // the bytes after the length
//   while (f && f.remaining() > 1) { ... f.need(size, kJpegDqt); f.run("QF Table0", size); }
#pragma once
#include <cstdint>

#include "errors/error_codes.h"
#include "errors/last_error.h"
#include "input/field_domain.h"
#include "jpeg/jpeg_codes.h"
#include "output/records.h"

namespace zud {

// The end of the file inside a field is a wrong format (6) and a read error
// code 5; the fields carry 64-bit offsets.
inline constexpr FieldDomain kJpegDomain{SetJpegError, kJpegRead, true, true};

// A failed move has one code in both domains, so the cursor's skip serves both.
static_assert(static_cast<uint32_t>(kJpegRead) == static_cast<uint32_t>(kErrRead), "a failed move is code 5");

// A text formatted into `buffer`, for a value in format 1.
Str Printed(char (&buffer)[96], const char* format, ...);

}  // namespace zud
