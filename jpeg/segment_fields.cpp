/*
 * Formats into the caller's buffer, cut to 95 characters; the returned Str points into that
 * buffer.
 */
#include "jpeg/segment_fields.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace zud {

Str Printed(char (&buffer)[96], const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return Str(buffer, std::strlen(buffer));
}

}  // namespace zud
