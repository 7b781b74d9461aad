// A land battle's side: the command capacity per province of origin, every battle modifier
// of its divisions, and the combat-event roll at the start of a phase.
#include <algorithm>
#include <set>

#include "country/Country.h"
#include "data/Difficulty.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/Combat.h"
#include "rules/CombatEvent.h"
#include "rules/CombatTerms.h"
#include "world/Area.h"
#include "world/Province.h"
#include "world/Weather.h"

using namespace combat_terms;

namespace {

// Brigade types the modifiers name.
enum : int32_t {
  kArtillery = 1,
  kSpArtillery = 2,
  kRocketArtillery = 3,
  kSpRocketArtillery = 4,
  kAntiTank = 5,
  kTankDestroyer = 6,
};
// Minister personality ids, compared in MinisterTerm with what ChiefPersonality returns for the
// chiefs of staff, army and air.
enum : int32_t {
  kNoPersonality = 0,
  kSchoolOfDefence = 37,
  kElasticDefence = 38,
  kStaticDefence = 39,
  kDecisiveBattle = 40,
  kArmouredSpearhead = 41,
  kVerticalEnvelopment = 52,
};
constexpr uint32_t kMissionShoreBombardment = 24;
// The trait that favours combat event kind k is this base plus k: kind 2 looks for trait 26. The
// order of the kinds and of the traits must therefore stay in step.
constexpr int32_t kExpertTraitBase = 24;
// Index of the GetMiscCombat term that multiplies command capacity within headquarters range.
constexpr int32_t kHeadquartersTerm = 38;

// Id 0, no origin at all, counts as sea, so such an attacker takes the landing and coastal fort
// terms. A nonzero id without a province does not.
bool IsSeaOrNone(uint32_t id) {
  const Province* p = GetProvince(id);
  return id == 0 || (p && p->IsSea());
}

// The battle province's neighbour entry towards the province; none.
const NeighbourEntry* EntryTowards(const Province& p, uint32_t id) {
  for (int32_t i = 0; i < p.neighbour_count; ++i)
    if (p.neighbours[i].id == static_cast<int32_t>(id)) return &p.neighbours[i];
  return nullptr;
}

// The divisions landing with the unit: its own and those of the armies aboard the fleets of
// its fleet's province that head for the battle's province.
int32_t LandingSize(Unit& unit, const Province& battleProvince) {
  // A unit that is not carried by a fleet gives 0, which keeps the landing stacking penalty away
  // from overland attackers.
  const NavalUnit* fleet = unit.IsLand() ? unit.GetCarrierFleet() : nullptr;
  if (!fleet) return 0;
  int32_t n = static_cast<int32_t>(unit.divisions.GetCount());
  Province* sea = fleet->GetProvince();
  UnitStack* there = sea ? sea->GetUnits() : nullptr;
  if (!there) return n;
  const Country* holder = battleProvince.controller;
  for (auto* w = there->GetHead(); w; w = w->next) {
    NavalUnit* ship = (!w->deleted && w->value) ? w->value->AsNavalUnit() : nullptr;
    // Only ships whose owner is at war with the holder of the battle province count. Without a
    // holder every ship is skipped and the unit's own divisions remain.
    if (!ship || !ship->owner || !holder || !ship->owner->IsAtWarWith(holder->GetIndex())) continue;
    for (auto* c = ship->carried.GetHead(); c; c = c->next) {
      Unit* other = c->deleted ? nullptr : c->value;
      // The unit itself was counted at the start. With 2 divisions of its own and a moving army of
      // 3 whose next step is the battle province, the total is 5.
      if (!other || other == &unit || !other->IsLand() || !other->IsMoving()) continue;
      if (other->GetNextPathProvince() == battleProvince.GetId()) n += static_cast<int32_t>(other->divisions.GetCount());
    }
  }
  return n;
}

// The fire of enemy ships bombarding the shore, capped at 0.25.
float ShoreBombardment(const Unit& unit, const Province& p) {
  float b = 0.0f;
  const Country* owner = unit.owner;
  if (!owner) return 0.0f;
  const float efficiency = owner->GetMissionEfficiency(kMissionShoreBombardment);
  for (int32_t i = 0; i < p.neighbour_count; ++i) {
    Province* sea = GetProvince(static_cast<uint32_t>(p.neighbours[i].id));
    if (!sea || sea->terrain != kTerrainOcean || !sea->GetUnits()) continue;
    for (auto* n = sea->GetUnits()->GetHead(); n; n = n->next) {
      const Unit* w = n->deleted ? nullptr : n->value;
      // A ship's fire counts only while it is out of combat, on the bombardment mission, aimed at
      // exactly this province and owned by an enemy of the unit's owner.
      if (!w || w->IsInCombat() || w->mission.type != kMissionShoreBombardment || w->mission.target != p.GetId() ||
          !w->owner || !owner->IsAtWarWith(w->owner->GetIndex()))
        continue;
      for (auto* d = w->divisions.GetHead(); d; d = d->next)
        if (const auto* ship = d->deleted ? nullptr : dynamic_cast<const Ship*>(d->value))
          b += ship->GetShoreBombardment() * GetMiscCombat(7) * efficiency;
    }
  }
  // The sum grows with every ship of every adjoining ocean province, so the cap bounds it: 0.4
  // becomes 0.25, and the multiplier never falls below 0.75 from this term.
  return std::min(b, 0.25f);
}

// No neighbouring area whose holder lets the owner through or shares its alliance.
bool IsEncircled(const Province& p, const Country* owner) {
  const Area* area = p.area_object;
  // An area of two or more provinces, an island or a province without an area never counts as
  // encircled.
  if (!area || area->provinces.GetCount() >= 2 || p.IsIsland()) return false;
  for (auto* n = area->links.GetHead(); n; n = n->next) {
    const Area* other = (!n->deleted && n->value) ? n->value->area : nullptr;
    const Country* holder = other ? other->GetController() : nullptr;
    if (!holder || !owner) continue;
    if (owner->relations.HasAccess(holder->GetIndex())) return false;
    // Alliance id 0 means no alliance, so it must be ruled out first, or two unallied countries
    // would match each other.
    const uint32_t alliance = owner->GetAllianceIdValue();
    if (alliance != 0 && alliance == holder->GetAllianceIdValue()) return false;
  }
  // Neighbouring areas without a holder were passed over above, so they offer no way out. An area
  // with no links at all also ends here.
  return true;
}

// One row per terrain: the modifier to record, the leader trait that adds GetMiscCombat(57), and
// the flag handed on to Recorder::Add. Terrains without a row change nothing.
struct TerrainTerm {
  int32_t terrain;
  uint32_t modifier;
  int32_t specialist;  // -1: none
  bool flag;
};
constexpr TerrainTerm kTerrainTerms[] = {
    {6, BM_JUNGLE, -1, true},  {1, BM_FOREST, kForestFighter, true}, {4, BM_MARSH, -1, true},
    {2, BM_MOUNTAIN, kMountainExpert, true}, {3, BM_DESERT, -1, false}, {7, BM_URBAN, kUrbanFighter, true},
    {5, BM_HILLS, kHillsFighter, true},
};

// One row per weather. A winterBonus above 0 is what a winter specialist adds to the division's
// own entry; rows with 0 ignore that trait.
struct WeatherTerm {
  int32_t weather;
  uint32_t modifier;
  float winterBonus;
};
constexpr WeatherTerm kWeatherTerms[] = {
    {kWeatherFrozen, BM_FROZEN, 0.2f},  {kWeatherRaining, BM_RAIN, 0.0f},       {kWeatherSnowing, BM_SNOW, 0.25f},
    {kWeatherStorm, BM_STORM_MODIFIER, 0.0f}, {kWeatherBlizzard, BM_BLIZZARD, 0.25f}, {kWeatherMuddy, BM_MUDDY, 0.0f},
};

// Sums the shares of the owner's three chiefs that suit this division. An infantry division
// defending under a School of Defence staff and a Static Defence army chief gets 0.1 + 0.05 =
// 0.15. The army chief has one personality, so the terms that ask for different army personalities
// exclude each other.
float MinisterTerm(const Division& d, bool attacking) {
  const int32_t staff = ChiefPersonality(d.owner, kChiefOfStaff);
  const int32_t army = ChiefPersonality(d.owner, kChiefOfArmy);
  const int32_t air = ChiefPersonality(d.owner, kChiefOfAir);
  const int32_t t = d.type;
  auto brigade = [&](int32_t b) { return d.HasBrigadeType(b); };
  float mm = 0.0f;
  if (!attacking) {
    if (staff == kSchoolOfDefence) mm = 0.1f;
    if ((t == kMotorizedType || t == kMechanizedType || brigade(kSpArtillery) || brigade(kSpRocketArtillery)) &&
        army == kElasticDefence)
      mm += 0.05f;
    if ((t == kInfantryType || brigade(kAntiTank)) && army == kStaticDefence) mm += 0.05f;
    if (t == kParatrooperType && air == kVerticalEnvelopment) mm += 0.05f;
  } else {
    // This is the first term of the attacking branch, so it may assign; the terms after it must
    // add, or they would wipe it out.
    if ((t == kInfantryType || brigade(kArtillery) || brigade(kRocketArtillery) || brigade(kAntiTank)) &&
        army == kDecisiveBattle)
      mm = 0.05f;
    if ((t == kArmorType || t == kMechanizedType || brigade(kTankDestroyer) || brigade(kSpArtillery) ||
         brigade(kSpRocketArtillery)) &&
        army == kArmouredSpearhead)
      mm += 0.05f;
    if (t == kParatrooperType && air == kVerticalEnvelopment) mm += 0.1f;
  }
  return mm;
}

}  // namespace

// A unit still outside the battle province comes from where it stands. One already inside comes
// from its previous province if it attacks, and from the battle province itself if it defends.
uint32_t LandCombatSide::GetOrigin(const Unit& unit) const {
  const uint32_t p = combat->province;
  if (unit.location != p) return unit.location;
  return isAttacker ? unit.prevprov : p;
}

// Works in two passes over the units. The first fills the counts, the capacity per origin and the
// limit; the second computes the modifiers, which read these totals and use the capacity up.
// Merging the passes would judge early units by half-finished totals.
void LandCombatSide::PrepareRound(CombatSide& enemy) {
  const uint32_t p = combat->province;
  const Province* province = combat->GetProvince();
  // Rebuilt from scratch each phase: no count of an earlier phase's origin lingers.
  std::fill(std::begin(divisionsFrom), std::end(divisionsFrom), 0);
  std::fill(std::begin(capacityFrom), std::end(capacityFrom), 0);
  divisionCount = 0;
  divisionLimit = 0;
  bool headquarters = false;
  const float hqFactor = GetMiscCombat(kHeadquartersTerm);
  for (auto* n = units.GetHead(); n; n = n->next) {
    Unit* u = n->deleted ? nullptr : n->value;
    if (!u) continue;
    const int32_t count = static_cast<int32_t>(u->divisions.GetCount());
    // Counted before the origin is checked, so a unit whose origin lies outside the table still
    // weighs on the side's total.
    divisionCount += static_cast<uint32_t>(count);
    const uint32_t o = GetOrigin(*u);
    int32_t m = u->GetLeader()->GetMaxDivisions();
    const bool inRange = u->IsInHQRange();
    if (o >= kOrigins) continue;  // the map has no larger ids
    if (!isAttacker) {
      // Defenders pool the capacity of all their leaders. One unit in headquarters range is enough
      // to raise the whole pool, and the factor is applied once, after the loop.
      headquarters = headquarters || inRange;
      capacityFrom[o] += m;
    } else {
      if (inRange) m = static_cast<int32_t>(hqFactor * static_cast<float>(m));
      // Attackers from one origin get the best single capacity, not the sum: leaders of 3 and 6
      // give 6, where defenders would get 9. The headquarters factor applies to each leader before
      // the comparison.
      capacityFrom[o] = std::max(capacityFrom[o], m);
    }
    divisionsFrom[o] += count;
  }
  int64_t capacity = 0;
  if (!isAttacker) {
    if (p < kOrigins) {
      if (headquarters) capacityFrom[p] = static_cast<int32_t>(hqFactor * static_cast<float>(capacityFrom[p]));
      capacity = capacityFrom[p];
    }
  } else {
    // The attackers' limit adds slot 0, for units without an origin, to the slots of the
    // neighbouring provinces. Capacity from any other origin does not enter the total, though it
    // still serves that origin's own divisions.
    capacity = capacityFrom[0];
    if (province)
      for (int32_t i = 0; i < province->neighbour_count; ++i)
        if (const auto id = static_cast<uint32_t>(province->neighbours[i].id); id < kOrigins) capacity += capacityFrom[id];
  }
  // The limit is unsigned, so a negative sum must become 0 before the cast or it would turn into a
  // huge limit.
  divisionLimit = static_cast<uint32_t>(std::max<int64_t>(capacity, 0));
  for (auto* n = units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) ComputeUnitModifiers(n->value, enemy);
}

// Builds two products per division: d, used for both attack and defence, and w, the weather and
// night share that touches attack alone. It uses up capacityFrom as it goes, so it must run once
// per unit after PrepareRound has refilled that table; a second run would charge the same
// divisions twice.
void LandCombatSide::ComputeUnitModifiers(Unit* unit, CombatSide& enemy) {
  Combat& battle = *combat;
  const Province* p = battle.GetProvince();
  if (!unit || !p) return;
  const bool attacking = isAttacker != 0;
  const Leader* leader = unit->GetLeader();
  const bool within = WithinLimit(*unit);
  auto trait = [&](int32_t t) { return leader->HasTrait(t); };
  const uint32_t o = GetOrigin(*unit);
  const NeighbourEntry* crossing = EntryTowards(*p, o);
  const Country* owner = unit->owner;

  // This marks the battle as a whole. The penalty itself falls further down, on the single
  // divisions that exceed their origin's capacity.
  if (static_cast<int32_t>(divisionCount) > static_cast<int32_t>(divisionLimit))
    battle.modifierFlags[BM_DIVISION_PENALTY] = 1;
  size_t attackingProvinces = 0;
  if (!attacking) {
    // The set counts distinct provinces, not units: five attacking units standing in three
    // provinces give 3, the first value that brings an envelopment penalty.
    std::set<uint32_t> from;
    for (auto* n = enemy.GetUnits().GetHead(); n; n = n->next)
      if (!n->deleted && n->value) from.insert(n->value->location);
    attackingProvinces = from.size();
  }
  const int32_t landing = LandingSize(*unit, *p);
  const float bombardment = ShoreBombardment(*unit, *p);
  const auto* army = dynamic_cast<const LandUnit*>(unit);
  const bool paratroopers = unit->paratrooper != 0;
  const Unit* firstEnemy = nullptr;
  // The first live enemy unit stands for its whole side: its owner alone enters the intelligence
  // comparison below.
  for (auto* n = enemy.GetUnits().GetHead(); n && !firstEnemy; n = n->next)
    if (!n->deleted) firstEnemy = n->value;

  for (auto* n = unit->divisions.GetHead(); n; n = n->next) {
    Division* division = n->deleted ? nullptr : n->value;
    if (!division) continue;
    Division& dv = *division;
    // The list is recorded anew each time; without clearing it, the modifiers of earlier phases
    // would pile up.
    dv.battleModifiers.RemoveAll();
    Recorder r{dv, battle};
    float d = 1.0f;
    float w = 1.0f;
    if (attacking) {
      if (crossing && crossing->kind == 1) {
        float v = Entry(dv, kRiverAttack);
        if (trait(kEngineer)) v += 0.2f;
        if (dv.HasBrigadeType(kEngineerBrigade)) v += 0.2f;
        // Engineers can cancel the river penalty but not turn it into a bonus: an entry of -0.3
        // with both reliefs comes to 0.1 and is cut to 0.
        v = std::min(v, 0.0f);
        d *= 1.0f + v;
        r.Add(BM_RIVER_PENALTY, v, true);
      }
      if (paratroopers) {
        const float f = owner ? owner->GetMissionEfficiency(MISSION_AIRBORNE_ASSAULT) : 0.0f;
        d *= 1.0f - f;
        r.Add(BM_PARATROOP_PENALTY, -f, true);
      } else if (IsSeaOrNone(o) || (crossing && crossing->kind == 2)) {
        const float efficiency = owner ? owner->GetMissionEfficiency(MISSION_AMPHIBIOUS_ASSAULT) : 0.0f;
        // The table entry is negative for a penalty, hence the sign change. An entry of -0.4 costs
        // 0.4 at efficiency 1 and 0.6 at efficiency 0.5. The upper bound of 0.99 keeps the
        // multiplier above zero.
        const float a = std::clamp(-Entry(dv, kShoreAttack) * (2.0f - efficiency), 0.0f, 0.99f);
        d *= 1.0f - a;
        r.Add(BM_AMPH_PENALTY, -a, true);
        const int32_t most = owner ? owner->max_amphib_mod : 3;
        if (landing > most) {
          // Only divisions beyond the owner's limit count: with 5 landing and a limit of 3, the
          // term is applied twice over. The floor of -0.999 keeps the product positive however
          // many land.
          const float x = std::max(GetMiscCombat(8) * static_cast<float>(landing - most), -0.999f);
          d *= 1.0f + x;
          r.Add(BM_STACKING_PENALTY, x, false);
        }
      }
    } else {
      if (unit->battles.GetCount() > 1) {
        d *= 1.0f + GetMiscCombat(9);
        r.Add(BM_MULTIPLE, GetMiscCombat(9), false);
      }
      if (trait(kDefensiveDoctrine) && within) {
        d *= 1.1f;
        r.Add(BM_DEFENSIVE_DOCTRINE, 0.1f, false);
      }
      if (GetMiscCombat(11) != 0.0f && unit->CanAcceptDivision(kNoDivisionType, nullptr)) {
        d *= 1.0f + GetMiscCombat(11);
        r.Add(BM_COMBINED_ARMS, GetMiscCombat(11), false);
      }
    }
    if (attacking) {
      if (trait(kOffensiveDoctrine) && within) {
        d *= 1.1f;
        r.Add(BM_OFFENSIVE_DOCTRINE, 0.1f, false);
      }
      if (GetMiscCombat(10) != 0.0f && unit->CanAcceptDivision(kNoDivisionType, nullptr)) {
        d *= 1.0f + GetMiscCombat(10);
        r.Add(BM_COMBINED_ARMS, GetMiscCombat(10), false);
      }
    }
    if (surprised) {
      d *= 1.0f + GetMiscCombat(12);
      r.Add(BM_SURPRISE, GetMiscCombat(12), false);
    }
    if (bombardment > 0.0f) {
      d *= 1.0f - bombardment;
      r.Add(BM_SHORE_BOMBARD, -bombardment, true);
    }
    if (dv.experience > 0.0f) {
      // Experience is on a scale of hundredths: 50 gives half of the full term.
      const float x = dv.experience * 0.01f * GetMiscCombat(42);
      d *= 1.0f + x;
      r.Add(BM_EXPERIENCE, x, true);
    }
    if (const float s = dv.GetSupplyEfficiency(true); s != 1.0f) {
      // Half of the supply shortfall reaches the battle: an efficiency of 0.6 gives (0.6 - 1) *
      // 0.5 = -0.2.
      const float x = (s - 1.0f) * 0.5f;
      d *= 1.0f + x;
      r.Add(BM_ESE, x, true);
    }
    for (const TerrainTerm& t : kTerrainTerms) {
      if (p->terrain != t.terrain) continue;
      float x = Entry(dv, Country::GetTerrainColumn(t.terrain, attacking));
      // Terrain 7 is the urban row. Attackers that are not soft targets lose a further 0.5 there,
      // while every defender gains 0.3.
      if (t.terrain == 7) x += attacking ? (dv.IsSoftTarget() ? 0.0f : -0.5f) : 0.3f;
      const float y = t.specialist >= 0 && trait(t.specialist) ? GetMiscCombat(57) : 0.0f;
      d *= 1.0f + x + y;
      r.Add(t.modifier, x, t.flag);
    }
    for (const WeatherTerm& t : kWeatherTerms) {
      if (p->weather != t.weather) continue;
      float v = Entry(dv, Country::GetWeatherColumn(t.weather, attacking));
      if (t.winterBonus > 0.0f && trait(kWinterSpecialist) && within) v += t.winterBonus;
      // This assigns w instead of multiplying it, so it has to stay ahead of the night step, whose
      // factor would otherwise be lost.
      w = 1.0f + v;
      r.Add(t.modifier, v, true);
    }
    if (!p->IsDaylightNow()) {
      const float x = Entry(dv, attacking ? kNightAttack : kNightDefense);
      w *= 1.0f + x;
      r.Add(BM_NIGHT_MODIFIER, x, true);
    }
    if (within) {
      // Each level of skill is worth 5 percent, so skill 4 gives 0.2, but only to units within the
      // command limit.
      const float x = static_cast<float>(leader->skill) * 0.05f;
      d *= 1.0f + x;
      r.Add(BM_LEADER_BONUS, x, true);
    }
    // Each division takes one place from its origin's capacity. With a capacity of 3 and five
    // divisions the count runs 2, 1, 0, -1, -2, so the fourth and fifth are penalised. The order
    // of the unit and division lists decides which ones those are.
    if (o < kOrigins && --capacityFrom[o] < 0) {
      d *= 1.0f + GetMiscCombat(13);
      r.Add(BM_DIVISION_PENALTY, GetMiscCombat(13), false);
    }
    if (const float mm = MinisterTerm(dv, attacking); mm != 0.0f) {
      d *= 1.0f + mm;
      r.Add(BM_MINISTER_MODS, mm, false);
    }
    if (trait(kPanzerLeader) && within &&
        (dv.type == kLightArmorType || dv.type == kArmorType || dv.type == kMechanizedType)) {
      d *= 1.1f;
      r.Add(BM_PANZER_LEADER, 0.1f, false);
    }
    if (trait(kCommando) && within) {
      const bool special = dv.type == kParatrooperType || dv.type == kMarineType || dv.type == kBergsjaegerType;
      // The trait cuts both ways: paratroopers, marines and the kBergsjaegerType divisions gain 10
      // percent, while all others under such a leader lose 5.
      d *= special ? 1.1f : 0.95f;
      r.Add(BM_COMMANDO, special ? 0.1f : -0.05f, false);
    }
    if (!attacking) {
      if (attackingProvinces > 2 && !p->IsIsland()) {
        // Two provinces of attack are free. Attackers from four make the term count twice.
        const float x = GetMiscCombat(16) * static_cast<float>(attackingProvinces - 2);
        d *= 1.0f + x;
        r.Add(BM_ENVELOPMENT_PENALTY, x, true);
      }
      if (IsEncircled(*p, dv.owner)) {
        d *= 1.0f + GetMiscCombat(17);
        r.Add(BM_ENCIRCLEMENT_PENALTY, GetMiscCombat(17), true);
      }
      if (dv.IsArmy()) {
        // Dig-in is kept in percent and only for land units: a level of 20 multiplies by 1.2.
        const float t = army ? army->digIn : 0.0f;
        d *= 1.0f + t * 0.01f;
        if (t > 0.0f) r.Add(BM_DUGIN_MODIFIER, t * 0.01f, true);
      }
    } else if (!paratroopers) {
      const bool fromSea = IsSeaOrNone(o);
      const float level = fromSea ? p->GetCoastalFortLevel() : p->GetLandFortLevel();
      const Country* holder = p->controller;
      const float efficiency = holder ? (fromSea ? holder->coast_fort_eff : holder->land_fort_eff) : 0.0f;
      // With a term of -0.1, level 5, efficiency 1 and a fort entry of 0.2, this is -0.1 * 5 * 0.8
      // = -0.4; a fortress buster within the limit brings it to -0.3. Paratroopers skip the whole
      // branch.
      float x = GetMiscCombat(fromSea ? 19 : 18) * level * efficiency * (1.0f - Entry(dv, kFortAttack));
      if (level > 0.0f) r.Flag(BM_FORT_MODIFIER);
      if (trait(kFortressBuster) && within) x *= 0.75f;
      // The upper bound of 0 means a fort can hinder an attacker but never help one, whatever the
      // division's entry or the term.
      x = std::clamp(x, -0.99f, 0.0f);
      d *= 1.0f + x;
      if (x != 0.0f) r.Add(BM_FORT_MODIFIER, x, false);
    }
    if (const float x = dv.owner ? GetMiscCombat(20) * dv.owner->dissent : 0.0f; x != 0.0f) {
      d *= 1.0f + x;
      r.Add(BM_DISSENT, x, true);
    }
    const float difficulty = GetDifficultyModifier(dv.owner, 5);
    d *= 1.0f + difficulty;
    if (difficulty != 0.0f) r.Add(BM_DIFFICULTY, difficulty, false);
    if (dv.outOfSupply && !paratroopers) {
      d *= 1.0f + GetMiscCombat(21);
      r.Add(BM_LACK_OF_SUPPLIES, GetMiscCombat(21), true);
    }
    if (firstEnemy && dv.owner && firstEnemy->owner) {
      // The two detection values must together exceed 120 to matter: 90 and 60 leave 30, which
      // gives 30 / 300 = 0.1. A lower sum brings no penalty.
      float x = dv.owner->army_detection + firstEnemy->owner->enemy_army_detection - 120.0f;
      if (x > 0.0f) {
        x /= 300.0f;
        d *= 1.0f + x;
        r.Add(BM_INTEL_ADVANTAGE, x, true);
      }
    }
    // The floor of 0.01 keeps both multipliers positive after all the factors. Only the attack
    // takes the weather and night share w.
    dv.attackMultiplier = std::max(w * d, 0.01f);
    dv.defenceMultiplier = std::max(d, 0.01f);
  }
}

void CombatSide::ChooseCombatEvent() {
  Combat& battle = *combat;
  const Country* side = GetCountry();
  if (battle.combatEvent || !side) return;
  // A side without a commanding leader rolls with skill 0.
  const int32_t skill = leader ? leader->skill : 0;
  bool headquarters = false;
  float frequency = 1.0f;
  float speed = 0.0f;
  int32_t count = 0;
  for (auto* n = units.GetHead(); n; n = n->next) {
    Unit* u = n->deleted ? nullptr : n->value;
    if (!u) continue;
    if (u->IsInHQRange()) {
      headquarters = true;
      if (u->owner) frequency = u->owner->sce_frequency;
    }
    speed += u->GetSpeed(u->GetProvince());
    ++count;
  }
  const float average = count > 0 ? speed / static_cast<float>(count) : 0.0f;
  int32_t chance = skill * skill;
  if (headquarters) chance = static_cast<int32_t>(static_cast<float>(chance) * frequency);
  if (platform::AuthorityRand() % 1000 >= chance) return;
  const Leader* commander = leader;
  int32_t chosen = -1;
  for (int32_t kind = 0; kind < kCombatEventKinds && chosen < 0; ++kind) {
    if (CombatEvent::IsDefenderKind(kind) != (isAttacker == 0)) continue;
    float percent = side->combat_event_chances[kind] * 100.0f;
    if (headquarters) percent *= 3.0f;
    if (commander && commander->HasTrait(kExpertTraitBase + kind)) percent += GetMiscCombat(58);
    if (kind == kEncirclement || kind == kBreakthrough) percent *= CombatEvent::GetSpeedFactor(average);
    if (platform::AuthorityRand() % 100 < static_cast<int32_t>(percent)) chosen = kind;
  }
  if (chosen < 0) return;
  GameDate end = GetGameDate();
  end.AddHours(kCombatEventHours);
  battle.SetCombatEvent(new CombatEvent(static_cast<uint32_t>(chosen), end));
  ExecEventNetOnly(new IntValueEvent(CKQEVT_SET_COMBAT_EVENT, battle.GetId(), static_cast<uint32_t>(chosen)));
}
