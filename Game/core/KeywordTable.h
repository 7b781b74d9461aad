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
