// Bombardments: tactical, naval and port strikes (kinds 4, 5, 7), strategic strikes (6, 8)
// and the nuclear strike; the sides' multipliers and the damage to the province.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "country/Country.h"
#include "country/CountryMessages.h"
#include "data/Difficulty.h"
#include "data/Globals.h"
#include "engine/SoundInterface.h"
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
#include "rules/CombatServer.h"
#include "rules/CombatTerms.h"
#include "world/NukeBlast.h"
#include "world/Province.h"
#include "world/Weather.h"

using namespace combat_terms;

namespace {

// Values of a unit's mission type. ApplyHit chooses the target from them, and a mission not listed
// here damages nothing.
enum : uint32_t {
  kMissionStrategicBombardment = 11,
  kMissionLogisticalStrike = 12,
  kMissionRunwayCratering = 13,
  kMissionInstallationStrike = 14,
  kMissionPortStrike = 16,
  kMissionShoreBombardment = 24,
  kMissionNavalPortStrike = 28,
  kMissionNavalAirbaseStrike = 29,
};
constexpr int32_t kMessageNuke = 150;
constexpr int32_t kSoundNuke = 14;
// Entries of the modifier table the strike reads.
constexpr int32_t kNightColumn = 6;
constexpr int32_t kFortAttackColumn = 16;

int RandomMod(int n) { return n > 0 ? platform::AuthorityRand() % n : 0; }
// A fresh draw from 0 to 1.
float Draw01() { return static_cast<float>(platform::AuthorityRand()) / 32767.0f; }

// In these two kinds only the carriers face the anti-aircraft fire, it costs them no strength, and
// they pay organisation when the battle ends.
bool IsCarrierStrike(uint32_t kind) { return kind == kPortStrike || kind == kAirbaseStrike; }

// Nodes marked deleted stay linked, so both levels test the mark, and f is given only live
// objects. The next node is read after f returns, so f must not take nodes out of these lists.
template <class F>
void ForEachDivision(const UnitList& units, F&& f) {
  for (auto* n = units.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    for (auto* d = n->value->divisions.GetHead(); d; d = d->next)
      if (!d->deleted && d->value) f(*n->value, *d->value);
  }
}

// The entry of the division owner's table, by column, as a fraction.
float Percent(const Division& d, int32_t column) { return Entry(d, column); }

// Weather 1..6 to the attacking columns; other weathers none.
int32_t AttackWeatherColumn(int32_t weather) {
  // Column 0 is a real one (weather 5), so -1 has to stand for no column. Weather 1 reads column
  // 2; the first entry only fills the place of weather 0.
  static constexpr int32_t kColumns[7] = {-1, 2, 3, 1, 4, 0, 5};
  return weather >= 1 && weather <= 6 ? kColumns[weather] : -1;
}

struct TerrainTerm {
  int32_t terrain;
  int32_t column;
  uint32_t modifier;
  bool flag;
};
// Each terrain appears once, so a division gets at most one terrain term, and a terrain not in the
// table gives none.
constexpr TerrainTerm kTerrainTerms[] = {
    {6, 11, BM_JUNGLE, true}, {1, 10, BM_FOREST, true}, {4, 12, BM_MARSH, true}, {2, 8, BM_MOUNTAIN, true},
    {3, 7, BM_DESERT, false}, {7, 13, BM_URBAN, true},  {5, 9, BM_HILLS, true},
};

bool CarriesNuke(const Unit& unit) {
  for (auto* d = unit.divisions.GetHead(); d; d = d->next)
    if (!d->deleted && d->value && d->value->CarriesNuke()) return true;
  return false;
}

// For effects that must be done before the next step: the nuclear strike looks its victims up
// again after each of these.
void SendNow(CKQEvent* event) { ExecEventNetLocal(event); }

// After the phase's work: the result once the battle is over, else the next hour's phase.
void FinishPhase(Combat& battle) {
  // The fighting itself may have ended the battle; another phase must not be scheduled for it
  // then.
  if (battle.ended) return;
  if (battle.IsOver())
    battle.Result();
  else
    battle.ScheduleNextPhase();
}
void SendQueued(CKQEvent* event) { PostEventNetLocal(event); }

// The four stocks are all floats in the order oil, rare materials, metal, energy, so swapped
// arguments would compile unnoticed. With reportOnly 0 the event carries a phase's or a nuclear
// strike's damage, with 1 the totals at the battle's end.
BombardDamageEvent* NewDamageEvent(const Province& p, uint32_t attacker, const float improvements[],
                                   float oil, float rare, float metal, float energy, uint8_t reportOnly) {
  auto* event = new BombardDamageEvent(CKQEVT_BOMBARD_DAMAGE, *p.GetTypedId());
  auto& r = event->Record();
  r.attacker = attacker;
  r.rareMaterials = PayloadBits(rare);
  r.energy = PayloadBits(energy);
  r.metal = PayloadBits(metal);
  r.oil = PayloadBits(oil);
  for (int32_t k = 0; k < kImprovementKindCount; ++k) r.improvementDamage[k] = PayloadBits(improvements[k]);
  r.reportOnly = reportOnly;
  return event;
}

// The running sums of one phase's installation damage.
struct DamageSums {
  // These hold what has been taken, not what is left. The province itself stays as it is while the
  // hits are summed, so every limit is checked against its level minus the sum.
  float improvement[kImprovementKindCount] = {};
  float oil = 0.0f, rare = 0.0f, metal = 0.0f, energy = 0.0f;
};

// A sum that grows on a building the province has and that still stands; held at its level.
void HitBuilding(const Province& p, DamageSums& sums, int32_t kind, float amount) {
  const ProvinceImprovement* b = p.GetImprovement(kind);
  if (!b || b->currentLevel <= 0.0f) return;
  float& sum = sums.improvement[kind];
  sum += amount;
  // With a level of 2 and a sum of 1.95, a hit of 0.1 would reach 2.05 and is held at 2.
  if (b->currentLevel - sum < 0.0f) sum = b->currentLevel;
}

void HitResources(const Province& p, DamageSums& sums, float d) {
  // Both arrays and the copying back must keep one order. It is also the order in which the damage
  // is spent, so oil goes first.
  const float stocks[4] = {p.oil, p.rare_materials, p.metal, p.energy};
  float spent[4] = {sums.oil, sums.rare, sums.metal, sums.energy};
  Bombardment::SpendOnStocks(stocks, spent, d);
  sums.oil = spent[0];
  sums.rare = spent[1];
  sums.metal = spent[2];
  sums.energy = spent[3];
}

// Adds one hit to the sums. The step is 0.01, 0.02 or 0.03, drawn by DamageProvince for each hit
// and scaled here by the target's own coefficient.
void ApplyHit(const Province& p, DamageSums& sums, uint32_t mission, float step) {
  switch (mission) {
    case kMissionStrategicBombardment:
      // Draws 51 to 99 go to industry, 49 in 100, and the other 51 to the stocks. A hit on
      // industry that is already used up is lost, not passed on to the stocks.
      if (RandomMod(100) > 50) {
        if (p.GetIndustry() - sums.improvement[kIndustry] > 0.0f) HitBuilding(p, sums, kIndustry, GetMiscCombat(50) * step);
      } else {
        HitResources(p, sums, GetMiscCombat(51) * step);
      }
      return;
    case kMissionLogisticalStrike: {
      const float infrastructure = p.GetInfrastructure();
      float& sum = sums.improvement[kInfrastructure];
      // The loss is in proportion to the infrastructure, so a poor province loses less to each
      // hit. From 0.5 the sum can reach 0.49 at most.
      if (infrastructure - sum > 0.01f) {
        sum += GetMiscCombat(49) * step * infrastructure;
        // A logistical strike never takes the last hundredth.
        if (infrastructure - sum < 0.01f) sum = infrastructure - 0.01f;
      }
      return;
    }
    case kMissionRunwayCratering:
    case kMissionNavalAirbaseStrike: HitBuilding(p, sums, kAirBase, GetMiscCombat(44) * step); return;
    // One hit strikes all four kinds at once, each with its own coefficient; HitBuilding passes
    // over those the province lacks.
    case kMissionInstallationStrike:
      HitBuilding(p, sums, kAntiAir, GetMiscCombat(45) * step);
      HitBuilding(p, sums, kRocketTest, GetMiscCombat(46) * step);
      HitBuilding(p, sums, kRadarStation, GetMiscCombat(48) * step);
      HitBuilding(p, sums, kNuclearReactor, GetMiscCombat(47) * step);
      return;
    case kMissionPortStrike:
    case kMissionShoreBombardment:
    case kMissionNavalPortStrike: HitBuilding(p, sums, kNavalBase, GetMiscCombat(43) * step); return;
    default: return;
  }
}

// The division's hits on installations in one phase.
int32_t InstallationHits(const Division& d, uint32_t mission) {
  // A division that is neither an air wing nor a ship keeps 0 and makes no hits. In the two port
  // strikes a wing uses the mean of two values: strategic 4 and naval 8 give 6.
  float value = 0.0f;
  if (d.IsAirWing()) {
    const auto& wing = static_cast<const AirWing&>(d);
    value = wing.GetStrategicAttack();
    if (mission == kMissionPortStrike || mission == kMissionNavalPortStrike)
      value = (wing.GetStrategicAttack() + wing.GetNavalAttack()) * 0.5f;
  } else if (d.IsShip()) {
    value = d.GetAirAttack();
  }
  // The fraction is dropped: 6 with a multiplier of 0.9 gives 5 hits. The upper bound keeps the
  // conversion to an integer in range.
  const float hits = std::trunc(value * d.attackMultiplier);
  return hits > 0.0f ? static_cast<int32_t>(std::min(hits, 1.0e6f)) : 0;
}

}  // namespace

// ---- The sides ----

void BombardmentAttackerSide::ComputeUnitModifiers(Unit* unit, CombatSide& opposing) {
  Combat& battle = *combat;
  const Province* p = battle.GetProvince();
  if (!unit || !p) return;
  const Leader* leader = unit->GetLeader();
  const bool within = WithinLimit(*unit);
  const bool night = !p->IsDaylightNow();
  // The defenders' entrenchment, weighted by their divisions.
  float dug = 0.0f;
  // A unit of three divisions dug in at 2 and one of a single division at 6 give (6 + 6) / 4 = 3.
  // With no land divisions g stays 0 and no term is recorded.
  uint32_t dugDivisions = 0;
  for (auto* n = opposing.GetUnits().GetHead(); n; n = n->next) {
    const auto* land = n->deleted || !n->value || !n->value->IsLand() ? nullptr : static_cast<const LandUnit*>(n->value);
    if (!land) continue;
    dug += land->digIn * static_cast<float>(land->divisions.GetCount());
    dugDivisions += land->divisions.GetCount();
  }
  const float g = dugDivisions ? dug / static_cast<float>(dugDivisions) : 0.0f;
  // The air battles the unit flies in at the same time.
  float r = 0.0f;
  float enemySum = 0.0f, ownSum = 0.0f;
  for (auto* n = unit->battles.GetHead(); n; n = n->next) {
    if (n->deleted) continue;
    // The battle is looked up by its id and may not be found. The unit's owner tells which of the
    // two sides is its own.
    if (const Combat* air = FindCombat(n->value); air && air->kind == kAirCombat) {
      const bool ownAttacks = air->attacker->ContainsOwner(unit->owner);
      const CombatSide& own = ownAttacks ? *air->attacker : *air->defender;
      ownSum += own.GetUnits().GetTotalStrength();
      enemySum += own.Opponent().GetUnits().GetTotalStrength();
    }
    // The lower bounds keep the division away from zero. An enemy strength of 200 against 100
    // gives 0.21, which leaves 0.79 of the factor below.
    enemySum = std::max(enemySum, 1.0f);
    ownSum = std::max(ownSum, 1.0f);
    r = enemySum / ownSum * 0.1f + 0.01f;
  }
  const float mission = unit->GetMissionTechFactor(battle);
  const uint32_t stack = units.GetTotalTransportWeight();

  for (auto* n = unit->divisions.GetHead(); n; n = n->next) {
    Division* division = n->deleted ? nullptr : n->value;
    if (!division) continue;
    Division& dv = *division;
    dv.battleModifiers.RemoveAll();
    Recorder rec{dv, battle};
    const int32_t weatherColumn = AttackWeatherColumn(p->weather);
    const float w = weatherColumn >= 0 ? Percent(dv, weatherColumn) : 0.0f;
    // Two factors are kept: a goes into both attack and defence, b into the attack alone. Night
    // and terrain therefore weaken a strike without making the striker easier to hit.
    float a = 1.0f + w;
    float b = 1.0f;
    // The weather's term already counts in a for every weather with a column; only the entry in
    // the list is limited to this range.
    if (p->weather >= kWeatherRaining && p->weather <= kWeatherBlizzard) rec.Add(WeatherModifier(p->weather), w, true);
    if (night) {
      const float x = Percent(dv, kNightColumn);
      b = 1.0f + x;
      rec.Add(BM_NIGHT_MODIFIER, x, true);
      if (leader->HasTrait(kNightFlyer) && within) {
        // Here the night flyer raises b, so his bonus helps the attack only.
        b *= 1.2f;
        rec.Add(BM_NIGHT_FLYER, 0.2f, false);
      }
    }
    for (const TerrainTerm& t : kTerrainTerms) {
      if (p->terrain != t.terrain) continue;
      float m = Percent(dv, t.column);
      // In a town anything but an air wing loses another half: an entry of -0.1 becomes -0.6 and
      // leaves 0.4 of b.
      if (t.modifier == BM_URBAN && !dv.IsAirWing()) m -= 0.5f;
      b *= 1.0f + m;
      rec.Add(t.modifier, m, t.flag);
    }
    if (mission != 0.0f) {
      a *= 1.0f + mission;
      rec.Add(BM_MISSION_EFFICIENCY, mission, false);
    }
    if (r != 0.0f) {
      a *= 1.0f - r;
      rec.Add(BM_AIRCOMBAT, -r, false);
    }
    if (g != 0.0f) {
      // Each point of the defenders' average entrenchment costs three hundredths: an average of 3
      // leaves 0.91.
      a *= 1.0f - 0.03f * g;
      rec.Add(BM_DUGIN_MODIFIER, -0.03f * g, true);
    }
    if (dv.experience > 0.0f) {
      const float x = dv.experience * 0.01f * GetMiscCombat(42);
      a *= 1.0f + x;
      rec.Add(BM_EXPERIENCE, x, true);
    }
    if (within) {
      const float x = 0.02f * static_cast<float>(leader->skill);
      // The skill is added, not multiplied, so the terms above do not scale it and those below do.
      // Moving this step changes the result.
      a += x;
      rec.Add(BM_LEADER_BONUS, x, true);
    }
    const struct {
      uint32_t kind;
      int32_t trait;
      uint32_t modifier;
    } specialists[] = {{kNavalStrike, kFleetDestroyer, BM_FLEET_DESTROYER},
                       {kStrategicStrike, kCarpetBomber, BM_CARPET_BOMBER},
                       {kGroundStrike, kTankBuster, BM_TANK_BUSTER}};
    // The battle's kind chooses which trait counts, and only while the unit is within its command
    // limit.
    for (const auto& s : specialists)
      if (battle.kind == s.kind && within && leader->HasTrait(s.trait)) {
        a *= 1.1f;
        rec.Add(s.modifier, 0.1f, false);
      }
    if (const float d = dv.owner ? dv.owner->dissent * GetMiscCombat(20) : 0.0f; d != 0.0f) {
      a *= 1.0f + d;
      rec.Add(BM_DISSENT, d, true);
    }
    const float q = GetDifficultyModifier(dv.owner, 5);
    a *= 1.0f + q;
    if (q != 0.0f) rec.Add(BM_DIFFICULTY, q, false);
    // The count runs on over all units of the side; the divisions that come after the limit is
    // reached pay.
    if (++divisionCount > divisionLimit) {
      a *= 1.0f + GetMiscCombat(14);
      rec.Add(BM_DIVISION_PENALTY, GetMiscCombat(14), true);
    }
    if (stack > 2) {
      // Only the weight above 2 counts, and the penalty stops at -0.74 however large the stack
      // grows.
      const float x = std::max(GetMiscCombat(24) * static_cast<float>(stack - 2), -0.74f);
      if (x != 0.0f) {
        a *= 1.0f + x;
        rec.Add(BM_STACKING_PENALTY, x, false);
      }
    }
    // A strong enemy in the air can make 1 - r negative; the bound of 0.01 keeps both multipliers
    // above zero.
    dv.attackMultiplier = std::max(a * b, 0.01f);
    dv.defenceMultiplier = std::max(a, 0.01f);
  }
}

// The struck side's terms are fewer: no leader, weather, dissent or division limit enters here. As
// on the attacking side, a serves both multipliers and b, which holds the night, only the attack.
void BombardmentDefenderSide::ComputeUnitModifiers(Unit* unit, CombatSide&) {
  Combat& battle = *combat;
  const Province* p = battle.GetProvince();
  if (!unit || !p) return;
  const bool night = !p->IsDaylightNow();
  // Counts the divisions of this unit's owner in the whole side, transports left out; only the
  // ships' stacking below uses it.
  uint32_t own = 0;
  ForEachDivision(units, [&](const Unit& u, const Division& d) {
    own += u.owner == unit->owner && d.type != kTransport ? 1 : 0;
  });
  const uint32_t stack = units.GetTotalTransportWeight();
  const float mission = unit->GetMissionTechFactor(battle);

  for (auto* n = unit->divisions.GetHead(); n; n = n->next) {
    Division* division = n->deleted ? nullptr : n->value;
    if (!division) continue;
    Division& dv = *division;
    dv.battleModifiers.RemoveAll();
    Recorder rec{dv, battle};
    float a = 1.0f, b = 1.0f;
    if (p->controller) {
      const float k = 1.0f - Percent(dv, kFortAttackColumn);
      // Fort level 4, an entry of 0.2 and an efficiency of 1 give 4 * 0.8 * 0.05 = 0.16. As a is
      // set here and not multiplied, this has to stay the first term.
      const float f = p->GetLandFortLevel() * k * p->controller->land_fort_eff * 0.05f;
      a = 1.0f + f;
      rec.Add(BM_FORT_MODIFIER, f, false);
    }
    if (night) {
      const float x = Percent(dv, kNightColumn);
      b = 1.0f + x;
      rec.Add(BM_NIGHT_MODIFIER, x, true);
    }
    if (dv.experience > 0.0f) {
      const float x = dv.experience * 0.01f * GetMiscCombat(42);
      a *= 1.0f + x;
      rec.Add(BM_EXPERIENCE, x, true);
    }
    if (dv.outOfSupply) {
      a *= 1.0f + GetMiscCombat(21);
      rec.Add(BM_LACK_OF_SUPPLIES, GetMiscCombat(21), true);
    }
    const bool ship = dv.IsShip();
    // Ships are crowded by the number of their owner's divisions, everything else by the side's
    // transport weight. Five such divisions count the ships' coefficient three times.
    if ((ship && own > 2) || (!ship && stack > 2)) {
      const float x = ship ? std::max(GetMiscCombat(25) * static_cast<float>(own - 2), -0.75f)
                           : std::max(GetMiscCombat(24) * static_cast<float>(stack - 2), -0.74f);
      if (x != 0.0f) {
        a *= 1.0f + x;
        rec.Add(BM_STACKING_PENALTY, x, false);
      }
    }
    if (mission != 0.0f) {
      a *= 1.0f + mission;
      rec.Add(BM_MISSION_EFFICIENCY, mission, false);
    }
    const float q = GetDifficultyModifier(dv.owner, 5);
    a *= 1.0f + q;
    if (q != 0.0f) rec.Add(BM_DIFFICULTY, q, false);
    dv.attackMultiplier = std::max(a * b, 0.01f);
    dv.defenceMultiplier = std::max(a, 0.01f);
  }
}

// One unit must have both the mission and the weapon. DoPhase and FollowPhase ask this before
// NuclearStrike, which clears the nuke of the wing it spends.
bool BombardmentAttackerSide::IsNuclearStrike() const {
  for (auto* n = units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->mission.type == MISSION_NUKE && CarriesNuke(*n->value)) return true;
  return false;
}

// Runs in two parts. Every machine shows the blast and spends the weapon; past the authority test
// the host alone strikes the units, then sends the dissent and the damage to province, manpower,
// forts and buildings. All amounts grow with N, the nuke_damage of the first unit's owner.
void BombardmentAttackerSide::NuclearStrike() {
  Combat& battle = *combat;
  Province* p = battle.GetProvince();
  if (!p) return;
  // What every machine shows and spends; the host alone deals the effects after it.
  ShowNukeBlast(p->GetId());
  PlaySoundEffect(kSoundNuke);
  if (p->controller) NotifyPlayer(kMessageNuke, p->controller->GetIndex(), p->GetName(), p->GetName(), p->GetId());
  Division* wing = nullptr;
  for (auto* n = units.GetHead(); n && !wing; n = n->next) {
    if (n->deleted || !n->value || !CarriesNuke(*n->value)) continue;
    for (auto* d = n->value->divisions.GetHead(); d && !wing; d = d->next)
      if (!d->deleted && d->value && d->value->CarriesNuke()) wing = d->value;
  }
  // One strike spends one weapon, that of the first wing found carrying one; others keep theirs.
  if (wing && wing->IsAirWing()) static_cast<AirWing*>(wing)->nuke = 0;
  if (!IsAuthority()) return;

  const Unit* first = nullptr;
  for (auto* n = units.GetHead(); n && !first; n = n->next)
    if (!n->deleted) first = n->value;
  // Without an owner N is 0: divisions then lose no strength, though still their organisation.
  const float N = first && first->owner ? first->owner->nuke_damage : 0.0f;
  // Kept so that the battle can be looked for again once the units have been struck.
  const TypedId battleId = battle.GetId();

  // The victims: everything in the province but the strike's own air units, and the ships in port.
  std::vector<TypedId> victims;
  // Only air units of this side are spared, so land troops in the province are struck whoever owns
  // them. Ids are kept instead of pointers, which the events could leave dangling.
  auto consider = [&](Unit* u) {
    if (!u || (u->IsAir() && Contains(u))) return;
    victims.push_back(*u->GetTypedId());
  };
  if (UnitStack* stack = p->GetUnits())
    for (auto* n = stack->GetHead(); n; n = n->next)
      if (!n->deleted) consider(n->value);
  if (PortMarker* port = p->GetPort())
    for (auto* n = port->units.GetHead(); n; n = n->next)
      if (!n->deleted) consider(n->value);
  for (const TypedId& id : victims) {
    // Each event may take units away: the unit is found again by its id.
    auto* victim = dynamic_cast<Unit*>(FindObject(id));
    if (!victim) continue;
    std::vector<TypedId> divisions;
    for (auto* d = victim->divisions.GetHead(); d; d = d->next)
      if (!d->deleted && d->value) divisions.push_back(*d->value->GetTypedId());
    for (const TypedId& divisionId : divisions) {
      // The draw makes f run from 0.1 to 0.6 when N is 1, so no unit is lost outright. With N at 2
      // it runs from 0.2 to 1.2, and a draw of 0.8 or more reaches 1.
      const float f = (Draw01() + 0.2f) * N * 0.5f;
      auto* u = dynamic_cast<Unit*>(FindObject(id));
      // The whole unit is gone, so its remaining divisions need no turn.
      if (!u) break;
      // Below 1, f is the share of strength the division loses, along with all its organisation.
      // From 1 up the draw strikes the whole unit: one in combat is taken out of its battles,
      // otherwise one with an owner is deleted.
      if (f < 1.0f) {
        if (auto* d = dynamic_cast<Division*>(FindObject(divisionId))) {
          auto* losses = new DivisionLossesEvent(CKQEVT_DIVISION_LOSSES, divisionId);
          losses->Record().strengthLoss = PayloadBits(d->strength * f);
          losses->Record().organisationLoss = PayloadBits(d->organisation);
          SendNow(losses);
        }
      } else if (u->IsInCombat() || !u->currentCombat.IsNull()) {
        CombatServer::RemoveUnitFromBattles(u);
      } else if (u->owner) {
        auto* gone = new EventSize22(CKQEVT_UNITDELETE, *u->owner->GetTypedId());
        gone->Record().unit = id;
        gone->Record().leaderGoes = 1;
        gone->Record().convert = 0;
        SendNow(gone);
      }
    }
  }
  // Taking units away can end this battle, and the rest reads the side's own members. The effects
  // on the province are skipped in that case.
  if (!FindCombat(battleId)) return;

  const float g = p->GetNuclearTargetValue() * N * 0.5f;
  auto dissent = [](Country* c, float change) {
    if (!c) return;
    auto* event = new DissentEvent(CKQEVT_NUKEDISSENT, *c->GetTypedId());
    event->Record().change = PayloadBits(change);
    SendQueued(event);
  };
  // The dissent of the struck controller changes by g and that of the wing's owner the opposite
  // way by nine tenths of it: a target value of 10 with N at 1 gives 5 and -4.5.
  dissent(p->controller, g);
  dissent(wing ? wing->owner : nullptr, -0.9f * g);

  float improvements[kImprovementKindCount] = {};
  // Each kind has its own draw and loses a quarter to a half of its level for each point of N:
  // level 8 with N at 1 loses 2 to 4.
  for (int32_t k = 0; k < kImprovementKindCount; ++k) {
    const ProvinceImprovement* b = p->GetImprovement(k);
    improvements[k] = (Draw01() + 1.0f) * (b ? b->currentLevel : 0.0f) * N * 0.25f;
  }
  const float oil = (Draw01() + 1.0f) * p->oil * N * 0.25f;
  const float metal = (Draw01() + 1.0f) * p->metal * N * 0.25f;
  const float energy = (Draw01() + 1.0f) * p->energy * N * 0.25f;
  const float rare = (Draw01() + 1.0f) * p->rare_materials * N * 0.25f;
  SendQueued(NewDamageEvent(*p, country, improvements, oil, rare, metal, energy, 0));

  auto* men = new ChangeIncomeProvinceEvent(CKQEVT_CHANGE_MANPOWER_PROVINCE, *p->GetTypedId());
  // The sign is turned because the event carries a change, and manpower is to fall.
  men->Record().value = PayloadBits(-((Draw01() + 1.0f) * static_cast<float>(p->manpower) * N * 0.25f));
  SendQueued(men);

  auto* forts = new FortressDamageEvent(CKQEVT_FORTRESS_DAMAGE, *p->GetTypedId());
  const float land = (Draw01() + 1.0f) * p->GetLandFortLevel() * N * 0.25f;
  const float coast = (Draw01() + 1.0f) * p->GetCoastalFortLevel() * N * 0.25f;
  // Forts lose whole levels only: level 5 with a draw of 0.5 and N at 1 gives 1.875, sent as 1.
  // The bound keeps the conversion in range.
  forts->Record().landFortDamage = static_cast<uint32_t>(static_cast<int32_t>(std::min(land, 1.0e6f)));
  forts->Record().coastalFortDamage = static_cast<uint32_t>(static_cast<int32_t>(std::min(coast, 1.0e6f)));
  SendQueued(forts);

  Country* holder = p->controller;
  // The remaining events are addressed to the controller, so a province without one gets none of
  // them.
  if (!holder) return;
  auto building = [&](int32_t kind, float amount) {
    auto* event = new AddBuildingEvent(CKQEVT_ADD_BUILDING, *holder->GetTypedId());
    event->Record().kind = static_cast<uint32_t>(kind);
    event->Record().amount = PayloadBits(amount);
    event->Record().province = p->GetId();
    SendQueued(event);
  };
  if (const float size = p->GetIndustry(); size > 0.0f) {
    // Size 4 with N at 4 and a draw of 0.5 would lose 6; the loss is cut to 3.9.
    float i = (Draw01() + 1.0f) * size * N * 0.25f;
    // Industry keeps a tenth.
    if (size - i < 0.1f) i = size - 0.1f;
    building(kIndustry, -i);
  }
  // The amount is sent in hundredths: infrastructure 0.8 with a draw of 0 and N at 1 sends -20.
  building(kInfrastructure, -((Draw01() + 1.0f) * p->GetInfrastructure() * 100.0f * N * 0.25f));
  if (p->points > 1) {
    auto* keypoints = new ProvinceKeypointsEvent(CKQEVT_PROVINCE_KEYPOINTS, *holder->GetTypedId());
    keypoints->Record().province = p->GetId();
    // The difference is negative and travels as its unsigned bit pattern: 5 points send -4.
    keypoints->Record().points = static_cast<uint32_t>(1 - p->points);
    SendQueued(keypoints);
  }
}

// ---- Bombardment ----

void Bombardment::SpendOnStocks(const float stocks[4], float sums[4], float damage) {
  // Damage flows from one stock to the next. With stocks of 5.5 and 10 and damage 8, the first is
  // emptied but takes only its whole 5 off the damage, and the second loses the remaining 3. A
  // stock with less than one unit left is emptied without using up any damage.
  for (int i = 0; i < 4; ++i) {
    if (!(damage > 0.0f) || !(stocks[i] - sums[i] > 0.0f)) continue;
    const float whole = std::trunc(stocks[i] - sums[i]);
    sums[i] = damage <= whole ? sums[i] + damage : stocks[i];
    damage -= whole;
  }
}

// Only naval and port strikes over land hurt installations as well; over ocean or river there is
// no province damage and no closing report.
bool Bombardment::TargetsProvince() const {
  if (kind != kNavalStrike && kind != kPortStrike) return false;
  const Province* p = GetProvince();
  return p && p->terrain != kTerrainOcean && p->terrain != kTerrainRiver;
}

std::vector<Division*> Bombardment::StrikingDivisions() const {
  std::vector<Division*> out;
  const bool carriersOnly = IsCarrierStrike(kind);
  ForEachDivision(attacker->GetUnits(), [&](Unit&, Division& d) {
    if (!carriersOnly || d.IsCarrier()) out.push_back(&d);
  });
  return out;
}

// All volleys are fired at one list of divisions, gathered beforehand. The attackers' phase is
// then closed at once, before the strike goes on; without anti-aircraft guns none of this happens.
void Bombardment::FireAntiAirAtAttackers(int volleys, bool noStrengthLoss) {
  Province* p = GetProvince();
  if (!p || !(p->GetAntiAirLevel() > 0.0f)) return;
  List<Division*> list;
  for (Division* d : StrikingDivisions()) list.AddTail(d);
  for (int i = 0; i < volleys; ++i) p->FireAntiAir(list, noStrengthLoss);
  attacker->EndPhase();
}

void Bombardment::DoPhase() {
  ResetPhaseFlags();
  ++phase;
  firstPhase = 0;
  AnnouncePhase();
  // The count is raised first, so phases 1 to 5 are fought and the sixth call only brings the
  // result.
  if (phase > 5) {
    Result();
    return;
  }
  FireAntiAirAtAttackers(kind == kNavalStrike || kind == kPortStrike ? 2 : 1, IsCarrierStrike(kind));
  if (TargetsProvince()) DamageProvince();
  // Anti-aircraft fire and province damage come first, then both sides fire before either one's
  // phase is closed.
  attacker->Fire(*defender);
  defender->Fire(*attacker);
  attacker->EndPhase();
  defender->EndPhase();
  FinishPhase(*this);
}

void Bombardment::DamageProvince() {
  Province* p = GetProvince();
  if (!p) return;
  DamageSums sums;
  ForEachDivision(attacker->GetUnits(), [&](Unit& u, Division& d) {
    uint32_t mission = u.mission.type;
    // A ship without a mission of its own strikes the port, since an unknown mission would do no
    // damage.
    if (d.IsShip() && mission == MISSION_NONE) mission = kMissionNavalPortStrike;
    const int32_t hits = InstallationHits(d, mission);
    for (int32_t h = 0; h < hits; ++h) ApplyHit(*p, sums, mission, static_cast<float>(RandomMod(3) + 1) * 0.01f);
  });
  SendQueued(NewDamageEvent(*p, attacker->country, sums.improvement, sums.oil, sums.rare, sums.metal, sums.energy, 0));
  // The phase's own sums have gone out with the event; these totals run over the whole battle and
  // serve the report in Result. Infrastructure alone is held at 1 here.
  for (int32_t k = 0; k < kImprovementKindCount; ++k) improvementDamage[k] += sums.improvement[k];
  improvementDamage[kInfrastructure] = std::min(improvementDamage[kInfrastructure], 1.0f);
  oilDamage += sums.oil;
  rareMaterialsDamage += sums.rare;
  metalDamage += sums.metal;
  energyDamage += sums.energy;
}

void Bombardment::Result() {
  // Only the host settles the battle, and only once, so the phases may call this without asking
  // whether it has ended.
  if (!IsAuthority() || ended) return;
  // The sides' retreats below must not end the battle a second time.
  const uint8_t wasInHandler = inHandler;
  inHandler = 1;
  bool portWithoutBase = false;
  const Province* p = GetProvince();
  const ProvinceImprovement* base = p ? p->GetNavalBase() : nullptr;
  const bool noBase = !base || base->currentLevel <= 0.0f;
  for (auto* n = attacker->GetUnits().GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    const uint32_t mission = n->value->mission.type;
    // With no standing naval base there was nothing for a port strike to damage, so the closing
    // report is left out.
    if ((mission == kMissionPortStrike || mission == kMissionNavalPortStrike) && noBase) portWithoutBase = true;
    if (!IsCarrierStrike(kind)) continue;
    for (auto* d = n->value->divisions.GetHead(); d; d = d->next)
      if (!d->deleted && d->value && d->value->IsCarrier()) d->value->pendingOrganisationLoss += 10.0f;
  }
  attacker->EndPhase();
  // What the report needs is copied before Combat::Result settles the battle, because its sides
  // are not read again afterwards.
  const bool nuclear = attacker->IsNuclearStrike();
  const bool targets = TargetsProvince();
  const uint32_t attackingCountry = attacker->country;
  float totals[kImprovementKindCount];
  std::memcpy(totals, improvementDamage, sizeof totals);
  const float oil = oilDamage, rare = rareMaterialsDamage, metal = metalDamage, energy = energyDamage;
  Combat::Result();
  inHandler = wasInHandler;
  if (nuclear || !targets || portWithoutBase || !p) return;
  // Marked as a report only, since each phase has already sent its share of this damage.
  SendQueued(NewDamageEvent(*p, attackingCountry, totals, oil, rare, metal, energy, 1));
}

// ---- StratBombardment ----

void StratBombardment::DoPhase() {
  const Province* p = GetProvince();
  // A nuclear strike takes a single phase, with no anti-aircraft fire, and goes straight to the
  // result. A province without a controller is bombed in the ordinary way instead.
  if (attacker->IsNuclearStrike() && p && p->controller) {
    ++phase;
    firstPhase = 0;
    AnnouncePhase();
    attacker->NuclearStrike();
    Result();
    return;
  }
  ResetPhaseFlags();
  ++phase;
  firstPhase = 0;
  AnnouncePhase();
  // Phases 1 to 3 bomb and the fourth call ends the battle. The sides never fire at each other
  // here; the attackers face only the anti-aircraft guns.
  if (phase >= 4) {
    Result();
    return;
  }
  FireAntiAirAtAttackers(1, false);
  DamageProvince();
  FinishPhase(*this);
}

void StratBombardment::FollowPhase() {
  // The strike's picture and spent weapon reach the other players with the phase.
  const Province* p = GetProvince();
  // The conditions match those of DoPhase, so all machines agree on whether the weapon was used.
  // Phase 0 limits it to the battle's start, and the test has to come before Combat::FollowPhase
  // takes over the phase.
  if (phase == 0 && attacker->IsNuclearStrike() && p && p->controller) attacker->NuclearStrike();
  Combat::FollowPhase();
}
