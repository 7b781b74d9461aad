#pragma once
// Copies of many short strings packed in a few large blocks, freed together: one allocation
// per block instead of one per string.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class StringBlocks {
 public:
  explicit StringBlocks(size_t blockBytes) : blockBytes(blockBytes) {}

  // A copy of the `length` bytes at `text`, a zero after them.
  char* Copy(const char* text, size_t length) {
    const size_t need = length + 1;
    if (blocks.empty() || blocks.back().size - used < need) {
      const size_t size = std::max(need, blockBytes);
      blocks.push_back({std::make_unique_for_overwrite<char[]>(size), size});
      used = 0;
    }
    char* copy = blocks.back().bytes.get() + used;
    used += need;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
  }

  // The string lies in one of the blocks.
  bool Owns(const char* text) const {
    const auto at = reinterpret_cast<uintptr_t>(text);
    for (const Block& block : blocks) {
      const auto begin = reinterpret_cast<uintptr_t>(block.bytes.get());
      if (at >= begin && at < begin + block.size) return true;
    }
    return false;
  }

  void Clear() {
    blocks.clear();
    used = 0;
  }

 private:
  struct Block {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
  };
  std::vector<Block> blocks;
  size_t used = 0;
  size_t blockBytes;
};
