/*
 * Wraps the C library's file descriptor calls so that callers see the same signatures and results
 * on Windows and elsewhere, and counts the reads.
 */
#include "platform/raw_file.h"

#include <fcntl.h>
#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace platform {

namespace {
uint64_t g_readRawCalls = 0;
}  // namespace

uint64_t ReadRawCalls() { return g_readRawCalls; }

int OpenReadOnly(const char* path) {
#ifdef _WIN32
  // Without binary mode the library would turn CR LF into LF and take a Ctrl-Z byte for the end.
  int fd = _open(path, _O_RDONLY | _O_BINARY);
#else
  int fd = open(path, O_RDONLY | O_CLOEXEC);
#endif
  return fd < 0 ? kNoFile : fd;
}

int ReadRaw(int fd, void* buffer, unsigned count) {
  ++g_readRawCalls;
#ifdef _WIN32
  return _read(fd, buffer, count);
#else
  ssize_t n;
  // A signal can interrupt the read before any byte arrives; the repeat still counts as one call
  // in g_readRawCalls.
  do {
    n = read(fd, buffer, count);
  } while (n < 0 && errno == EINTR);
  return static_cast<int>(n);
#endif
}

int64_t SeekRaw(int fd, int64_t offset, int whence) {
#ifdef _WIN32
  return _lseeki64(fd, offset, whence);
#else
  return static_cast<int64_t>(lseek(fd, static_cast<off_t>(offset), whence));
#endif
}

void CloseRaw(int fd) {
#ifdef _WIN32
  _close(fd);
#else
  close(fd);
#endif
}

}  // namespace platform
