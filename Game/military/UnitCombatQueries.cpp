// What the battle modifiers ask of a unit: headquarters nearby, bombers, mission skill.
#include "country/Country.h"
#include "military/Division.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "world/Province.h"

namespace {

constexpr int32_t kStrategicBomber = 14;
constexpr int32_t kNavalBomber = 16;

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
