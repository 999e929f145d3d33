// Where a stream's chunks come from: slabs of several chunks taken from the
// heap at once, so that a large analysis asks the heap for a slab where it
// would have asked for every chunk. A slab goes back to the heap once every
// chunk carved from it has been given back and no more are to be carved
// from it; a stream read out front to back gives its slabs back in order.
#pragma once
#include <cstdint>

namespace zud {

class ChunkSlabs {
 public:
  ChunkSlabs() = default;
  ~ChunkSlabs();
  ChunkSlabs(const ChunkSlabs&) = delete;
  ChunkSlabs& operator=(const ChunkSlabs&) = delete;

  // A chunk of kChunkSize bytes, or null when the heap refuses a new slab.
  uint8_t* Take();
  // Gives back a chunk that Take handed out.
  void Give(uint8_t* chunk);

 private:
  struct Slab;
  Slab* carving_ = nullptr;  // the slab chunks are carved from
};

}  // namespace zud
