#include "core/KeywordTable.h"

#include <array>
#include <cstring>

#include "core/Token.h"

namespace {

// Open addressing over a power-of-two table about three times the keyword count keeps
// probe chains at one or two slots. Each keyword is kept lower-cased in four zero-padded
// words, so a lookup is a hash and a few word compares.
constexpr uint32_t kSlotBits = 12;
constexpr uint32_t kSlotCount = 1u << kSlotBits;
constexpr size_t kWords = kKeywordTextBytes / 8;

inline uint64_t Load64(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Lower-cases the ASCII capitals among eight bytes; every other byte stays as it is.
inline uint64_t LowerAscii(uint64_t x) {
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  const uint64_t low7 = x & ~kHigh;
  const uint64_t atLeastA = low7 + 0x3F3F3F3F3F3F3F3Full;  // high bit set from 'A' up
  const uint64_t aboveZ = low7 + 0x2525252525252525ull;    // high bit set above 'Z'
  const uint64_t upper = atLeastA & ~aboveZ & ~x & kHigh;
  return x | (upper >> 2);
}

struct Folded {
  uint64_t w[kWords];
};

// The first `length` bytes (1..kKeywordTextBytes) of text, lower-cased and zero-padded.
// Reads kKeywordTextBytes bytes of text whatever the length.
inline Folded Fold(const char* text, size_t length) {
  Folded f;
  for (size_t i = 0; i < kWords; ++i) {
    size_t rest = length > 8 * i ? length - 8 * i : 0;
    uint64_t mask = rest >= 8 ? ~0ull : (1ull << (8 * rest)) - 1;
    f.w[i] = LowerAscii(Load64(text + 8 * i)) & mask;
  }
  return f;
}

inline uint32_t Slot(const Folded& f, size_t length) {
  uint64_t h = f.w[0] ^ ((f.w[1] << 21) | (f.w[1] >> 43)) ^ ((f.w[2] << 42) | (f.w[2] >> 22)) ^ f.w[3] ^ length;
  h *= 0x9E3779B97F4A7C15ull;
  return static_cast<uint32_t>(h >> (64 - kSlotBits));
}

struct Entry {
  Folded name;
  uint32_t id;
  uint32_t length;
};

struct KeywordIndex {
  std::array<const char*, kKeywordIdCount> names{};
  std::array<uint16_t, kSlotCount> slots{};  // entry index + 1, 0 = free
  std::array<Entry, kKeywordCount> entries{};

  KeywordIndex() {
    for (int r = 0; r < kKeywordCount; ++r) {
      const KeywordRecord& rec = KeywordTable[r];
      names[rec.id] = rec.name;
      size_t len = std::strlen(rec.name);
      if (len > kKeywordTextBytes) continue;  // none is; it could never be found
      char padded[kKeywordTextBytes] = {};
      std::memcpy(padded, rec.name, len);
      entries[r] = Entry{Fold(padded, len), rec.id, static_cast<uint32_t>(len)};
      uint32_t s = Slot(entries[r].name, len);
      while (slots[s] != 0) s = (s + 1) & (kSlotCount - 1);
      slots[s] = static_cast<uint16_t>(r + 1);
    }
  }
};

const KeywordIndex& Index() {
  static const KeywordIndex index;
  return index;
}

}  // namespace

uint32_t FindKeywordPadded(const char* text, size_t length) {
  if (length == 0 || length > kKeywordTextBytes) return 0;
  const KeywordIndex& index = Index();
  const Folded f = Fold(text, length);
  uint32_t s = Slot(f, length);
  while (uint16_t r = index.slots[s]) {
    const Entry& e = index.entries[r - 1];
    bool same = e.length == length;
    for (size_t i = 0; i < kWords; ++i) same &= e.name.w[i] == f.w[i];
    if (same) return e.id;
    s = (s + 1) & (kSlotCount - 1);
  }
  return 0;
}

void BuildKeywordIndex() { (void)Index(); }

const char* KeywordName(uint32_t id) { return id < kKeywordIdCount ? Index().names[id] : nullptr; }

uint32_t FindKeyword(const char* text, size_t length) {
  if (!text || length == 0 || length > kKeywordTextBytes) return 0;
  char padded[kKeywordTextBytes] = {};
  std::memcpy(padded, text, length);
  return FindKeywordPadded(padded, length);
}

uint32_t ClassifyName(const char* text) {
  if (!text) return TOK_NAME;
  uint32_t id = FindKeyword(text, std::strlen(text));
  return id ? id : TOK_NAME;
}
