// What the battle modifiers ask of a unit: headquarters nearby, bombers, mission skill, the
// trait its battles teach.
#include <string>

#include "country/Country.h"
#include "military/Division.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "rules/CombatEvent.h"
#include "world/PlayerMessage.h"
#include "world/Province.h"

namespace {

constexpr int32_t kStrategicBomber = 14;
constexpr int32_t kNavalBomber = 16;
constexpr int32_t kNoTrait = 31;
constexpr int32_t kExpertTraitBase = 24;  // the combat event's kind added: its expert
constexpr int32_t kLeaderTraitMessage = 151;
constexpr int32_t kUnitPanel = 5;

// The terrain's specialist trait; kNoTrait for a terrain that has none.
int32_t TerrainTrait(int32_t terrain) {
  switch (terrain) {
    case 1: return 21;
    case 2: return 22;
    case 3: return 18;
    case 5: return 23;
    case 6: return 19;
    case 7: return 20;
    default: return kNoTrait;
  }
}

bool HoldsCommandHQ(Province* province, const Country* owner) {
  UnitStack* units = province ? province->GetUnits() : nullptr;
  if (!units) return false;
  for (auto* n = units->GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->owner == owner && n->value->IsCommandHQ()) return true;
  return false;
}

// The mission kinds whose efficiency counts in a battle of the kind (1..8).
bool MissionFitsBattle(uint32_t kind, uint32_t mission) {
  switch (kind) {
    case kNavalCombat: return mission == 27 || mission == 23 || mission == 22;
    case kAirCombat: return mission == 8;
    case kGroundStrike: return mission == 9 || mission == 10;
    case kNavalStrike: return mission == 15 || mission == 16;
    case kStrategicStrike: return (mission >= 11 && mission <= 14) || mission == 20;
    case kPortStrike: return mission == 28;
    case kAirbaseStrike: return mission == 29;
    default: return false;
  }
}

}  // namespace

bool Unit::IsInHQRange() const {
  // Asked of every unit every hour, and most games have no headquarters division at all:
  // then no walk over the neighbours' stacks can find one.
  if (DivisionTypeField::LiveHeadquarters() == 0) return false;
  if (IsCommandHQ()) return true;
  Province* here = GetProvince();
  if (!here) return false;
  if (HoldsCommandHQ(here, owner)) return true;
  for (int32_t i = 0; i < here->neighbour_count; ++i)
    if (HoldsCommandHQ(::GetProvince(static_cast<uint32_t>(here->neighbours[i].id)), owner)) return true;
  return false;
}

bool Unit::HasBombers() const {
  for (auto* n = divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->type >= kStrategicBomber && n->value->type <= kNavalBomber) return true;
  return false;
}

float Unit::GetMissionTechFactor(const Combat& battle) const {
  if (battle.kind == kLandCombat) return 0.0f;
  float v = 1.0f;
  if (owner && MissionFitsBattle(battle.kind, mission.type)) v = owner->GetMissionEfficiency(mission.type);
  const float x = v - 0.5f;
  return x < 0.0f ? 0.0f : x * 0.2f;
}

bool Unit::GetLearnableTrait(int32_t& trait) const {
  const Leader* l = GetLeader();
  bool found = false;
  for (const ListNode<TypedId>* n = battles.GetHead(); n; n = n->next) {
    const Combat* battle = n->deleted ? nullptr : FindCombat(n->value);
    // Nothing is learnt in the air: the mark and the trait stay as the battles before left them.
    if (!battle || battle->kind == kAirCombat) continue;
    if (const Province* p = ::GetProvince(battle->province)) {
      if (const int32_t t = TerrainTrait(p->terrain); t != kNoTrait) {
        trait = t;
        found = true;
      }
    }
    if (battle->combatEvent && battle->combatEvent->kind < kNoCombatEvent) {
      trait = kExpertTraitBase + static_cast<int32_t>(battle->combatEvent->kind);
      found = true;
    }
    if (l->HasTrait(trait)) {
      trait = kNoTrait;
      found = false;
    }
    if (found && trait != kNoTrait && owner && owner->IsLocalPlayer()) {
      const std::string who = std::string(l->GetRankName()) + " " + l->GetName();
      NotifyPlayerMessage(PlayerMessage(kLeaderTraitMessage, owner->GetIndex(), "", who, GetTraitName(trait),
                                        *GetTypedId(), kUnitPanel));
    }
  }
  return found && trait != kNoTrait;
}
