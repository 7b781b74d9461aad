/*
 * Creates each thread's pool on first use and cuts new blocks from large linked chunks.
 */
#include "core/NodePool.h"

#include <new>

constinit thread_local NodePool* t_nodePool = nullptr;

NodePool& MakeThreadNodePool() {
  t_nodePool = new NodePool;
  return *t_nodePool;
}

NodePool::~NodePool() {
  while (chunks_) {
    Chunk* next = chunks_->next;
    ::operator delete(chunks_);
    chunks_ = next;
  }
}

// Class c holds blocks of (c + 1) * 8 bytes, so c = 2 takes 24. A chunk's first 8 bytes are kept
// for its link.
void* NodePool::Carve(size_t c) {
  const size_t bytes = (c + 1) * kGrain;
  if (static_cast<size_t>(bumpEnd_ - bump_) < bytes) {
    // The rest of the old chunk (less than one block) is dropped.
    auto* chunk = static_cast<Chunk*>(::operator new(kChunkBytes));
    chunk->next = chunks_;
    chunks_ = chunk;
    ++chunkCount_;
    bump_ = reinterpret_cast<char*>(chunk) + kGrain;
    bumpEnd_ = reinterpret_cast<char*>(chunk) + kChunkBytes;
  }
  void* block = bump_;
  bump_ += bytes;
  return block;
}
