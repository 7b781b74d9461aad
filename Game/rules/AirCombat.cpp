// An air battle's side: the modifiers of each wing, computed at the start of every phase.
#include <algorithm>

#include "country/Country.h"
#include "data/Difficulty.h"
#include "data/Globals.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "rules/CombatTerms.h"
#include "world/Province.h"
#include "world/Weather.h"

using namespace combat_terms;

namespace {

enum : int32_t {
  kAirSuperiority = 48,
  kNavalAviation = 49,
  kArmyAviation = 50,
  kCarpetBombing = 51,
};

// At most one term comes back, as a fraction, and 0 means that the caller records nothing. The
// side matters: an interceptor gains from kArmyAviation when defending but from kAirSuperiority
// when attacking, and kCarpetBombing gives a strategic bomber 0.05 in defence and 0.1 in attack.
float MinisterTerm(const Division& d, bool attacking) {
  const int32_t chief = ChiefPersonality(d.owner, kChiefOfAir);
  const int32_t t = d.type;
  if (!attacking) {
    if (t == kMultiRoleType && chief == kAirSuperiority) return 0.05f;
    if ((t == kInterceptorType || t == kCasType) && chief == kArmyAviation) return 0.05f;
    if (t == kStrategicBomberType && chief == kCarpetBombing) return 0.05f;
    if (t == kNavalBomberType && chief == kNavalAviation) return 0.05f;
    return 0.0f;
  }
  if ((t == kMultiRoleType || t == kInterceptorType) && chief == kAirSuperiority) return 0.05f;
  if (t == kStrategicBomberType && chief == kCarpetBombing) return 0.1f;
  if (t == kNavalBomberType && chief == kNavalAviation) return 0.05f;
  if (t == kCasType && chief == kArmyAviation) return 0.05f;
  return 0.0f;
}

}  // namespace

// Rebuilds the modifier list of each of the unit's divisions and gathers two factors, m for night
// alone and f for everything else, which FinishMultipliers receives separately. The order of the
// steps is part of the result, because the leader's skill and the interceptor's bonus are added to
// f while the other terms multiply it.
void AirCombatSide::ComputeUnitModifiers(Unit* unit, CombatSide& enemy) {
  Combat& battle = *combat;
  const Province* p = battle.GetProvince();
  if (!unit || !p) return;
  const bool attacking = isAttacker != 0;
  const Leader* leader = unit->GetLeader();
  const bool within = WithinLimit(*unit);
  auto trait = [&](int32_t t) { return leader->HasTrait(t); };
  bool bombers = false;
  // Stops at the first enemy unit with bombers; the answer only matters to interceptors below.
  for (auto* n = enemy.GetUnits().GetHead(); n && !bombers; n = n->next)
    bombers = !n->deleted && n->value && n->value->HasBombers();
  const bool nearBase = unit->base == p->GetId() || p->IsAdjacentTo(static_cast<int32_t>(unit->base));
  const Country* holder = p->controller;
  const float radar = p->GetImprovement(kRadarStation) ? p->GetImprovement(kRadarStation)->currentLevel : 0.0f;
  // The weight is that of the whole side, so every division of every unit meets the same stacking
  // penalty.
  const uint32_t stack = units.GetTotalTransportWeight();

  for (auto* n = unit->divisions.GetHead(); n; n = n->next) {
    Division* division = n->deleted ? nullptr : n->value;
    if (!division) continue;
    Division& dv = *division;
    // Without this the entries of the phase before would stay in the list beside the new ones.
    dv.battleModifiers.RemoveAll();
    Recorder r{dv, battle};
    float m = 1.0f;
    float f = WeatherFactor(r, dv, p->weather, attacking);
    // Flying bombs and rockets take only the command limit and the terms after it.
    if (!dv.IsRocket()) {
      // The night entry goes into m, but the night flyer's fifth goes into f.
      if (!p->IsDaylightNow()) {
        const float x = Entry(dv, kNightAttack);
        m = 1.0f + x;
        r.Add(BM_NIGHT_MODIFIER, x, true);
        if (trait(kNightFlyer) && within) {
          f *= 1.2f;
          r.Add(BM_NIGHT_FLYER, 0.2f, false);
        }
      }
      if (nearBase) {
        f *= 1.0f + GetMiscCombat(6);
        r.Add(BM_BASE_PROXIMITY, GetMiscCombat(6), true);
      }
      if (within) {
        // Skill 3 adds 0.06: from 1.0 f becomes 1.06, and a doctrine then makes it 1.166. The
        // other way round it would be 1.16.
        const float x = static_cast<float>(leader->skill) * 0.02f;
        f += x;
        r.Add(BM_LEADER_BONUS, x, true);
      }
      // The controller's radar acts only on wings whose owner is at war with him.
      if (dv.IsAirWing() && holder && dv.owner && dv.owner->IsAtWarWith(holder->GetIndex()) && radar > 0.0f) {
        const float x = GetMiscCombat(22) * radar * holder->radar_eff;
        f *= 1.0f + x;
        r.Add(BM_RADAR_STATION, x, true);
      }
      if (const float mm = MinisterTerm(dv, attacking); mm != 0.0f) {
        f *= 1.0f + mm;
        r.Add(BM_MINISTER_MODS, mm, false);
      }
      if (trait(attacking ? kOffensiveDoctrine : kDefensiveDoctrine) && within) {
        f *= 1.1f;
        r.Add(attacking ? BM_OFFENSIVE_DOCTRINE : BM_DEFENSIVE_DOCTRINE, 0.1f, false);
      }
      if (bombers && dv.type == kInterceptorType) {
        f += GetMiscCombat(23);
        r.Add(BM_INTERCEPT, GetMiscCombat(23), false);
      }
      if (trait(kSuperiorTactician) && within) {
        f *= 1.1f;
        r.Add(BM_SUPERIOR_TACTITIAN, 0.1f, false);
      }
      if (dv.experience > 0.0f) {
        const float x = GetMiscCombat(42) * dv.experience * 0.01f;
        f *= 1.0f + x;
        r.Add(BM_EXPERIENCE, x, true);
      }
      if (const float x = dv.owner ? GetMiscCombat(20) * dv.owner->dissent : 0.0f; x != 0.0f) {
        f *= 1.0f + x;
        r.Add(BM_DISSENT, x, true);
      }
    }
    // The count belongs to the side and runs on from unit to unit, so the order of the calls
    // decides who pays. With a limit of 12 the twelfth division pays nothing and the thirteenth
    // does.
    if (++divisionCount > divisionLimit) {
      f *= 1.0f + GetMiscCombat(14);
      r.Add(BM_DIVISION_PENALTY, GetMiscCombat(14), true);
    }
    if (const float x = unit->GetMissionTechFactor(battle); x != 0.0f) {
      f *= 1.0f + x;
      r.Add(BM_MISSION_EFFICIENCY, x, false);
    }
    if (stack > 2) {
      // A weight of 5 counts the coefficient three times. The bound leaves at least 0.26 of the
      // factor, and the test above keeps the unsigned subtraction from wrapping.
      const float x = std::max(GetMiscCombat(24) * static_cast<float>(stack - 2), -0.74f);
      if (x != 0.0f) {
        f *= 1.0f + x;
        r.Add(BM_STACKING_PENALTY, x, false);
      }
    }
    if (dv.outOfSupply) {
      f *= 1.0f + GetMiscCombat(21);
      r.Add(BM_LACK_OF_SUPPLIES, GetMiscCombat(21), true);
    }
    FinishMultipliers(r, m, f);
  }
}
