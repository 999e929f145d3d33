#include "output/chunk_slabs.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "output/sf_stream.h"

namespace zud {

struct ChunkSlabs::Slab {
  int carved;  // chunks handed out so far
  int live;    // of those, the ones not given back
};

namespace {
// Eight chunks a slab: with 32 (a 64 KiB slab) the C library handed the
// freed slabs' pages back to the system at the end of every analysis, and the
// next one faulted them in again (a fifth of a 1.4 MB analysis); with eight it
// keeps them, as it kept single chunks, and is asked an eighth as often.
constexpr int kChunksPerSlab = 8;
// Each chunk is preceded by the address of its slab; the stride keeps chunks 16-byte aligned.
constexpr size_t kSlabHeader = 16;
constexpr size_t kChunkHeader = 16;
constexpr size_t kStride = kChunkHeader + (kChunkSize + 15) / 16 * 16;
static_assert(sizeof(int) * 2 <= kSlabHeader, "the slab's counts fit its header");

uint8_t* ChunkAt(void* slab, int index) {
  return static_cast<uint8_t*>(slab) + kSlabHeader + static_cast<size_t>(index) * kStride + kChunkHeader;
}
}  // namespace

ChunkSlabs::~ChunkSlabs() { std::free(carving_); }

uint8_t* ChunkSlabs::Take() {
  if (!carving_ || carving_->carved == kChunksPerSlab) {
    Slab* fresh = static_cast<Slab*>(std::malloc(kSlabHeader + kChunksPerSlab * kStride));
    if (!fresh) return nullptr;
    *fresh = Slab{0, 0};
    // A used-up slab whose chunks have all come back goes now; one with chunks
    // still out goes when the last of them comes back.
    if (carving_ && carving_->live == 0) std::free(carving_);
    carving_ = fresh;
  }
  uint8_t* chunk = ChunkAt(carving_, carving_->carved++);
  ++carving_->live;
  Slab* const owner = carving_;
  static_assert(sizeof owner <= kChunkHeader, "the slab's address fits before the chunk");
  std::memcpy(chunk - sizeof owner, &owner, sizeof owner);
  return chunk;
}

void ChunkSlabs::Give(uint8_t* chunk) {
  if (!chunk) return;
  Slab* owner;
  std::memcpy(&owner, chunk - sizeof owner, sizeof owner);
  if (--owner->live == 0 && owner != carving_) std::free(owner);
}

}  // namespace zud
