#include "core/KeywordTable.h"

#include <array>
#include <cstring>

#include "core/Token.h"

namespace {

// Open addressing over a power-of-two table about three times the keyword count keeps
// probe chains at one or two slots, so a word costs one hash and one compare.
constexpr uint32_t kSlotCount = 4096;

inline unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Eight bytes at a time; setting bit 5 folds letter case (other bytes fold too, which
// only costs a rare extra compare).
inline uint32_t HashLower(const char* text, size_t length) {
  uint64_t h = length * 0x9E3779B97F4A7C15ull;
  while (length > 0) {
    uint64_t chunk = 0;
    size_t n = length < 8 ? length : 8;
    std::memcpy(&chunk, text, n);
    chunk |= 0x2020202020202020ull >> (8 * (8 - n));
    h = (h ^ chunk) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
    text += n;
    length -= n;
  }
  return static_cast<uint32_t>(h ^ (h >> 17));
}

inline bool EqualsIgnoringCase(const char* a, size_t length, const char* b) {
  for (size_t i = 0; i < length; ++i) {
    if (b[i] == '\0' || Lower(static_cast<unsigned char>(a[i])) != Lower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return b[length] == '\0';
}

struct KeywordIndex {
  std::array<const char*, kKeywordIdCount> names{};
  std::array<uint16_t, kSlotCount> slots{};  // record index + 1, 0 = free
  std::array<uint16_t, kKeywordCount> lengths{};

  KeywordIndex() {
    for (int r = 0; r < kKeywordCount; ++r) {
      const KeywordRecord& rec = KeywordTable[r];
      size_t len = std::strlen(rec.name);
      lengths[r] = static_cast<uint16_t>(len);
      names[rec.id] = rec.name;
      uint32_t s = HashLower(rec.name, len) & (kSlotCount - 1);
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

void BuildKeywordIndex() { (void)Index(); }

const char* KeywordName(uint32_t id) { return id < kKeywordIdCount ? Index().names[id] : nullptr; }

uint32_t FindKeyword(const char* text, size_t length) {
  const KeywordIndex& index = Index();
  uint32_t s = HashLower(text, length) & (kSlotCount - 1);
  while (uint16_t r = index.slots[s]) {
    const KeywordRecord& rec = KeywordTable[r - 1];
    if (index.lengths[r - 1] == length && EqualsIgnoringCase(text, length, rec.name)) return rec.id;
    s = (s + 1) & (kSlotCount - 1);
  }
  return 0;
}

uint32_t ClassifyName(const char* text) {
  if (!text) return TOK_NAME;
  uint32_t id = FindKeyword(text, std::strlen(text));
  return id ? id : TOK_NAME;
}
