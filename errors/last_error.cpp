/*
 * Keeps one error and one language for the whole process; each setter replaces domain and code
 * together, so an earlier failure is overwritten, not queued.
 */
#include "errors/last_error.h"

namespace zud {
namespace {
LastError g_lastError;
int g_language = 0;
}  // namespace

const LastError& CurrentError() { return g_lastError; }
void SetStreamError(uint32_t code) { g_lastError = {ErrorDomain::Stream, code}; }
void SetJpegError(uint32_t code) { g_lastError = {ErrorDomain::Jpeg, code}; }
void SetPsdError(uint32_t code) { g_lastError = {ErrorDomain::Psd, code}; }

int Language() { return g_language; }
void SetLanguageValue(int language) { g_language = language; }

}  // namespace zud
