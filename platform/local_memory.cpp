#ifndef _WIN32
#include "platform/local_memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {
// A block is a header followed by its bytes; the handle is the header.
struct Block {
  uint32_t magic;
  uint32_t locks;
  size_t size;
  size_t mapped;  // the length of the block's own mapping, 0 for a block on the heap
  // Keeps the bytes 16-byte aligned, whether size_t has 8 bytes or 4.
  unsigned char reserved[32 - 2 * sizeof(uint32_t) - 2 * sizeof(size_t)];
};
static_assert(sizeof(Block) % 16 == 0, "the bytes after the header stay aligned");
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

void (*g_observer)(std::ptrdiff_t) = nullptr;
void Observe(std::ptrdiff_t change) {
  if (g_observer) g_observer(change);
}

#ifdef __linux__
// Large blocks (the hand-over of the analyzed data, which grows step by step)
// live in mappings of their own: growing one remaps it, which never copies.
// The mapping of the last large block freed is kept for the next one, so a
// process that analyses file after file writes into pages it already has
// instead of faulting in fresh ones for every file.
constexpr size_t kMapFrom = 256 * 1024;
constexpr size_t kMappingStep = 64 * 1024;
constexpr size_t kKeepAtMost = 256u * 1024 * 1024;
Block* g_kept = nullptr;

size_t MappingLength(size_t total) { return (total + kMappingStep - 1) / kMappingStep * kMappingStep; }

void Unmap(Block* b) { munmap(b, b->mapped); }

// A mapped block for `total` bytes with its header: the kept mapping when it
// is long enough, else a fresh one; `zeroed` tells whether its bytes are zero.
Block* MapBlock(size_t total, bool* zeroed) {
  if (g_kept && g_kept->mapped >= total) {
    Block* b = g_kept;
    g_kept = nullptr;
    *zeroed = false;
    return b;
  }
  const size_t length = MappingLength(total);
  void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  Block* b = static_cast<Block*>(p);
  b->mapped = length;
  *zeroed = true;
  return b;
}

// Grows a mapped block to hold `total` bytes; null when that cannot be done (the block stays).
Block* GrowMapping(Block* b, size_t total) {
  if (total <= b->mapped) return b;
  const size_t length = MappingLength(total);
  void* p = mremap(b, b->mapped, length, MREMAP_MAYMOVE);
  if (p == MAP_FAILED) return nullptr;
  Block* grown = static_cast<Block*>(p);
  grown->mapped = length;
  return grown;
}

void ReleaseMapping(Block* b) {
  if (b->mapped > kKeepAtMost) return Unmap(b);
  if (!g_kept) {
    g_kept = b;
  } else if (b->mapped > g_kept->mapped) {
    Unmap(g_kept);
    g_kept = b;
  } else {
    Unmap(b);
  }
}
#else
constexpr size_t kMapFrom = SIZE_MAX;
Block* MapBlock(size_t, bool*) { return nullptr; }
Block* GrowMapping(Block*, size_t) { return nullptr; }
void ReleaseMapping(Block*) {}
#endif
}  // namespace

void platform::FailNextLocalAllocs(int count, int after) {
  g_failingAllocs = count;
  g_allocsBeforeFailing = after;
}

void platform::ObserveMappedLocalBlocks(void (*observer)(std::ptrdiff_t change)) { g_observer = observer; }

HLOCAL LocalAlloc(unsigned flags, size_t bytes) {
  if (AllocationFails()) return nullptr;
  if (bytes > SIZE_MAX - sizeof(Block)) return nullptr;
  const size_t total = sizeof(Block) + bytes;
  Block* b = nullptr;
  bool zeroed = false;
  if (total >= kMapFrom) {
    b = MapBlock(total, &zeroed);
    if (!b) return nullptr;
    Observe(static_cast<std::ptrdiff_t>(total));
  } else {
    b = static_cast<Block*>(std::malloc(total));
    if (!b) return nullptr;
    b->mapped = 0;
  }
  b->magic = kMagic;
  b->locks = 0;
  b->size = bytes;
  if ((flags & LMEM_ZEROINIT) && !zeroed) std::memset(b + 1, 0, bytes);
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
  if (b->mapped) {
    Observe(-static_cast<std::ptrdiff_t>(sizeof(Block) + b->size));
    ReleaseMapping(b);
  } else {
    std::free(b);
  }
  return nullptr;
}

HLOCAL LocalReAlloc(HLOCAL h, size_t bytes, unsigned flags) {
  Block* b = FromHandle(h);
  if (!b || AllocationFails() || bytes > SIZE_MAX - sizeof(Block)) return nullptr;
  if (b->locks != 0 && !(flags & LMEM_MOVEABLE)) return nullptr;  // a locked block stays where it is
  const size_t old = b->size;
  const size_t total = sizeof(Block) + bytes;
  Block* moved = nullptr;
  if (b->mapped) {
    moved = GrowMapping(b, total);
    if (!moved) return nullptr;
    Observe(static_cast<std::ptrdiff_t>(bytes) - static_cast<std::ptrdiff_t>(old));
  } else if (total >= kMapFrom) {
    bool zeroed = false;
    moved = MapBlock(total, &zeroed);
    if (!moved) return nullptr;
    const size_t mapped = moved->mapped;
    Observe(static_cast<std::ptrdiff_t>(total));
    std::memcpy(moved, b, sizeof(Block) + (old < bytes ? old : bytes));
    moved->mapped = mapped;
    std::free(b);
  } else {
    moved = static_cast<Block*>(std::realloc(b, total));
    if (!moved) return nullptr;
  }
  moved->size = bytes;
  if ((flags & LMEM_ZEROINIT) && bytes > old) std::memset(reinterpret_cast<uint8_t*>(moved + 1) + old, 0, bytes - old);
  return moved;
}

size_t LocalSize(HLOCAL h) {
  Block* b = FromHandle(h);
  return b ? b->size : 0;
}
#endif
