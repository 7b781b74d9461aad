#include "core/KeywordTable.h"

#include <array>
#include <cstring>

#include "core/Token.h"

namespace {

// Open addressing over a power-of-two table about three times the keyword count keeps
// probe chains at one or two slots. Names are compared lower-cased, eight characters at
// a time, so a lookup is a hash and a few word compares.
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

// A word of 1..kKeywordTextBytes characters by its first sixteen (folded, zero beyond
// the word's end) and its length: for a word of up to 16 characters that says it all.
// Built without branches, as the tokenizer looks up most words it meets.
struct Key {
  uint64_t first;
  uint64_t second;
};

struct KeyMasks {
  uint64_t first;
  uint64_t second;
};
constexpr std::array<KeyMasks, 17> kKeyMasks = [] {
  std::array<KeyMasks, 17> m{};
  for (size_t n = 0; n <= 16; ++n) {
    m[n].first = n >= 8 ? ~0ull : (1ull << (8 * n)) - 1;
    m[n].second = n >= 16 ? ~0ull : n <= 8 ? 0 : (1ull << (8 * (n - 8))) - 1;
  }
  return m;
}();

inline Key MakeKey(const char* text, size_t length) {
  const KeyMasks& m = kKeyMasks[length < 16 ? length : 16];
  return {LowerAscii(Load64(text)) & m.first, LowerAscii(Load64(text + 8)) & m.second};
}

inline uint32_t Slot(const Key& k, size_t length) {
  uint64_t h = (k.first ^ ((k.second << 29) | (k.second >> 35)) ^ length) * 0x9E3779B97F4A7C15ull;
  return static_cast<uint32_t>(h >> (64 - kSlotBits));
}

struct Entry {
  Key key;
  uint32_t id;
  uint32_t length;
  uint64_t words[kWords];  // the whole name, folded and zero-padded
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
      char padded[kKeywordTextBytes + 8] = {};
      std::memcpy(padded, rec.name, len);
      Entry& e = entries[r];
      e.key = MakeKey(padded, len);
      e.id = rec.id;
      e.length = static_cast<uint32_t>(len);
      for (size_t i = 0; i < kWords; ++i) e.words[i] = LowerAscii(Load64(padded + 8 * i));
      uint32_t s = Slot(e.key, len);
      while (slots[s] != 0) s = (s + 1) & (kSlotCount - 1);
      slots[s] = static_cast<uint16_t>(r + 1);
      if (len <= kShortKeywordBytes) AddShort(rec, padded, len);
    }
  }

  static void AddShort(const KeywordRecord& rec, const char* padded, size_t len) {
    ShortKeywordSlot slot{};
    for (size_t i = 0; i < len; ++i) {
      const unsigned char c = static_cast<unsigned char>(padded[i]);
      const bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
      slot.name[i] = letter ? (c | 0x20) : c;
      slot.caseBits[i] = letter ? 0x20 : 0;
    }
    slot.id = rec.id;
    slot.length = static_cast<uint32_t>(len);
    uint32_t s = ShortKeywordHash(slot.name, len);
    while (ShortKeywordSlots[s].length != 0) s = (s + 1) & ((1u << kShortKeywordSlotBits) - 1);
    ShortKeywordSlots[s] = slot;
  }
};

const KeywordIndex& Index() {
  static const KeywordIndex index;
  return index;
}

// The characters after the first sixteen of a word longer than 16 (the entry's words
// are zero beyond its end, so the last one is compared masked).
inline bool RestEqual(const Entry& e, const char* text, size_t length) {
  for (size_t i = 16; i < length; i += 8) {
    const size_t left = length - i;
    const uint64_t mask = left >= 8 ? ~0ull : (1ull << (8 * left)) - 1;
    if ((LowerAscii(Load64(text + i)) & mask) != e.words[i / 8]) return false;
  }
  return true;
}

}  // namespace

ShortKeywordSlot ShortKeywordSlots[1u << kShortKeywordSlotBits];

uint32_t FindKeywordPadded(const char* text, size_t length) {
  if (length == 0 || length > kKeywordTextBytes) return 0;
  const KeywordIndex& index = Index();
  if (length <= kShortKeywordBytes) {
    KeywordBytes16 word;
    std::memcpy(&word, text, 16);
    const KeyMasks& m = kKeyMasks[length];
    uint64_t masks[2] = {m.first, m.second};
    KeywordBytes16 mask;
    std::memcpy(&mask, masks, 16);
    return FindShortKeyword(word & mask, length);
  }
  const Key k = MakeKey(text, length);
  uint32_t s = Slot(k, length);
  while (uint16_t r = index.slots[s]) {
    const Entry& e = index.entries[r - 1];
    if (((e.key.first ^ k.first) | (e.key.second ^ k.second) | (e.length ^ length)) == 0 &&
        (length <= 16 || RestEqual(e, text, length))) [[likely]]
      return e.id;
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
