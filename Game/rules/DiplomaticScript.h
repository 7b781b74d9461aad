#pragma once
// The small pieces the diplomatic records share when they read and write their blocks.
#include <cstdint>

class ScriptBlockNode;
class ScriptNode;
class ScriptReader;

namespace diplo {

// A tag as the tokenizer gives it: a plain name or a word it knows.
bool IsNameToken(uint32_t id);
void Add(ScriptBlockNode* block, uint32_t key, ScriptNode* value);
// A country written as its tag.
ScriptNode* CountryNode(uint32_t index);
// A key that is the country's tag.
ScriptNode* TagKey(uint32_t index);
ScriptNode* YesNo(bool on);

}  // namespace diplo
