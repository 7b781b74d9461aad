#pragma once
// Blocks read again. A saved game writes the same large table for many countries, each its
// own copy. A block whose bytes are those of a block read before from the same file gives
// the same values, so the reader takes the values kept from that reading and passes over
// the bytes after one comparison; the reader and the file are left as reading the block token
// by token leaves them. Kept for one file at a time, a few texts at most.
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "core/Token.h"

template <class Values>
class ScriptBlockMemo {
 public:
  // The block whose opening brace was just read, up to and including its closing brace:
  // read(values) fills fresh values from the reader where no kept block has its bytes; then
  // use(values) either way.
  template <class Read, class Use>
  void Take(ScriptReader& reader, Read&& read, Use&& use) {
    ScriptFile* const file = reader.file;
    const auto plain = [&] {
      Values values{};
      read(values);
      use(std::as_const(values));
    };
    if (!file || file->peeked || file->skipping) return plain();
    if (file->Serial() != serial_) {
      kept_.clear();
      serial_ = file->Serial();
    }
    for (const Kept& k : kept_) {
      const size_t n = k.bytes.size();
      if (file->Gather(n) == n && std::memcmp(file->ReadPosition(), k.bytes.data(), n) == 0) {
        file->TakeReadBlock(n, k.lines);
        reader.key = k.key;
        reader.op = k.op;
        reader.value = k.value;
        use(k.values);
        return;
      }
    }
    // A file whose blocks mostly differ keeps no more than a few.
    if (kept_.size() >= kMaxKept) return plain();
    // As much as the buffer holds from here, so that the block's bytes can be kept after reading
    // it; a longer block is not kept.
    file->Gather(std::numeric_limits<size_t>::max());
    const unsigned char* const start = file->ReadPosition();
    const uint32_t refills = file->Refills();
    const uint32_t line = file->line;
    Kept k;
    read(k.values);
    const bool whole = file->Refills() == refills && !file->peeked && !file->skipping &&
                       file->current.id == TOK_CLOSE_BRACE && file->ReadPosition() > start;
    if (!whole) {
      use(std::as_const(k.values));
      return;
    }
    k.bytes.assign(start, file->ReadPosition());
    k.lines = file->line - line;
    k.key = reader.key;
    k.op = reader.op;
    k.value = reader.value;
    kept_.push_back(std::move(k));
    use(std::as_const(kept_.back().values));
  }

 private:
  static constexpr size_t kMaxKept = 8;

  struct Kept {
    std::vector<unsigned char> bytes;
    uint32_t lines = 0;
    Token key, op, value;
    Values values{};
  };
  std::vector<Kept> kept_;
  uint64_t serial_ = 0;
};
