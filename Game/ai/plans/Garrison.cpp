#include "ai/plans/Garrison.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/agents/King.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/GarrisonPrefs.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/RequestHelpers.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "world/LocalPlayerSide.h"
#include "world/PathSearch.h"
#include "world/Province.h"

namespace {

// One default object lives for the rest of the run, so Prefs can return a reference even without a
// country or its preferences.
const GarrisonPrefs& DefaultPrefs() {
  static const GarrisonPrefs prefs;
  return prefs;
}

int Divisions(const Unit* unit) { return unit ? static_cast<int>(unit->divisions.GetCount()) : 0; }

bool Alive(const Unit* unit) { return unit && !unit->ignoreEvents && !unit->deleteRequested; }

// Copies the pointers out, so a loop body may hand over or remove units without disturbing the
// walk. The units themselves are not copied and may have stopped being alive, which is why
// order-giving callers still test Alive.
template <class T>
std::vector<T*> Snapshot(const List<T*>& list) {
  std::vector<T*> out;
  for (const ListNode<T*>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) out.push_back(n->value);
  return out;
}

}  // namespace

// ---- Passable neighbours

bool garrison::HasPassableNeighbour(const Province* province) {
  return AnyPassableNeighbour(province, [](const Province&) { return true; });
}

int garrison::CountDivisions(const Unit* unit) { return Divisions(unit); }

// ---- Life cycle

void Garrison::Activate() {
  CAIPlan::Activate();
  priority = 100.0f;
  // Starts the chain of ticks; after this each tick schedules its successor.
  ScheduleTick(1, 0);
}

// Null when the owner is missing or is not a King, so callers have to test the result.
King* Garrison::GetKing() const { return dynamic_cast<King*>(const_cast<Garrison*>(this)->GetOwner()); }

KingMapMemory& Garrison::MapMemory(King* king) {
  static KingMapMemory kingless;
  return king ? king->GetMapMemory() : kingless;
}

const GarrisonPrefs& Garrison::Prefs() const {
  return country && country->ai_preferences ? country->ai_preferences->garrison : DefaultPrefs();
}

bool Garrison::ReceiveArmy(LandUnit* army) {
  // False means refused and not added: no army, or one with a locked division.
  if (!army || army->HasLockedDivision()) return false;
  // One already guarding where it stands keeps the duty the tick would give it again, and one
  // marching keeps its march: the tick sends it on where it is needed, and a game loaded while
  // the computer's armies march saves the same.
  const bool guarding = army->mission.type == MISSION_ANTI_PARTISAN && army->mission.target == army->location &&
                        !army->IsMoving();
  const bool marching = army->mission.type == MISSION_NONE && army->IsMoving();
  if (Alive(army) && !guarding && !marching) {
    army->mission.IssueNoMission(army);
    army->Stop();
  }
  AddUnit(army);
  return true;
}

// The mission is cancelled only while this plan still commands the army, so orders given by a new
// agent survive. The army leaves the list in either case.
void Garrison::ReleaseArmy(LandUnit* army) {
  if (!army) return;
  // Without a mission there is nothing to cancel, and the order would halt a march the
  // garrison has just sent the army on.
  if (Alive(army) && army->GetAIAgent() == this && army->mission.type != MISSION_NONE)
    army->mission.IssueNoMission(army);
  armies.Remove(army);
}

bool Garrison::ReceiveAir(AirUnit* air) {
  if (!air) return false;
  AddUnit(air);
  return true;
}

bool Garrison::ReceiveFleet(NavalUnit* fleet) {
  if (!fleet) return false;
  AddUnit(fleet);
  return true;
}

// ---- The tick

void Garrison::NotifyTick(int) {
  // A tutorial's halt lasts the rest of the game: no further tick is needed.
  if (ComputerOpponentsHalted()) return;
  TraceTick("garrison");
  if (IsActive() && country && !country->IsUnderPlayerMilitaryControl()) {
    Distribute();
    GiveAntiPartisanOrders();
  }
  ScheduleTick(1 + platform::AuthorityRand() % 2, 0);
}

void Garrison::GiveAntiPartisanOrders() {
  const GameDate today = GetGameDate();
  for (LandUnit* army : Snapshot(armies)) {
    if (!Alive(army) || army->IsMoving() || army->location == 0 || army->GetAIAgent() != this) continue;
    // An army already on this duty here keeps its mission and is not ordered afresh on every tick.
    if (army->mission.type == MISSION_ANTI_PARTISAN && army->mission.target == army->location) continue;
    army->mission.IssueOrder(army, MISSION_ANTI_PARTISAN, army->location, 1.0f, 1, 1, today, GameDate(), 1);
  }
}

// ---- Units given back

void Garrison::ReleaseUnits(bool keepHomeGuards) {
  CAIAgent* owner = GetOwner();
  if (!owner) return;
  if (!keepHomeGuards) {
    List<Unit*> all;
    for (LandUnit* army : Snapshot(armies)) all.AddTail(army);
    HandOverUnits(owner, &all);
  } else {
    const uint32_t capital = country ? country->GetSupplyCapital() : 0;
    for (LandUnit* army : Snapshot(armies)) {
      const Province* at = army->GetProvince();
      // Home guards are armies at the supply capital or in a province with a beach. An army
      // without a province fails the first test and is handed over.
      if (at && (army->location == capital || at->beaches > 0)) continue;
      owner->ReceiveArmy(army);
    }
  }
  List<Unit*> air;
  for (AirUnit* unit : Snapshot(airUnits)) air.AddTail(unit);
  HandOverUnits(owner, &air);
}

LandUnit* Garrison::CreateArmy(int provinceId, Country* controller) {
  // Zero and negative ids are refused before the cast, which would turn -1 into a huge index.
  return provinceId > 0 ? RaiseArmy(static_cast<uint32_t>(provinceId), controller) : nullptr;
}

// With 5 divisions and keep 2, three move to a new army in the same province. A keep of 0 or less
// counts as 1, so the old army is never emptied.
void Garrison::SplitKeeping(LandUnit* army, int keep) {
  if (!army || Divisions(army) <= std::max(keep, 1)) return;
  if (LandUnit* part = CreateArmy(static_cast<int>(army->location), army->GetController()))
    MoveDivisions(army, part, keep);
}

void Garrison::MoveDivisions(LandUnit* from, LandUnit* into, int keep) {
  if (!from || !into || !country) return;
  // Divisions are chosen first and posted afterwards, so the posts cannot change the list while it
  // is being walked.
  std::vector<Division*> moving;
  int left = Divisions(from);
  for (ListNode<Division*>* n = from->divisions.GetHead(); n && left > keep && left > 1; n = n->next)
    if (Division* d = n->deleted ? nullptr : n->value) {
      moving.push_back(d);
      --left;
    }
  for (Division* d : moving) PostAddDivision(*country->GetTypedId(), *into->GetTypedId(), d);
}

// Takes divisions from the head of the list until the target has enough or the source is down to
// one. With want 5, a target of 2 and a source of 3, two move: the target ends at 4 and the source
// at 1.
void Garrison::FillTo(LandUnit* from, LandUnit* into, int want) {
  if (!from || !into || !country) return;
  std::vector<Division*> moving;
  int have = Divisions(into);
  int left = Divisions(from);
  for (ListNode<Division*>* n = from->divisions.GetHead(); n && have < want && left > 1; n = n->next)
    if (Division* d = n->deleted ? nullptr : n->value) {
      moving.push_back(d);
      ++have;
      --left;
    }
  for (Division* d : moving) PostAddDivision(*country->GetTypedId(), *into->GetTypedId(), d);
}

// ---- What the King and the foreign minister ask

void Garrison::PickArmies(int divisions, int provinceId, List<LandUnit*>* out) {
  if (!out || divisions < 1) return;
  // Wanting 5 with armies of 3 and then 4 found: the first is taken whole, leaving 2, and the
  // second is split to supply those 2. If the search runs dry, the list simply holds fewer
  // divisions than asked.
  int wanted = divisions;
  while (wanted > 0) {
    // The output list doubles as the exclusion list, so no army is picked twice, nor one the
    // caller had already put there.
    LandUnit* army = FindArmyFor(provinceId, out);
    if (!army) return;
    const int size = Divisions(army);
    // An army under another controller is taken whole even when too large. That can push wanted
    // below 0, which ends the loop just as 0 does.
    if (size <= wanted || army->GetController() != country) {
      out->AddTail(army);
      wanted -= size;
      if (size < 1) return;  // an empty army would be found again
      continue;
    }
    LandUnit* part = CreateArmy(static_cast<int>(army->location), country);
    if (!part) return;
    // The army is larger than wanted here, so at least one division stays behind after the move.
    FillTo(army, part, wanted);
    out->AddTail(part);
    return;
  }
}

LandUnit* Garrison::FindArmyFor(int provinceId, const List<LandUnit*>* exclude) {
  Province* target = GetProvince(static_cast<uint32_t>(provinceId));
  if (!target || !country || !target->area_object) return nullptr;
  AccessibleAreaCost rule(country);
  // Built once from the target's area and then asked for each army, which saves a search per
  // candidate.
  const AreaReach reach(target->area_object, rule);
  LandUnit* best = nullptr;
  float bestScore = 0.0f;
  for (LandUnit* army : Snapshot(armies)) {
    const Province* at = army->GetProvince();
    if (!Alive(army) || !at || army->HasGarrison() || army->IsInCombat() || army->retreat) continue;
    if (exclude && exclude->Contains(army)) continue;
    if (!at->area_object || !reach.Reaches(at->area_object)) continue;
    // The lowest score wins and ties keep the earlier army. A mostly mechanised army with an HQ at
    // distance 100 scores 100 - 10 - 15 = 75 and beats a plain one at 80, if both are at full
    // strength and under the country's control.
    float score = GetProvinceDistance(target->GetId(), army->location);
    if (army->IsMostlyMechanised()) score -= 10.0f;
    if (army->HasHQ()) score -= 15.0f;
    score += army->GetAverageStrengthDeficit();
    if (army->GetController() != country) score += 15.0f;
    if (!best || score < bestScore) {
      best = army;
      bestScore = score;
    }
  }
  if (!best) return nullptr;
  Province* from = best->GetProvince();
  // An army already at the target, or standing where there is no infrastructure itself, is exempt
  // from the path test.
  if (from == target || from->HasNoInfrastructure()) return best;
  LandPathStrategy path;
  // Only the best-scored army has its path searched. If that fails the answer is null and no
  // runner-up is tried, which also ends the loop in PickArmies.
  if (PathFinder::FindPath(path, best, from, target) && !path.ContainsProvinceWithoutInfrastructure()) return best;
  return nullptr;
}

bool Garrison::IsSecureAgainst(uint32_t countryIndex) {
  if (!country || country->IsUnderPlayerMilitaryControl()) return true;
  if (country->IsAtWar()) return false;
  const Country* other = countryIndex < static_cast<uint32_t>(kCountryCount) ? CountryTable[countryIndex] : nullptr;
  int bordering = 0, held = 0;
  for (ListNode<uint32_t>* n = country->controlled_provinces.GetHead(); n; n = n->next) {
    Province* p = n->deleted ? nullptr : GetProvince(n->value);
    if (!p || !other) continue;
    if (!garrison::AnyPassableNeighbour(p,
                                        [&](const Province& q) { return q.owner && q.controller == other; }))
      continue;
    ++bordering;
    if (p->HasUnits()) ++held;
  }
  // With no border to man there is no way to reach the country overland: not ready for a war
  // on it, or a war wish would declare wars that no front can ever fight.
  if (bordering == 0) return false;
  if (static_cast<float>(held) / static_cast<float>(bordering) < 0.75f) return false;
  King* king = GetKing();
  for (ListNode<const void*>* a = country->tracked_objects.GetHead(); a; a = a->next) {
    const CountryArea* area = a->deleted ? nullptr : TrackedArea(a->value);
    if (!area) continue;
    int own = 0;
    for (const ListNode<Province*>* p = area->provinces.GetHead(); p; p = p->next)
      if (Province* province = p->deleted ? nullptr : p->value)
        if (UnitStack* units = province->GetUnits())
          for (ListNode<Unit*>* u = units->GetHead(); u; u = u->next)
            if (const Unit* unit = u->deleted ? nullptr : u->value; unit && unit->IsLand() && unit->owner == country)
              own += Divisions(unit);
    int hostile = 0;
    for (const ListNode<AreaLink*>* l = area->links.GetHead(); l; l = l->next) {
      const Area* next = !l->deleted && l->value ? l->value->area : nullptr;
      if (!next || next->kind != Area::kCountryKind || !next->GetController() || next->GetController() != other) continue;
      if (king) hostile += king->CountHostileDivisions(next);
    }
    if (hostile > own) return false;
  }
  return true;
}

// ---- Threats and needs

float Garrison::GetThreatOf(const Country* other) const {
  if (!other || !country || other == country) return 0.0f;
  const GarrisonPrefs& prefs = Prefs();
  // Reasons do not add up; the largest one that applies is the threat. With 20 for an opposing
  // alliance and 35 for a human border the result is 35.
  float t = 0.0f;
  // Two countries without an alliance compare equal here, so the human border test below asks
  // about a missing alliance separately.
  const bool sameAlliance = other->alliance == country->alliance;
  if (other->alliance && !sameAlliance) t = static_cast<float>(prefs.opposing_alliance);
  if (other->IsAtWar() && !sameAlliance) t = std::max(t, static_cast<float>(prefs.unstable_border));
  if (!country->alliance && other->claims[country->GetIndex()] != 0)
    t = std::max(t, static_cast<float>(prefs.claim_threat));
  if (!other->IsComputerControlled() && (!country->alliance || !sameAlliance))
    t = std::max(t, static_cast<float>(prefs.human_border));
  for (const CountryValue& entry : prefs.country_priorities) {
    if (entry.country != other->GetIndex()) continue;
    // A positive priority can only raise the threat, a negative one replaces it with -1, and 0
    // changes nothing. JudgeNeighbour ignores records that are not above 0, so -1 takes that
    // neighbour out.
    if (entry.value > 0)
      t = std::max(t, static_cast<float>(entry.value));
    else if (entry.value < 0)
      t = -1.0f;
  }
  return t;
}

void Garrison::RebuildNeighbourThreats() {
  neighbourThreats.clear();
  if (!country) return;
  const uint32_t epoch = Province::GetBorderEpoch();
  const uint64_t version = country->owned_provinces.GetVersion();
  // Walking every owned province is the costly part, so the counts are kept until the border epoch
  // or the version of the owned list differs from the stored one.
  if (!bordersCounted || borderCountEpoch != epoch || borderCountVersion != version) {
    borderCounts.clear();
    for (ListNode<uint32_t>* n = country->owned_provinces.GetHead(); n; n = n->next) {
      const Province* p = n->deleted ? nullptr : GetProvince(n->value);
      if (!p) continue;
      garrison::ForEachPassableNeighbour(p, [&](Province& q) {
        // Counts links, not provinces: a foreign province touching two of ours adds 2 to its
        // owner's record.
        if (!q.owner || q.owner == country) return;
        const uint32_t index = q.owner->GetIndex();
        for (BorderCount& record : borderCounts)
          if (record.neighbour->GetIndex() == index) {
            ++record.count;
            return;
          }
        borderCounts.push_back({q.owner, 1});
      });
    }
    bordersCounted = true;
    borderCountEpoch = epoch;
    borderCountVersion = version;
  }
  // The threats themselves follow alliances, wars and claims: weighed anew every pass.
  for (const BorderCount& record : borderCounts)
    neighbourThreats.push_back(
        {record.neighbour->GetIndex(), GetThreatOf(record.neighbour), record.count, 0});
}

float Garrison::EvaluateProvince(Province* p) { return EvaluateProvince(p, GetKing()); }

float Garrison::EvaluateProvince(Province* p, King* king) {
  if (!p || !country) return 0.0f;
  // Serves a single province. A caller weighing many should share one Weighing, which holds the
  // common values and the neighbour verdicts.
  Weighing with(*this, king);
  return EvaluateProvince(p, with);
}

// Reads once what stays the same for all provinces of a pass. The atWar value uses fronts, so
// fronts must be declared before it in the class; atWar is therefore false without a King or
// without fronts, even during a war.
Garrison::Weighing::Weighing(const Garrison& plan, King* k)
    : king(k),
      fronts(k && !k->GetFronts().IsEmpty()),
      atWar(fronts && plan.country && plan.country->IsAtWar()),
      supplyCapital(plan.country ? plan.country->GetSupplyCapital() : 0),
      capitalArea(plan.country ? plan.country->GetCapitalArea() : nullptr),
      prefs(plan.Prefs()),
      battleEpoch(GetBattleEpoch()),
      revoltEpoch(GetRevoltRiskEpoch()) {}

uint16_t Garrison::JudgeNeighbour(const Country& c, Weighing& with) const {
  const uint32_t index = c.GetIndex();
  uint16_t side = Weighing::kOwnSide;
  // Allies and countries whose master is this one count as the own side and get no further marks.
  if (!country->relations.IsAllied(index) && c.GetMasterIndex() != country->GetIndex()) {
    side = Weighing::kForeign;
    if (with.king && with.king->IsHostileListed(index)) side |= Weighing::kListed;
    for (size_t i = 0; i < neighbourThreats.size(); ++i)
      if (neighbourThreats[i].countryIndex == index && neighbourThreats[i].threat > 0.0f) {
        // The record's position is stored plus one, so 0 can mean no record: the third entry, i =
        // 2, is stored as 3. Rebuilding the threats would make stored positions stale.
        side |= static_cast<uint16_t>((i + 1) << Weighing::kRecordShift);
        break;
      }
  }
  // Once the table is full a verdict is still returned, only not remembered.
  if (with.judged < Weighing::kJudgedKept) with.sides[with.judged++] = {&c, side};
  return side;
}

// The weighing itself is beside the need list that weighs every province (GarrisonDistribute.cpp).
float Garrison::EvaluateProvince(Province* p, Weighing& with) {
  // The null test comes first, so a slot is looked up only for a real province.
  return p ? EvaluateProvince(p, with, garrison::detail::SlotOf(p)) : 0.0f;
}
