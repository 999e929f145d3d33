/*
 * Stores bytes in a doubly linked list of fixed-size chunks, filled at the tail and later read
 * from the head. While the direction is non-zero, writes advance position_ within the current
 * chunk and written_ overall, and a mark can cut the list back. SetDirection(0) then rewinds to
 * the head, after which reads advance read_ until it meets written_. Chunk memory comes from
 * slabs_, while list nodes come from a pool and return through a free stack, so repeated rollbacks
 * reuse nodes.
 */
#include "output/sf_stream.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "errors/last_error.h"

namespace zud {
namespace {

// A successful read or write leaves the previous code standing; the constructor and SetDirection
// set it back to 0.
enum StreamCode {
  kNoError = 0,
  kAllocation = 1,
  kDirection = 2,
  kNotInitialised = 3,
  kNoData = 4,
  kBadBuffer = 5,
  kBadArgument = 6,
  kUnknown = 10,
};

// Links the new block after prev only once both allocations have succeeded, so a failure leaves
// the caller's chain untouched.
template <typename T>
SlotBlock<T>* NewSlotBlock(int slots, SlotBlock<T>* prev) {
  auto* block = static_cast<SlotBlock<T>*>(std::malloc(sizeof(SlotBlock<T>)));
  if (!block) return nullptr;
  block->slots = static_cast<T*>(std::calloc(static_cast<size_t>(slots), sizeof(T)));
  if (!block->slots) {
    std::free(block);
    return nullptr;
  }
  block->next = nullptr;
  block->prev = prev;
  if (prev) prev->next = block;
  return block;
}

template <typename T>
void FreeSlotBlocks(SlotBlock<T>* block) {
  while (block) {
    SlotBlock<T>* next = block->next;
    std::free(block->slots);
    std::free(block);
    block = next;
  }
}

}  // namespace

// If the chunk or node cannot be had, currentChunk_ stays null and the code is still 0; the first
// write then reports kAllocation.
SFStream::SFStream() {
  uint8_t* chunk = slabs_.Take();
  if (chunk) {
    ChunkNode* node = TakeNode();
    if (node) {
      node->chunk = chunk;
      Append(node);
      currentChunk_ = chunk;
    } else {
      slabs_.Give(chunk);
    }
  }
  SetStreamError(kNoError);
}

SFStream::~SFStream() { Clear(); }

// Freed nodes go first. Otherwise the pool adds a block when its slots run out: the eleventh node
// finds handedOut and capacity both 10. Blocks never move, so node pointers stay valid until
// Clear.
ChunkNode* SFStream::TakeNode() {
  if (free_.count > 0) {
    if (free_.top == 0) {  // the current block is used up: step back one block
      free_.current = free_.current->prev;
      free_.top = free_.perBlock;
    }
    --free_.count;
    return free_.current->slots[--free_.top];
  }
  if (pool_.handedOut == pool_.capacity) {
    SlotBlock<ChunkNode>* block = NewSlotBlock<ChunkNode>(pool_.perBlock, pool_.last);
    if (!block) return nullptr;
    if (!pool_.first) pool_.first = block;
    pool_.last = block;
    pool_.current = block;
    pool_.nextSlot = 0;
    pool_.capacity += pool_.perBlock;
  }
  ++pool_.handedOut;
  ChunkNode* node = &pool_.current->slots[pool_.nextSlot++];
  *node = ChunkNode{nullptr, nullptr, nullptr};
  return node;
}

// Grows the stack before storing, so a full current block has a successor to step into. On failure
// the node is merely not reusable; its memory still belongs to the pool.
bool SFStream::PushFree(ChunkNode* node) {
  if (free_.count == free_.capacity) {
    SlotBlock<ChunkNode*>* block = NewSlotBlock<ChunkNode*>(free_.perBlock, free_.last);
    if (!block) return false;
    if (!free_.first) free_.first = block;
    free_.last = block;
    free_.capacity += free_.perBlock;
  }
  if (!free_.current) {
    free_.current = free_.first;
    free_.top = 0;
  } else if (free_.top == free_.perBlock) {
    free_.current = free_.current->next;
    free_.top = 0;
  }
  free_.current->slots[free_.top++] = node;
  ++free_.count;
  return true;
}

void SFStream::Append(ChunkNode* node) {
  node->next = nullptr;
  node->prev = tail_;
  if (tail_) tail_->next = node; else head_ = node;
  tail_ = node;
  ++nodeCount_;
}

// Needs a non-empty list. The chunk goes back to the slabs here, but the node is left for the
// caller to push on the free stack.
ChunkNode* SFStream::UnlinkTail() {
  ChunkNode* node = tail_;
  tail_ = node->prev;
  if (tail_) tail_->next = nullptr; else head_ = nullptr;
  --nodeCount_;
  slabs_.Give(node->chunk);
  node->chunk = nullptr;
  node->prev = nullptr;
  return node;
}

// Called only with a full chunk, since reading assumes that every chunk before the last holds
// kChunkSize bytes.
bool SFStream::AddChunk() {
  if (position_ != kChunkSize) {
    SetStreamError(kBadBuffer);
    return false;
  }
  uint8_t* chunk = slabs_.Take();
  ChunkNode* node = chunk ? TakeNode() : nullptr;
  if (!node) {
    slabs_.Give(chunk);
    // A null chunk makes later writes fail too, until Rollback or SetDirection sets a chunk again.
    currentChunk_ = nullptr;
    SetStreamError(kAllocation);
    return false;
  }
  node->chunk = chunk;
  Append(node);
  currentChunk_ = chunk;
  position_ = 0;
  return true;
}

int SFStream::WriteSlow(int count, const void* bytes) {
  if (direction_ == 0) {
    SetStreamError(kDirection);
    return -1;
  }
  if (!currentChunk_) {
    SetStreamError(kAllocation);
    return -1;
  }
  if (count < 1) return count;
  // The length is a 32-bit count: a write that would carry it past that fails.
  if (static_cast<uint64_t>(written_) + static_cast<uint64_t>(count) > UINT32_MAX) {
    SetStreamError(kAllocation);
    return -1;
  }
  const uint8_t* src = static_cast<const uint8_t*>(bytes);
  uint32_t left = static_cast<uint32_t>(count);
  while (left > 0) {
    // A chunk is added only when more bytes are waiting. With 100 bytes of room, a write of 250
    // copies 100, adds a chunk and copies 150. If adding fails, the bytes already copied stay
    // counted in written_.
    if (position_ == kChunkSize && !AddChunk()) return -1;
    uint32_t n = kChunkSize - position_;
    if (n > left) n = left;
    std::memcpy(currentChunk_ + position_, src, n);
    position_ += n;
    written_ += n;
    src += n;
    left -= n;
  }
  return count;
}

int SFStream::Read(int count, void* buffer) { return ReadOut(count, buffer, false); }
int SFStream::Drain(int count, void* buffer) { return ReadOut(count, buffer, true); }

int SFStream::ReadOut(int count, void* buffer, bool release) {
  if (direction_ != 0) {
    SetStreamError(kDirection);
    return -1;
  }
  if (!currentNode_) {
    SetStreamError(kNotInitialised);
    return -1;
  }
  if (!currentChunk_) {
    SetStreamError(kNoData);
    return -1;
  }
  if (count < 1) return count;
  uint8_t* dst = static_cast<uint8_t*>(buffer);
  uint32_t copied = 0;
  const uint32_t wanted = static_cast<uint32_t>(count);
  while (copied < wanted) {
    // This test comes before the chunk step: a stream of exactly 2000 bytes has no second node,
    // and its end must not be taken for a broken list.
    if (read_ >= written_) break;
    if (position_ >= kChunkSize) {
      if (!currentNode_->next) {
        SetStreamError(kBadBuffer);
        return -1;
      }
      if (release) {
        slabs_.Give(currentNode_->chunk);
        currentNode_->chunk = nullptr;
      }
      currentNode_ = currentNode_->next;
      currentChunk_ = currentNode_->chunk;
      position_ = 0;
    }
    uint32_t n = kChunkSize - position_;
    if (n > wanted - copied) n = wanted - copied;
    if (n > written_ - read_) n = written_ - read_;
    std::memcpy(dst + copied, currentChunk_ + position_, n);
    position_ += n;
    read_ += n;
    copied += n;
  }
  // After the last byte Drain leaves no current chunk, so a further call returns -1 with kNoData,
  // where Read would return 0.
  if (release && read_ >= written_) {
    slabs_.Give(currentNode_->chunk);
    currentNode_->chunk = nullptr;
    currentChunk_ = nullptr;
  }
  // Of 4500 bytes, two reads of 3000 return 3000 and then 1500.
  return copied < wanted ? static_cast<int>(copied) : count;
}

int SFStream::GetMark(StreamMark* mark) {
  if (!mark) {
    SetStreamError(kBadArgument);
    return 0;
  }
  if (direction_ == 0) {
    SetStreamError(kDirection);
    return 0;
  }
  *mark = StreamMark{currentChunk_, position_, written_};
  return 1;
}

// Drops nodes from the tail until the marked chunk is last, then restores the saved counters. If
// no node holds that chunk, the whole list is dropped and 0 is returned.
int SFStream::Rollback(const StreamMark* mark) {
  if (!mark) {
    SetStreamError(kBadArgument);
    return 0;
  }
  if (direction_ == 0) {
    SetStreamError(kDirection);
    return 0;
  }
  if (!tail_) return 0;
  while (tail_) {
    if (tail_->chunk == mark->chunk) {
      currentNode_ = tail_;
      currentChunk_ = tail_->chunk;
      position_ = mark->position;
      written_ = mark->written;
      return 1;
    }
    PushFree(UnlinkTail());  // a node the stack cannot hold is simply dropped
  }
  currentChunk_ = nullptr;
  return 0;
}

// Zero rewinds for reading; any other value restarts writing, keeping just the first chunk and
// discarding the contents.
int SFStream::SetDirection(int direction) {
  SetStreamError(kNoError);
  direction_ = direction;
  if (direction == 0) {
    currentNode_ = head_;
    if (!head_) {
      SetStreamError(kUnknown);
      return 0;
    }
    currentChunk_ = head_->chunk;
    position_ = 0;
    read_ = 0;
    return 1;
  }
  if (!head_) {
    SetStreamError(kUnknown);
    return 0;
  }
  while (tail_ != head_) PushFree(UnlinkTail());
  currentChunk_ = head_->chunk;
  position_ = 0;
  written_ = 0;
  return 1;
}

void SFStream::Clear() {
  // The chunks must be returned before the pool is freed, because the nodes being walked live in
  // its blocks.
  for (ChunkNode* n = head_; n; n = n->next) slabs_.Give(n->chunk);
  FreeSlotBlocks(free_.first);
  FreeSlotBlocks(pool_.first);
  free_ = FreeNodeStack();
  pool_ = NodePool();
  head_ = tail_ = currentNode_ = nullptr;
  nodeCount_ = 0;
  currentChunk_ = nullptr;
  position_ = 0;
}

}  // namespace zud
