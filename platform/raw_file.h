// Low-level file input of the run-time library: open read-only in binary
// mode, read, 64-bit seek and tell, close.
#pragma once
#include <cstdint>

namespace platform {

constexpr int kNoFile = -1;

int OpenReadOnly(const char* path);                 // descriptor, or kNoFile
int ReadRaw(int fd, void* buffer, unsigned count);  // bytes read, 0 at the end, -1 on error
int64_t SeekRaw(int fd, int64_t offset, int whence);  // new position, or -1
void CloseRaw(int fd);

// How many times ReadRaw has been called in this process; lets a test see
// how many system reads an analysis costs.
uint64_t ReadRawCalls();

}  // namespace platform
