#pragma once
// The script language's keywords with their ids, and the two indexes over them: id to
// name (for writers) and name to id (for the tokenizer), names compared without
// regard to case.
#include <cstddef>
#include <cstdint>

#include "core/KeywordIds.h"

struct KeywordRecord {
  uint32_t id;
  const char* name;
};

inline constexpr int kKeywordCount = 1222;
inline constexpr uint32_t kKeywordIdCount = 1243;  // ids 0..1242

// Constant data, in id order; the order carries no meaning.
extern const KeywordRecord KeywordTable[kKeywordCount];

// Builds both indexes. Start-up calls it once before the first script file is read;
// the lookups below build them on first use as well, so calling it again is harmless.
void BuildKeywordIndex();

// The name of the keyword with that id, or null for an id that is no keyword.
const char* KeywordName(uint32_t id);

// The id of the keyword spelled like text[0..length) without regard to case, or 0.
uint32_t FindKeyword(const char* text, size_t length);

// No keyword is longer than this.
inline constexpr size_t kKeywordTextBytes = 32;
// FindKeyword for a text that has kKeywordTextBytes readable bytes whatever its length
// (a token's text): the tokenizer's fast path.
uint32_t FindKeywordPadded(const char* text, size_t length);

// The keyword id of the text, or 1232 (a name) when it is no keyword. Never a number id.
uint32_t ClassifyName(const char* text);

// The tokenizer's lookup of words of up to kShortKeywordBytes characters: one slot per
// probe holds the whole name, so a lookup is a hash and one compare of sixteen bytes.
// BuildKeywordIndex fills the slots; ScriptFile builds it before it reads.
typedef unsigned char KeywordBytes16 __attribute__((vector_size(16)));
inline constexpr size_t kShortKeywordBytes = 16;
inline constexpr uint32_t kShortKeywordSlotBits = 12;

struct alignas(16) ShortKeywordSlot {
  KeywordBytes16 name;      // lower-cased, zero beyond its end
  KeywordBytes16 caseBits;  // 0x20 where the name has a letter: a capital there matches too
  uint32_t id;
  uint32_t length;  // 0 for a free slot
};
extern ShortKeywordSlot ShortKeywordSlots[1u << kShortKeywordSlotBits];

// By the first eight bytes and the length: names alike in both share a probe chain.
inline uint32_t ShortKeywordHash(KeywordBytes16 word, size_t length) {
  uint64_t lo;
  __builtin_memcpy(&lo, &word, 8);
  // Folding by 0x20 maps a word and any keyword it matches to the same bits.
  const uint64_t h = ((lo | 0x2020202020202020ull) ^ length) * 0x9E3779B97F4A7C15ull;
  return static_cast<uint32_t>(h >> (64 - kShortKeywordSlotBits));
}

// The keyword id of a word of 1..kShortKeywordBytes characters given zero-filled beyond
// its length, or 0.
inline uint32_t FindShortKeyword(KeywordBytes16 word, size_t length) {
  for (uint32_t s = ShortKeywordHash(word, length);; s = (s + 1) & ((1u << kShortKeywordSlotBits) - 1)) {
    const ShortKeywordSlot& slot = ShortKeywordSlots[s];
    const KeywordBytes16 diff = (word | slot.caseBits) ^ slot.name;
    uint64_t lo, hi;
    __builtin_memcpy(&lo, &diff, 8);
    __builtin_memcpy(&hi, reinterpret_cast<const char*>(&diff) + 8, 8);
    if ((lo | hi) == 0 && slot.length == length) [[likely]]
      return slot.id;
    if (slot.length == 0) return 0;
  }
}
