#ifndef _WIN32
#include "platform/local_memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
// A block is a header followed by its bytes; the handle is the header.
struct Block {
  uint32_t magic;
  uint32_t locks;
  size_t size;
};
constexpr uint32_t kMagic = 0x4B584D42;  // "BMXK"
int g_failingAllocs = 0;
int g_allocsBeforeFailing = 0;

// True when the allocation at hand is to fail.
bool AllocationFails() {
  if (g_failingAllocs <= 0) return false;
  if (g_allocsBeforeFailing > 0) {
    --g_allocsBeforeFailing;
    return false;
  }
  --g_failingAllocs;
  return true;
}

Block* FromHandle(HLOCAL h) {
  Block* b = static_cast<Block*>(h);
  return (b && b->magic == kMagic) ? b : nullptr;
}
}  // namespace

void platform::FailNextLocalAllocs(int count, int after) {
  g_failingAllocs = count;
  g_allocsBeforeFailing = after;
}

HLOCAL LocalAlloc(unsigned flags, size_t bytes) {
  if (AllocationFails()) return nullptr;
  if (bytes > SIZE_MAX - sizeof(Block)) return nullptr;
  Block* b = static_cast<Block*>(std::malloc(sizeof(Block) + bytes));
  if (!b) return nullptr;
  b->magic = kMagic;
  b->locks = 0;
  b->size = bytes;
  if (flags & LMEM_ZEROINIT) std::memset(b + 1, 0, bytes);
  return b;
}

void* LocalLock(HLOCAL h) {
  Block* b = FromHandle(h);
  if (!b) return nullptr;
  ++b->locks;
  return b + 1;
}

int LocalUnlock(HLOCAL h) {
  Block* b = FromHandle(h);
  if (!b || b->locks == 0) return 0;
  --b->locks;
  return b->locks != 0;
}

HLOCAL LocalFree(HLOCAL h) {
  if (!h) return nullptr;
  Block* b = FromHandle(h);
  if (!b) return h;
  b->magic = 0;
  std::free(b);
  return nullptr;
}

HLOCAL LocalReAlloc(HLOCAL h, size_t bytes, unsigned flags) {
  Block* b = FromHandle(h);
  if (!b || AllocationFails() || bytes > SIZE_MAX - sizeof(Block)) return nullptr;
  if (b->locks != 0 && !(flags & LMEM_MOVEABLE)) return nullptr;  // a locked block stays where it is
  const size_t old = b->size;
  Block* moved = static_cast<Block*>(std::realloc(b, sizeof(Block) + bytes));
  if (!moved) return nullptr;
  moved->size = bytes;
  if ((flags & LMEM_ZEROINIT) && bytes > old) std::memset(reinterpret_cast<uint8_t*>(moved + 1) + old, 0, bytes - old);
  return moved;
}

size_t LocalSize(HLOCAL h) {
  Block* b = FromHandle(h);
  return b ? b->size : 0;
}
#endif
