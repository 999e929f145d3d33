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

Block* FromHandle(HLOCAL h) {
  Block* b = static_cast<Block*>(h);
  return (b && b->magic == kMagic) ? b : nullptr;
}
}  // namespace

void platform::FailNextLocalAllocs(int count) { g_failingAllocs = count; }

HLOCAL LocalAlloc(unsigned flags, size_t bytes) {
  if (g_failingAllocs > 0) {
    --g_failingAllocs;
    return nullptr;
  }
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

size_t LocalSize(HLOCAL h) {
  Block* b = FromHandle(h);
  return b ? b->size : 0;
}
#endif
