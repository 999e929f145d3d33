// The process-wide last error: a domain and a code. Every failing operation
// stores its code through one of the three setters before it returns.
#pragma once
#include <cstdint>

namespace zud {

enum class ErrorDomain { Stream, Jpeg, Psd };

struct LastError {
  ErrorDomain domain = ErrorDomain::Psd;
  uint32_t code = 0;
};

const LastError& CurrentError();
void SetStreamError(uint32_t code);
void SetJpegError(uint32_t code);
void SetPsdError(uint32_t code);

// The message language: 0 Japanese (the default), 1 English.
int Language();
void SetLanguageValue(int language);

}  // namespace zud
