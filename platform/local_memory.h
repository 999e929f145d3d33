// Movable memory blocks handed from the plug-in to its host.
// On Windows these are the kernel's own; elsewhere a small stand-in with the
// same names and behaviour: a handle names a block that can be locked to get
// its address, unlocked, queried for its size and freed.
#pragma once
#include <cstddef>

#ifdef _WIN32
#include <windows.h>
#else
typedef void* HLOCAL;
enum : unsigned { LMEM_FIXED = 0x0000, LMEM_MOVEABLE = 0x0002, LMEM_ZEROINIT = 0x0040 };
enum : unsigned { LHND = LMEM_MOVEABLE | LMEM_ZEROINIT };

HLOCAL LocalAlloc(unsigned flags, size_t bytes);
// A block of the new size with the old bytes (as far as they reach), or null
// with the old block left as it was. The handle may change.
HLOCAL LocalReAlloc(HLOCAL block, size_t bytes, unsigned flags);
void* LocalLock(HLOCAL block);
int LocalUnlock(HLOCAL block);
HLOCAL LocalFree(HLOCAL block);  // null on success, the handle on failure
size_t LocalSize(HLOCAL block);

namespace platform {
// The stand-in only: after `after` more allocations or reallocations succeed,
// the next `count` fail, as they would with the memory exhausted.
void FailNextLocalAllocs(int count, int after = 0);
// The stand-in only: `observer` (or none) is told of every change to the
// bytes of large blocks in use (with their headers); those live in mappings
// of their own, not on the C library's heap, so a count of the heap alone
// would miss them.
void ObserveMappedLocalBlocks(void (*observer)(std::ptrdiff_t change));
}  // namespace platform
#endif
