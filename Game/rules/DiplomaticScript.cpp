/*
 * Builds the script nodes shared by the diplomatic records and tells which tokens can stand for a
 * tag.
 */
#include "rules/DiplomaticScript.h"

#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/Token.h"
#include "core/TypedId.h"
#include "country/CountryTag.h"

namespace diplo {

// Both bounds count: 11 and 1241 pass, while 10 and 1242 pass only if they equal TOK_NAME.
bool IsNameToken(uint32_t id) { return id == TOK_NAME || (id >= 11 && id <= 1241); }

void Add(ScriptBlockNode* block, uint32_t key, ScriptNode* value) {
  block->AddChild(new ScriptAssignmentNode(key, value));
}

ScriptNode* CountryNode(uint32_t index) { return new ScriptIdNode(TypedId(3, index)); }

ScriptNode* TagKey(uint32_t index) { return new ScriptKeywordNode(GetCountryTagRecord(index).tag); }

ScriptNode* YesNo(bool on) { return new ScriptKeywordNode(on ? KW_yes : KW_no); }

}  // namespace diplo
