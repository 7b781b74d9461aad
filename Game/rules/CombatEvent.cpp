/*
 * Gives a combat event its hit factors, its texts and its saved form. The factors and texts come
 * from tables indexed by the kind, and the keywords from its distance to the first one, so the
 * order of the kinds in the enumeration binds them all. A kind outside the tables has no effect:
 * factors of 1 and empty texts.
 */
#include "rules/CombatEvent.h"

#include "core/Date.h"
#include "core/KeywordIds.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "core/Token.h"

namespace {

// Named by who fires: in an encirclement the attackers' shots take strength times 1.75 and the
// defenders' shots organisation times 0.9.
struct HitFactors {
  float strengthByAttacker, strengthByDefender, organisationByAttacker, organisationByDefender;
};
constexpr HitFactors kFactors[kCombatEventKinds] = {
    {1.25f, 1.0f, 1.0f, 1.5f},   // counterattack
    {1.0f, 1.25f, 1.5f, 1.0f},   // assault
    {1.75f, 1.0f, 1.0f, 0.9f},   // encirclement
    {1.2f, 0.8f, 1.2f, 0.8f},    // ambush
    {0.5f, 1.0f, 1.0f, 1.0f},    // delay
    {0.5f, 0.5f, 0.25f, 0.75f},  // tactical withdrawal
    {1.0f, 0.8f, 1.5f, 1.0f},    // breakthrough
};

const char* const kNames[kCombatEventKinds] = {"CE_COUNTERATTACK", "CE_ASSAULT", "CE_ENCIRCLEMENT", "CE_AMBUSH",
                                               "CE_DELAY", "CE_TACTICAL_WITHDRAWAL", "CE_BREAKTHROUGH"};
const char* const kDescriptions[kCombatEventKinds] = {
    "CED_COUNTERATTACK", "CED_ASSAULT", "CED_ENCIRCLEMENT", "CED_AMBUSH",
    "CED_DELAY", "CED_TACTICAL_WITHDRAWAL", "CED_BREAKTHROUGH"};

// kNoCombatEvent is 7 and fails here, so a default event scales nothing.
bool Known(uint32_t kind) { return kind < static_cast<uint32_t>(kCombatEventKinds); }

}  // namespace

float CombatEvent::GetSpeedFactor(float averageSpeed) {
  // The cast drops the fraction: 5.7 gives 2 and so 1.2, 3.9 gives 0 and so 1, and 9 gives 6, cut
  // to 4 and so 1.4.
  const auto t = static_cast<int32_t>(averageSpeed - 3.0f);
  return t > 0 ? 1.0f + 0.1f * static_cast<float>(t < 4 ? t : 4) : 1.0f;
}

float CombatEvent::GetStrengthHitFactor(bool firerIsDefender) const {
  if (!Known(kind)) return 1.0f;
  return firerIsDefender ? kFactors[kind].strengthByDefender : kFactors[kind].strengthByAttacker;
}

float CombatEvent::GetOrganisationHitFactor(bool firerIsDefender) const {
  if (!Known(kind)) return 1.0f;
  return firerIsDefender ? kFactors[kind].organisationByDefender : kFactors[kind].organisationByAttacker;
}

int32_t CombatEvent::Load(ScriptReader& reader) {
  // A block cut by the end of input is the reader's error (-1), never a loop.
  return reader.ReadBlock(CutBlock::Fail, [&] {
    if (reader.key.id == KW_date) {
      // A date that is no block is passed over, and end stays as it was.
      if (reader.value.id == TOK_OPEN_BRACE && Date::Load(end, reader) != 0) return -1;
    } else if (reader.key.id == KW_type) {
      kind = static_cast<uint32_t>(CombatEventKindFromKeyword(reader.value.id));
    } else {
      reader.ReportParseError("CombatEvent : Unexpected field");
    }
    return kReadOn;
  });
}

ScriptBlockNode* CombatEvent::Save() const {
  auto* block = new ScriptBlockNode;
  block->AddChild(new ScriptAssignmentNode(
      KW_type, new ScriptKeywordNode(CombatEventKindToKeyword(static_cast<int32_t>(kind)))));
  block->AddChild(new ScriptAssignmentNode(KW_date, Date::Save(end)));
  return block;
}

const char* GetCombatEventName(int32_t kind) {
  return kind >= 0 && kind < kCombatEventKinds ? GetText(kNames[kind]) : "";
}

const char* GetCombatEventDescription(int32_t kind) {
  return kind >= 0 && kind < kCombatEventKinds ? GetText(kDescriptions[kind]) : "";
}

uint32_t CombatEventKindToKeyword(int32_t kind) {
  // Kinds 0 to 5 count up from the first keyword: encirclement, 2, is 1056 + 2 = 1058.
  return kind >= 0 && kind <= 5 ? KW_counterattack + static_cast<uint32_t>(kind) : KW_breakthrough;
}

int32_t CombatEventKindFromKeyword(uint32_t keyword) {
  // Both ends are tested before subtracting, as a smaller keyword would wrap round; 1060 gives 4,
  // delay.
  return keyword >= KW_counterattack && keyword <= KW_breakthrough ? static_cast<int32_t>(keyword - KW_counterattack)
                                                                   : static_cast<int32_t>(kNoCombatEvent);
}
