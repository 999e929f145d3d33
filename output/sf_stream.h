// A byte stream in memory that grows by chained 2000-byte chunks, so that
// appending never moves what was written. It is written first (and may be cut
// back to a mark), then turned around and read once from the start.
#pragma once
#include <cstdint>
#include <cstring>

#include "output/chunk_slabs.h"

namespace zud {

constexpr int kChunkSize = 2000;

struct ChunkNode {
  uint8_t* chunk;
  ChunkNode* next;
  ChunkNode* prev;
};

// Blocks of ten slots, shared in shape by the node pool and the free stack.
template <typename T>
struct SlotBlock {
  T* slots;
  SlotBlock* next;
  SlotBlock* prev;
};

// Hands out list nodes ten at a time.
struct NodePool {
  SlotBlock<ChunkNode>* first = nullptr;
  SlotBlock<ChunkNode>* last = nullptr;
  SlotBlock<ChunkNode>* current = nullptr;
  int nextSlot = 0;
  int perBlock = 10;
  int capacity = 0;
  int handedOut = 0;
};

// Nodes given back by the stream, reused most recent first.
struct FreeNodeStack {
  SlotBlock<ChunkNode*>* first = nullptr;
  SlotBlock<ChunkNode*>* last = nullptr;
  SlotBlock<ChunkNode*>* current = nullptr;
  int top = 0;  // entries used in the current block
  int perBlock = 10;
  int capacity = 0;
  int count = 0;
};

// A saved write position: chunk, position within it, bytes written.
struct StreamMark {
  uint8_t* chunk = nullptr;
  uint32_t position = 0;
  uint32_t written = 0;
};

class SFStream {
 public:
  SFStream();  // ready for writing; sets stream code 0
  ~SFStream();
  SFStream(const SFStream&) = delete;
  SFStream& operator=(const SFStream&) = delete;

  // A write that fits in the current chunk is copied here; any other goes
  // through WriteSlow, which adds chunks and sets the stream codes.
  int Write(int count, const void* bytes) {
    if (direction_ != 0 && currentChunk_ && count > 0 && static_cast<uint32_t>(count) <= kChunkSize - position_ &&
        static_cast<uint64_t>(written_) + static_cast<uint32_t>(count) <= UINT32_MAX) {
      std::memcpy(currentChunk_ + position_, bytes, static_cast<size_t>(count));
      position_ += static_cast<uint32_t>(count);
      written_ += static_cast<uint32_t>(count);
      return count;
    }
    return WriteSlow(count, bytes);
  }
  int Write16(uint32_t value) {
    const uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    return Write(2, b);
  }
  int Write32(uint32_t value) {
    const uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                          static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return Write(4, b);
  }
  // Room for `count` bytes in the current chunk, or null when they do not
  // fit there (or the stream cannot take them): a record composed in place
  // is then written through Write instead. Commit adds what was composed.
  uint8_t* Reserve(uint32_t count) {
    if (direction_ != 0 && currentChunk_ && count <= kChunkSize - position_ &&
        static_cast<uint64_t>(written_) + count <= UINT32_MAX)
      return currentChunk_ + position_;
    return nullptr;
  }
  void Commit(uint32_t count) {
    position_ += count;
    written_ += count;
  }
  int Read(int count, void* buffer);
  // Reads as Read does and gives each chunk back once the reading has passed
  // it, the last one when the reading reaches the end: for the one reading
  // that hands the stream's bytes over, so they are not held twice. The
  // stream has nothing to read afterwards.
  int Drain(int count, void* buffer);
  int GetMark(StreamMark* mark);
  int Rollback(const StreamMark* mark);
  int SetDirection(int direction);

  uint32_t BytesWritten() const { return written_; }
  int NodeCount() const { return nodeCount_; }
  int PoolNodesHandedOut() const { return pool_.handedOut; }
  int FreeNodes() const { return free_.count; }
  const ChunkNode* TailNode() const { return tail_; }

 private:
  int WriteSlow(int count, const void* bytes);
  int ReadOut(int count, void* buffer, bool release);
  bool AddChunk();
  ChunkNode* TakeNode();
  bool PushFree(ChunkNode* node);
  void Append(ChunkNode* node);
  ChunkNode* UnlinkTail();
  void Clear();

  ChunkSlabs slabs_;
  ChunkNode* head_ = nullptr;
  ChunkNode* tail_ = nullptr;
  int nodeCount_ = 0;
  NodePool pool_;
  FreeNodeStack free_;
  ChunkNode* currentNode_ = nullptr;
  uint8_t* currentChunk_ = nullptr;
  uint32_t position_ = 0;
  uint32_t written_ = 0;
  uint32_t read_ = 0;
  int direction_ = 1;
};

}  // namespace zud
