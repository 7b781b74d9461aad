#include "rules/Combat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/Log.h"
#include "engine/PatternPlayer.h"
#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/BattleHistory.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/CombatBlock.h"
#include "rules/CombatServer.h"
#include "rules/RequestHelpers.h"
#include "rules/War.h"
#include "world/LocalPlayerSide.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

constexpr uint32_t kRebelCountry = 283;
constexpr int32_t kTraitTrickster = 4;
constexpr int32_t kTraitSpotter = 13;
// Fire stops collecting targets at this number, so enemy divisions further down the list cannot be
// hit by that side in that round.
constexpr uint32_t kMaxTargets = 1024;
constexpr uint32_t kMissionAmphibiousAssault = 25;

// Both hooks stay null until the Install functions set them, so test the pointer before each call.
Combat::OutcomeNotice outcomeNotice = nullptr;
Combat::RetreatWish retreatWish = nullptr;

Unit* FindUnit(const TypedId& id) { return id.IsNull() ? nullptr : dynamic_cast<Unit*>(FindObject(id)); }

// The record of an event, or none when the payload is too short for it; a short one from
// the network is logged.
template <class P>
const P* BattleRecord(const CKQEvent* event) {
  if (const P* record = RecordOf<P>(event)) return record;
  SaveDebugLog("Battle event %u dropped: %u bytes\n", event->GetType(), event->GetPayloadCapacity());
  return nullptr;
}

// The side's units as they stand now: events run while the list is walked change it.
std::vector<Unit*> Snapshot(const UnitList& list) {
  std::vector<Unit*> out;
  out.reserve(list.GetCount());
  for (auto* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) out.push_back(n->value);
  return out;
}

// Needed after Snapshot: an event run for one unit can remove another, so callers compare the
// pointer with the live list before they use the next entry.
bool Listed(const UnitList& list, const Unit* unit) { return list.Contains(const_cast<Unit*>(unit)); }

// The event is addressed to the battle and runs at once, so after this call the unit, and the
// side's list, may have changed.
void SendCombatUnitEvent(uint16_t type, Combat& battle, Unit& unit, bool attackerFlag) {
  auto* event = new CombatUnitEvent(type, battle.GetId());
  event->Record().battle = battle.GetId();
  event->Record().unit = *unit.GetTypedId();
  event->Record().attacker = attackerFlag ? 1 : 0;
  ExecEventNetLocal(event);
}

CombatCreateEvent* NewBattleEvent(uint16_t type, const TypedId& receiver, const Combat& battle) {
  auto* event = new CombatCreateEvent(type, receiver);
  event->Record().kind = battle.kind;
  event->Record().battle = battle.GetId();
  event->Record().date = GetGameDate();
  return event;
}

// A non-empty list all of whose units may fight the unit.
bool CanAllEngage(const UnitList& list, const Unit* unit, const Combat& battle) {
  bool any = false;
  for (auto* n = list.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    if (!n->value->CanFight(unit, &battle)) return false;
    any = true;
  }
  // False for an empty list, so in ConsiderJoin a side that has lost its units draws no new
  // opponents.
  return any;
}

// Some unit of the list is an enemy of the unit.
bool HasEnemyOf(const UnitList& list, const Unit* unit) {
  for (auto* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsEnemyOf(unit)) return true;
  return false;
}

bool IsInvolved(const CombatSide& side) {
  for (uint32_t c : side.countries)
    if (const Country* country = GetCountryByIndex(static_cast<int32_t>(c)))
      if (country->IsLocalPlayer() || country->IsReportingToPlayer()) return true;
  return false;
}

bool HasRebelUnit(const UnitList& list) {
  for (auto* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->owner && n->value->owner->GetIndex() == kRebelCountry) return true;
  return false;
}

// A factor of 1.0 is neutral, because RollSurprise subtracts 1 before scaling. A missing country
// therefore adds nothing, and kinds other than land and air combat read the naval factor.
float SurpriseOf(const Country* country, uint32_t kind) {
  if (!country) return 1.0f;
  if (kind == kLandCombat) return country->land_surprise;
  if (kind == kAirCombat) return country->air_surprise;
  return country->naval_surprise;
}

// The side's best leader for surprise: the smallest score, a later one only when smaller.
const Leader* SurpriseLeader(const UnitList& units) {
  const Leader* best = nullptr;
  // Rank outweighs skill in the score: rank 1 with skill 5 gives 10 - 0.5 = 9.5, while rank 2 with
  // skill 5 and both traits gives 19.5 - 3 = 16.5, so the rank 1 leader is taken. The start value
  // lies far above such scores, and null is returned when the list holds no unit.
  double bestScore = 100000.0;
  for (auto* n = units.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    const Leader* l = n->value->GetLeader();
    double score = l->rank * 10.0 - l->skill * 0.1;
    if (l->HasTrait(kTraitTrickster)) score -= 2.0;
    if (l->HasTrait(kTraitSpotter)) score -= 1.0;
    if (score < bestScore) {
      bestScore = score;
      best = l;
    }
  }
  return best;
}

int RandomMod(int n) { return n > 0 ? platform::AuthorityRand() % n : 0; }

// Message numbers that Start hands to Notify: attacked when the defending side involves the
// player, attacks when the attacking side does. The table is indexed by the raw battle kind, so
// Start must turn away unknown kinds before it reads a row.
struct StartMessage {
  int32_t attacked;
  int32_t attacks;
};
// By kind 1..8; kind 6 has none.
constexpr StartMessage kStartMessages[9] = {{0, 0},     {138, 137}, {136, 135}, {140, 139}, {147, 146},
                                             {149, 148}, {0, 0},     {136, 135}, {136, 135}};

}  // namespace

// A name's position in the table is its modifier index, so the order may change only together with
// the kBattleModifier constants. An index past the end gives null.
const char* GetBattleModifierName(uint32_t index) {
  static const char* const kNames[kBattleModifierCount] = {
      "BM_AMPH_PENALTY",     "BM_BASE_PROXIMITY",     "BM_BLIZZARD",         "BM_CARRIER_DOCTRINE",
      "BM_DISSENT",          "BM_DIVISION_PENALTY",   "BM_DUGIN_MODIFIER",   "BM_ENCIRCLEMENT_PENALTY",
      "BM_ENVELOPMENT_PENALTY", "BM_FOREST",          "BM_FORT_MODIFIER",    "BM_FROZEN",
      "BM_HQ_NEARBY",        "BM_JUNGLE",             "BM_LEADER_BONUS",     "BM_MARSH",
      "BM_MOUNTAIN",         "BM_HILLS",              "BM_MUDDY",            "BM_NIGHT_MODIFIER",
      "BM_PARATROOP_PENALTY", "BM_RAIN",              "BM_RIVER_PENALTY",    "BM_SNOW",
      "BM_STORM_MODIFIER",   "BM_URBAN",              "BM_SHORE_BOMBARD",    "BM_NIGHT_FLYER",
      "BM_OFFENSIVE_DOCTRINE", "BM_DEFENSIVE_DOCTRINE", "BM_SUPERIOR_TACTITIAN", "BM_STACKING_PENALTY",
      "BM_DIFFICULTY",       "BM_LACK_OF_SUPPLIES",   "BM_DESERT",           "BM_WEATHER_EQ",
      "BM_MINISTER_MODS",    "BM_PANZER_LEADER",      "BM_COMMANDO",         "BM_SEAWOLF",
      "BM_MULTIPLE",         "BM_SURPRISE",           "BM_RADAR_STATION",    "BM_COMBINED_ARMS",
      "BM_BETTER_COMBINED_ARMS", "BM_EXPERIENCE",     "BM_INTERCEPT",        "BM_MISSION_EFFICIENCY",
      "BM_ESE",              "BM_AIRCOMBAT",          "BM_INTEL_ADVANTAGE",  "BM_FLEET_DESTROYER",
      "BM_TANK_BUSTER",      "BM_CARPET_BOMBER"};
  return index < kBattleModifierCount ? kNames[index] : nullptr;
}

Combat* FindCombat(const TypedId& id) { return id.IsNull() ? nullptr : dynamic_cast<Combat*>(FindObject(id)); }

// ---- CombatSide ----

CombatSide::CombatSide(bool attackerFlag) : isAttacker(attackerFlag ? 1 : 0) {}

CombatSide::~CombatSide() = default;

// Needs the back pointer that the Combat constructor sets, so a side cannot ask for its opponent
// before it belongs to a battle.
CombatSide& CombatSide::Opponent() const { return isAttacker ? *combat->defender : *combat->attacker; }

// Index 0 stands for no country. The index comes from the side's latest leader and outlives him,
// see SetLeader.
Country* CombatSide::GetCountry() const { return country ? GetCountryByIndex(static_cast<int32_t>(country)) : nullptr; }

bool CombatSide::HasCountry(uint32_t index) const {
  return std::find(countries.begin(), countries.end(), index) != countries.end();
}

// Works in two passes. The first adds up the divisions and takes the largest limit of one leader,
// not the sum of the limits: three units of 4 divisions with a best limit of 9 give 12 > 9 and set
// the penalty flag. The flag belongs to the battle, not to the side. The second pass computes each
// unit's modifiers with the count starting again from 0.
void CombatSide::PrepareRound(CombatSide& opposing) {
  divisionCount = 0;
  divisionLimit = 0;
  for (auto* n = units.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    divisionCount += n->value->divisions.GetCount();
    divisionLimit = std::max<uint32_t>(divisionLimit, static_cast<uint32_t>(std::max(0, n->value->GetLeader()->GetMaxDivisions())));
  }
  if (divisionCount > divisionLimit) combat->modifierFlags[kBattleModifierDivisionPenalty] = 1;
  divisionCount = 0;
  for (auto* n = units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) ComputeUnitModifiers(n->value, opposing);
}

// Picks a target for each division able to fight and lets it fire. In port and airbase strikes
// only carrier divisions of the attacker shoot, and the defender in turn can aim only at carriers;
// the other kinds have no such filter.
void CombatSide::Fire(CombatSide& opposing) {
  Combat& battle = *combat;
  const bool strike = battle.kind == kPortStrike || battle.kind == kAirbaseStrike;
  std::vector<Division*> targets;
  for (auto* n = opposing.units.GetHead(); n && targets.size() < kMaxTargets; n = n->next) {
    if (n->deleted || !n->value) continue;
    for (auto* d = n->value->divisions.GetHead(); d && targets.size() < kMaxTargets; d = d->next)
      if (!d->deleted && d->value && (!strike || isAttacker || d->value->IsCarrier())) targets.push_back(d->value);
  }
  // Shared by both sides: the attacker fires first in DoPhase and the defender's call then
  // overwrites the count. It is stored before the early return, so an empty target list leaves 0
  // here.
  battle.targetCount = static_cast<uint32_t>(targets.size());
  if (targets.empty()) return;
  Province* p = battle.GetProvince();
  // An attacker with targets also wears down a land fort, by 0.0001 per point of total strength:
  // 300 strength gives 0.03, and from 500 upwards the cap of 0.05 applies.
  if (isAttacker && p && p->GetLandFortLevel() > 0.0f) {
    const float d = std::min(0.05f, units.GetTotalStrength() * 0.0001f);
    auto* damage = new BombardDamageEvent(CKQEVT_BOMBARD_DAMAGE, *p->GetTypedId());
    damage->Record().attacker = country;
    // The float's bytes go into the slot unconverted, so whoever reads the record must read them
    // back as a float.
    std::memcpy(&damage->Record().improvementDamage[kLandFort], &d, sizeof d);
    ExecEventNetLocal(damage);
  }
  // Counts losses already pending in this round, so later shooters tend to leave finished targets
  // alone. Either value is enough: 30 strength with 30 pending still counts as alive while 10
  // organisation has only 4 pending.
  auto alive = [](const Division* t) {
    return t->strength - t->pendingStrengthLoss > 0.0f || t->organisation - t->pendingOrganisationLoss > 0.0f;
  };
  const int count = static_cast<int>(targets.size());
  for (auto* n = units.GetHead(); n; n = n->next) {
    Unit* unit = n->deleted ? nullptr : n->value;
    if (!unit) continue;
    for (auto* dn = unit->divisions.GetHead(); dn; dn = dn->next) {
      Division* d = dn->deleted ? nullptr : dn->value;
      if (!d || (strike && isAttacker && !d->IsCarrier()) || !d->CanFight()) continue;
      Division* target = nullptr;
      if (battle.kind == kNavalStrike) {
        // Half the shots look for the weakest living target and a quarter for the largest ship
        // class; the remaining quarter falls through to the random draw. So does a search that
        // finds nothing, as when each target has 200 strength or more, or no class index is above
        // 0.
        const int r = RandomMod(100);
        if (r < 50) {
          float least = 200.0f;
          for (Division* t : targets)
            if (alive(t) && t->strength - t->pendingStrengthLoss < least) {
              least = t->strength - t->pendingStrengthLoss;
              target = t;
            }
        } else if (r < 75) {
          int32_t largest = 0;
          for (Division* t : targets)
            if (alive(t) && t->GetShipClassIndex() > largest) {
              largest = t->GetShipClassIndex();
              target = t;
            }
        }
      } else if (battle.kind == kGroundStrike) {
        // Half the shots are aimed, the others fall through to the random draw. Mission type 10
        // looks for the lowest organisation above 0.01, read without pending losses; other
        // missions look for the lowest strength with pending losses taken off.
        if (RandomMod(100) < 50) {
          float least = 200.0f;
          const bool interdiction = unit->mission.type == 10;
          for (Division* t : targets) {
            const float v = interdiction ? t->organisation : t->strength - t->pendingStrengthLoss;
            if (alive(t) && (!interdiction || t->organisation > 0.01f) && v < least) {
              least = v;
              target = t;
            }
          }
        }
      }
      // Up to five random draws look for a living target. The fifth is accepted even if it is
      // finished, so target is never null when the division fires; the early return on an empty
      // list guarantees there is something to draw.
      for (int draw = 0; !target && draw < 5; ++draw) {
        Division* t = targets[static_cast<size_t>(RandomMod(count))];
        if (alive(t) || draw == 4) target = t;
      }
      d->Fire(d->attackMultiplier, target->defenceMultiplier, *target, isAttacker != 0, battle);
    }
  }
}

// Settles the round for this side: flushes pending losses, reports dead divisions, removes emptied
// units and asks for a retreat when the side is too weak. DamageFortress must have read the
// pending losses before this runs on the defender, because they are zeroed here.
void CombatSide::EndPhase() {
  Combat& battle = *combat;
  CombatSide& other = Opponent();
  bool pursue = false;
  if (isAttacker) {
    // The chance of pursuit is the attacker's lead in average organisation, out of 50: 60 against
    // 45 gives 15 in 50, and a lead of 50 or more is certain. It is rolled before this side's
    // losses are flushed.
    const auto n = static_cast<int>(std::lround(units.GetAverageOrganisation() - other.units.GetAverageOrganisation()));
    if (n > 0 && RandomMod(50) < n) pursue = true;
  }
  const bool cap = battle.kind == kGroundStrike || battle.kind == kNavalStrike || battle.kind == kStrategicStrike;
  for (Unit* unit : Snapshot(units)) {
    if (!Listed(units, unit)) continue;
    std::vector<Division*> divisions;
    for (auto* n = unit->divisions.GetHead(); n; n = n->next)
      if (!n->deleted && n->value) divisions.push_back(n->value);
    for (Division* d : divisions) {
      d->FlushLosses(cap);
      d->pendingStrengthLoss = 0.0f;
      d->pendingOrganisationLoss = 0.0f;
      d->parriesUsed = 0;
      // A division below 0.1 strength counts as destroyed. Its death is reported only on the host,
      // and only when the unit has an owner.
      if (d->strength < 0.1f) {
        // The credit goes to the hitter of the largest ship class; none among equals after the first.
        Division* killer = nullptr;
        // Starting from 0 means that a hitter whose ship class index is 0 earns no credit, and
        // killer may stay null.
        int32_t best = 0;
        for (auto* a = d->attackers.GetHead(); a; a = a->next)
          if (auto* k = a->deleted ? nullptr : dynamic_cast<Division*>(FindObject(a->value));
              k && k->GetShipClassIndex() > best) {
            killer = k;
            best = k->GetShipClassIndex();
          }
        if (unit->owner && IsAuthority()) PostKillDivision(*unit->owner->GetTypedId(), d, killer, 0);
      } else {
        // A survivor forgets who hit it, so credit for a later kill goes only to hitters recorded
        // after this point.
        d->attackers.RemoveAll();
      }
    }
    // A unit goes only once it has no divisions left. The list is checked again because the kills
    // reported above may already have taken the unit out of the battle.
    if (unit->divisions.IsEmpty() && Listed(units, unit)) RemoveDestroyedUnit(unit);
  }
  // A side with almost no strength gives up, unless the enemy is already finished. RequestRetreat
  // still refuses while the battle has run fewer phases than its minimum.
  if (units.GetTotalStrength() < 1.0f && !other.finished) RequestRetreat(nullptr, 0);
  // Defenders under a ground, naval or strategic strike do not retreat for low organisation; for
  // them only the strength test above counts.
  const bool bombardedDefender = !isAttacker && (battle.kind == kGroundStrike || battle.kind == kNavalStrike ||
                                                 battle.kind == kStrategicStrike);
  if (!bombardedDefender && units.GetAverageOrganisation() < 5.0f && !other.finished) RequestRetreat(nullptr, 0);
  if (pursue) PursuitHook();
}

// Raises the pending losses of naval ships with under 0.5 organisation and under 20 strength by
// 100, more than they have left. The closing EndPhase applies this, so a side goes through
// EndPhase twice in a round that calls this, retreat checks included.
void CombatSide::SinkCrippledShips() {
  for (auto* n = units.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value || !n->value->IsNaval()) continue;
    for (auto* d = n->value->divisions.GetHead(); d; d = d->next)
      if (Division* ship = d->deleted ? nullptr : d->value; ship && ship->IsShip() && ship->organisation < 0.5f &&
                                                             ship->strength < 20.0f) {
        ship->pendingStrengthLoss += 100.0f;
        ship->pendingOrganisationLoss += 100.0f;
      }
  }
  EndPhase();
}

// The battle must already be linked, since the opponent is looked up for the counters. Passing
// null leaves the side without a leader.
void CombatSide::SetLeader(Leader* newLeader) {
  leader = newLeader;
  // Losing the leader keeps the country index. NotifyOutcome depends on that: it runs after
  // EndBattle has dropped the leader and still asks for the winner's country.
  if (!newLeader) return;
  country = newLeader->countryIndex;
  CombatSide& other = Opponent();
  // Once both sides have a leader, negative counters on either side return to 0 while positive
  // ones go on: -3 becomes 0 and 4 stays 4.
  if (other.leader)
    for (CombatSide* s : {this, &other})
      for (int32_t& c : s->counters) c = std::max(c, 0);
  if (TheBattleHistory) TheBattleHistory->OnLeaderSet(*combat, *newLeader, isAttacker != 0);
}

// A smaller rank number is the senior one. An equal rank does not replace the present leader, so
// the first to arrive keeps command.
void CombatSide::ConsiderLeader(Leader* candidate) {
  if (candidate && (!leader || candidate->rank < leader->rank)) SetLeader(candidate);
}

// OnAddUnit calls this on both sides with the same flag, and the side that does not match does
// nothing. joinedDivisions grows with each arrival and is not reduced when units leave, because
// JudgeVictory derives the losses from it.
void CombatSide::Join(Unit* unit, bool attackerFlag) {
  if ((isAttacker != 0) != attackerFlag || !unit) return;
  if (unit->owner && !HasCountry(unit->owner->GetIndex())) countries.push_back(unit->owner->GetIndex());
  ConsiderLeader(unit->GetLeader());
  joinedDivisions += unit->divisions.GetCount();
  units.AddTail(unit);
  if (IsBombardmentKind(combat->kind))
    unit->BombardStarted(combat->GetId(), attackerFlag);
  else
    unit->CombatStarted(combat->GetId(), attackerFlag);
}

// Returns false when the unit is not on this side, which lets OnRemoveUnit simply try both. The
// unit leaves the list before a new leader is sought, so its own leader is no longer among the
// candidates. Losing the last unit marks the side finished.
bool CombatSide::RemoveUnit(Unit* unit) {
  if (!unit || !units.Remove(unit)) return false;
  if (IsBombardmentKind(combat->kind))
    unit->BombardEnded(combat->GetId());
  else
    unit->CombatEnded(combat->GetId());
  if (units.IsEmpty()) {
    finished = 1;
    SetLeader(nullptr);
  } else if (leader && leader->unit == unit) {
    SetLeader(units.GetTopLeader(nullptr));
  }
  return true;
}

// The owning country does the deletion; this side's list is not touched here.
bool CombatSide::DeleteUnit(Unit* unit) {
  if (unit && unit->owner) unit->owner->DeleteUnit(*unit->GetTypedId());
  return true;
}

// Withdraws the unit from its battles, then sends the delete event that leads through OnDeleteUnit
// to the owner's DeleteUnit. In a battle that is not a bombardment, the bombardment the unit was
// under gets a delete event too, if the unit can still be found.
void CombatSide::RemoveDestroyedUnit(Unit* unit) {
  if (!unit) return;
  Combat& battle = *combat;
  // The ids are copied before the withdrawal because neither the unit's fields nor the unit itself
  // can be relied on afterwards.
  const TypedId battleId = battle.GetId();
  const TypedId bombardment = unit->currentCombat;
  const TypedId unitId = *unit->GetTypedId();
  const bool attackerFlag = isAttacker != 0;
  WithdrawFromAllBattles(unit);
  // The unit may be gone after each event: it is found again by its id.
  if (Unit* u = FindUnit(unitId); u && FindCombat(battleId)) SendCombatUnitEvent(CKQEVT_COMBAT_DELETE_UNIT, battle, *u, attackerFlag);
  if (!IsBombardmentKind(battle.kind))
    if (Combat* other = FindCombat(bombardment); other && other != &battle)
      if (Unit* u = FindUnit(unitId)) SendCombatUnitEvent(CKQEVT_COMBAT_DELETE_UNIT, *other, *u, attackerFlag);
}

void CombatSide::DestroyAllUnits() {
  if (!IsAuthority()) return;
  // Each pass removes the first unit; a unit that would not leave ends the loop.
  while (auto* head = units.GetHead()) {
    Unit* first = head->value;
    RemoveDestroyedUnit(first);
    // A unit still at the head after its removal is taken off by hand, so the loop goes on to the
    // next one instead of meeting it again.
    if (units.GetHead() && units.GetHead()->value == first) units.Remove(first);
  }
}

// Asks for a replacement and leaves the side's leader as he is; ReportLeaderKilled is what changes
// him. Both sides are told of the death, and the owner test lets only a side with units of his
// country send a request.
void CombatSide::OnLeaderKilled(Leader* dead) {
  if (!IsAuthority() || !dead || !dead->country || !units.ContainsOwner(dead->country)) return;
  auto* request = new RequestReplacementLeaderEvent(CKQEVT_REQUEST_REPLACEMENT_LEADER, TypedId(2, 5));
  request->Record().country = dead->countryIndex;
  request->Record().unit = dead->unit ? *dead->unit->GetTypedId() : kNullId;
  request->Record().leader = *dead->GetTypedId();
  PostEvent(request);
}

void CombatSide::ReportLeaderKilled(Leader* dead) {
  if (dead && leader && *leader->GetTypedId() == *dead->GetTypedId()) SetLeader(units.GetTopLeader(dead));
}

// Each node is taken off before its unit is told, so the unit is no longer listed while it reacts.
// The finished flag, the countries and the country index are left alone, as NotifyOutcome reads
// them after the end.
void CombatSide::EndBattle() {
  if (leader) SetLeader(nullptr);
  const bool bombardment = IsBombardmentKind(combat->kind);
  while (auto* head = units.GetHead()) {
    Unit* unit = head->value;
    units.RemoveNode(head);
    if (!unit) continue;
    if (bombardment)
      unit->BombardEnded(combat->GetId());
    else
      unit->CombatEnded(combat->GetId());
  }
  units.RemoveAll();
}

// Rebuilds the loser's countries from the units it still holds, so countries whose units have left
// are not told of a defeat. With no units left the list is empty, and NotifyOutcome puts the
// province's controller there.
void CombatSide::OnVictory(CombatSide& loser) {
  if (!IsAuthority()) return;
  loser.countries.clear();
  for (auto* n = loser.units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->owner && !loser.HasCountry(n->value->owner->GetIndex()))
      loser.countries.push_back(n->value->owner->GetIndex());
}

// A null unit means the whole side. The event comes back through HandleEvent and OnRetreat to
// EnterRetreatMode.
void CombatSide::RequestRetreat(Unit* unit, uint32_t province) {
  if (!IsAuthority() || combat->phase < combat->GetMinPhasesBeforeRetreat()) return;
  auto* retreat = new CombatRetreatEvent(CKQEVT_COMBAT_RETREAT, combat->GetId());
  retreat->Record().unit = unit ? *unit->GetTypedId() : kNullId;
  retreat->Record().province = province;
  retreat->Record().attacker = isAttacker;
  ExecEventNetLocal(retreat);
}

// For a single unit the move is carried out here and the side's retreating flag stays off; for the
// whole side the flag is set and units already retreating are passed over.
void CombatSide::EnterRetreatMode(Unit* unit, uint32_t province) {
  const uint32_t battleProvince = combat->province;
  if (unit) {
    // An attacker may fight from a neighbouring province. Standing outside the battle province it
    // has nowhere to fall back from, so it just breaks off its mission, unless the order names the
    // very province it stands in.
    if (isAttacker && unit->location != battleProvince && province != unit->location) {
      retreatProvince = unit->location;
      unit->StopIfOnMission();
      return;
    }
    retreatProvince = province;
    unit->StartRetreat();
    RetreatNow(unit);
    if (unit->IsNaval()) unit->StartRetreat();
    return;
  }
  retreating = 1;
  retreatProvince = province;
  for (Unit* v : Snapshot(units)) {
    if (!Listed(units, v) || v->retreat) continue;
    if (isAttacker && v->location != battleProvince && province != v->location) {
      v->StopIfOnMission();
      continue;
    }
    v->StartRetreat();
    RetreatNow(v);
    v->StartRetreat();
  }
}

// Takes the unit out of the battle, then orders it to the target. Without stopOrder no order is
// sent when it stands there already or is retreating there next; with stopOrder one is always
// sent, even to its own location.
void CombatSide::RetreatUnit(Unit* unit, uint32_t target, bool stopOrder) {
  CombatServer::PostRemoveUnit(*combat, unit, isAttacker != 0);
  if (!stopOrder && (target == unit->location || (unit->retreat && unit->GetNextPathProvince() == target))) return;
  if (!stopOrder && unit->IsMoving()) {
    unit->Stop();
    Unit* carrier = unit->GetCarrier();
    // Land units still aboard a carrier on an amphibious assault would otherwise leave it with a
    // landing to carry out, so its mission is cancelled as well.
    if (unit->IsLand() && carrier && carrier->mission.type == kMissionAmphibiousAssault)
      carrier->mission.IssueNoMission(carrier);
  }
  auto* order = new UnitOrderEvent(CKQEVT_UNITMOVE_ADD_DEST, TypedId(2, 3));
  order->Record().unit = *unit->GetTypedId();
  // The record holds only 16 bits, so province numbers must stay below 65536.
  order->Record().destination = static_cast<uint16_t>(target);
  order->Record().replace = 1;
  ExecEvent(order);
}

// Finds each unit a way out, on the host only. The requested province is tried first, then the
// unit's own GetRetreatProvince; a unit left without a target is destroyed. With a null unit this
// covers the whole side.
void CombatSide::RetreatNow(Unit* unit) {
  if (!IsAuthority()) return;
  const bool defenderSide = !isAttacker;
  if (unit) {
    if (unit->HasLockedDivision()) ExecEventNetLocal(new SimpleEvent(CKQEVT_LOCK_DIVISION, *unit->GetTypedId()));
    uint32_t target = retreatProvince;
    bool can = true;
    if (!unit->CanMoveTo(target)) {
      const uint32_t a = unit->GetRetreatProvince(false);
      if (unit->CanMoveTo(a))
        target = a;
      else
        can = false;
    }
    // A defender cannot retreat into the province it already stands in, so a second search is made
    // with the flag set; a result of 0 destroys the unit.
    if (can && target != 0 && target == unit->location && defenderSide) {
      target = unit->GetRetreatProvince(true);
      if (target == 0) can = false;
    }
    if (!can || target == 0)
      RemoveDestroyedUnit(unit);
    else
      RetreatUnit(unit, target, false);
    if (units.IsEmpty()) finished = 1;
    return;
  }
  for (Unit* v : Snapshot(units)) {
    if (!Listed(units, v)) continue;
    if (v->HasLockedDivision()) ExecEventNetLocal(new SimpleEvent(CKQEVT_LOCK_DIVISION, *v->GetTypedId()));
    uint32_t target = retreatProvince;
    if (!v->CanMoveTo(target)) {
      const uint32_t a = v->GetRetreatProvince(false);
      target = v->CanMoveTo(a) ? a : 0;
    }
    // A unit outside the battle province that finds no way out may stay: an attacker in province 7
    // fighting over province 9 gets target 7 and survives. For a defender the next line then
    // searches once more.
    if (target == 0 && v->location != combat->province) target = v->location;
    if (target != 0 && target == v->location && defenderSide) target = v->GetRetreatProvince(true);
    if (target == 0)
      RemoveDestroyedUnit(v);
    else
      RetreatUnit(v, target, true);
  }
  // The side counts as finished although its units may still be listed, since their removal is
  // sent separately.
  finished = 1;
}

bool CombatSide::PursuitHook() { return IsAuthority(); }

// ---- Combat ----

Combat::Combat(uint32_t battleKind, const TypedId& id, uint32_t battleProvince, const GameDate& date,
               CombatSide* attackingSide, CombatSide* defendingSide)
    : NamedObject("Combat"),
      RegisteredObject(id),
      kind(battleKind),
      province(battleProvince),
      attacker(attackingSide),
      defender(defendingSide),
      startDate(date) {
  // The battle takes ownership of both sides and deletes them in its destructor. The back pointers
  // must be set before a side does anything, as its methods reach the battle through them.
  attacker->combat = this;
  defender->combat = this;
  FormName("Combat");
}

Combat::~Combat() {
  // The pattern must leave the player before it is deleted, and EndOfLife must run while both
  // sides still exist, since it walks their unit lists.
  StopSound();
  delete soundPattern;
  EndOfLife();
  delete combatEvent;
  delete attacker;
  delete defender;
}

// Clears the references that units still hold to this battle, without the callbacks of a regular
// end. After OnEnded the lists are already empty and this does nothing.
void Combat::EndOfLife() {
  for (CombatSide* side : {attacker, defender}) {
    for (Unit* u : Snapshot(side->GetUnits())) {
      u->battles.Remove(typedId);
      if (u->currentCombat == typedId) u->currentCombat = kNullId;
    }
    side->GetUnits().RemoveAll();
  }
}

namespace {
// A battle's sound at its province's centre on the map, one step every fourth tick.
Pattern* BattleSound(const PatternStep* steps, uint32_t province) {
  const MapPoint at = GetProvinceCenter(static_cast<int32_t>(province));
  return new Pattern(steps, 4, at.x, at.y);
}
}  // namespace

void Combat::StartSound() {
  if (!soundPattern) return;
  // Removing the pattern first keeps repeated calls from adding it twice.
  ThePatternPlayer.Remove(soundPattern);
  ThePatternPlayer.Add(soundPattern, &soundPattern);
}

void Combat::StopSound() {
  if (soundPattern) ThePatternPlayer.Remove(soundPattern);
}

Landcombat::Landcombat(const TypedId& id, uint32_t p, const GameDate& date)
    : Combat(kLandCombat, id, p, date, new LandCombatSide(true), new LandCombatSide(false)) {
  soundPattern = BattleSound(LandBattlePattern, p);
}
Navalcombat::Navalcombat(const TypedId& id, uint32_t p, const GameDate& date)
    : Combat(kNavalCombat, id, p, date, new NavalCombatSide(true), new NavalCombatSide(false)) {
  soundPattern = BattleSound(NavalBattlePattern, p);
}
Aircombat::Aircombat(const TypedId& id, uint32_t p, const GameDate& date)
    : Combat(kAirCombat, id, p, date, new AirCombatSide(true), new AirCombatSide(false)) {
  soundPattern = BattleSound(AirBattlePattern, p);
}
Bombardment::Bombardment(uint32_t k, const TypedId& id, uint32_t p, const GameDate& date)
    : Combat(k, id, p, date, new BombardmentAttackerSide(true), new BombardmentDefenderSide(false)) {
  soundPattern = BattleSound(BombardmentPattern, p);
}
StratBombardment::StratBombardment(uint32_t k, const TypedId& id, uint32_t p, const GameDate& date)
    : Bombardment(k, id, p, date) {}

// Gives null for an unknown kind, so the caller must check the result.
Combat* NewCombat(uint32_t kind, const TypedId& id, uint32_t province, const GameDate& date) {
  switch (kind) {
    case kLandCombat: return new Landcombat(id, province, date);
    case kNavalCombat: return new Navalcombat(id, province, date);
    case kAirCombat: return new Aircombat(id, province, date);
    case kGroundStrike:
    case kNavalStrike:
    case kPortStrike: return new Bombardment(kind, id, province, date);
    case kStrategicStrike:
    case kAirbaseStrike: return new StratBombardment(kind, id, province, date);
    default: return nullptr;
  }
}

void Combat::InstallOutcomeNotice(OutcomeNotice notice) { outcomeNotice = notice; }
void Combat::InstallRetreatWish(RetreatWish wish) { retreatWish = wish; }

void Combat::FormName(const char* className) {
  char name[96];
  std::snprintf(name, sizeof name, "%s %d in Prov%d", className, static_cast<int>(typedId.id), static_cast<int>(province));
  SetName(name);
}

// The :: is required: inside the class the member's own name hides the free function.
Province* Combat::GetProvince() const { return ::GetProvince(province); }

bool Combat::CheckAuthority() const { return IsAuthority(); }

int Combat::HandleEvent(CKQEvent* event) {
  if (!event) return 0;
  const uint16_t type = event->GetType();
  // This switch only filters. A new event type has to be listed here as well as in the switch
  // below, or it is silently ignored.
  switch (type) {
    case CKQEVT_COMBAT_ADD_UNIT:
    case CKQEVT_COMBAT_DELETE_UNIT:
    case CKQEVT_COMBAT_REMOVE_UNIT:
    case CKQEVT_COMBAT_PHASE:
    case CKQEVT_COMBAT_STARTED:
    case CKQEVT_COMBAT_ENDED:
    case CKQEVT_COMBAT_RETREAT:
    case CKQEVT_SET_COMBAT_EVENT:
    case CKQEVT_KILL_LEADER:
    case CKQEVT_NAVAL_COMBAT_STAT:
      // Only the host decides what happens to a battle: no other machine may send these.
      break;
    default:
      return 0;
  }
  switch (type) {
    case CKQEVT_COMBAT_ADD_UNIT:
    case CKQEVT_COMBAT_DELETE_UNIT:
    case CKQEVT_COMBAT_REMOVE_UNIT: {
      const auto* record = BattleRecord<CombatUnitPayload>(event);
      Unit* unit = record ? FindUnit(record->unit) : nullptr;
      if (!unit) return 0;
      if (type == CKQEVT_COMBAT_ADD_UNIT)
        OnAddUnit(unit, record->attacker != 0);
      else if (type == CKQEVT_COMBAT_DELETE_UNIT)
        OnDeleteUnit(unit, record->attacker != 0);
      else
        OnRemoveUnit(unit, record->attacker != 0);
      return 0;
    }
    case CKQEVT_COMBAT_PHASE:
      // A phase posted before the end can still arrive after it and must not start another round.
      if (ended) return 0;
      // Elsewhere the host's phases are only counted: their effects arrive as events.
      if (!CheckAuthority()) {
        FollowPhase();
        return 0;
      }
      // While set, OnRemoveUnit does not call Result, so units lost in mid-round cannot end the
      // battle under DoPhase, which makes that check itself at its end.
      inHandler = 1;
      DoPhase();
      StampWarDates();
      inHandler = 0;
      return 0;
    case CKQEVT_COMBAT_STARTED:
      FormName(GetClassName());
      inHandler = 1;
      started = 1;
      Start();
      inHandler = 0;
      // Restored after Start, whose preparations would otherwise overwrite the saved values. The
      // move empties restoreAfterStart, so the state is applied once.
      if (const std::shared_ptr<SavedCombatState> saved = std::move(restoreAfterStart)) RestoreCombatState(*this, *saved);
      return 0;
    case CKQEVT_COMBAT_ENDED:
      OnEnded();
      return 0;
    case CKQEVT_COMBAT_RETREAT: {
      const auto* record = BattleRecord<CombatRetreatPayload>(event);
      if (!record) return 0;
      Unit* unit = FindUnit(record->unit);
      // A null id means the whole side retreats. An id that no longer resolves must drop the event
      // here, or the loss of one unit would turn into a general retreat.
      if (!record->unit.IsNull() && !unit) return 0;
      OnRetreat(unit, record->province, record->attacker != 0);
      return 0;
    }
    case CKQEVT_SET_COMBAT_EVENT:
      // The event carries only the kind: the copy lasts as long as the chooser's own.
      if (const auto* record = BattleRecord<IntValuePayload>(event)) {
        GameDate end = GetGameDate();
        end.AddHours(kCombatEventHours);
        SetCombatEvent(new CombatEvent(record->value, end));
      }
      return 0;
    case CKQEVT_KILL_LEADER: {
      const auto* record = BattleRecord<KillLeaderPayload>(event);
      Leader* dead = record ? FindLeaderById(record->leader) : nullptr;
      if (!dead) return 0;
      // The battle points of his death are counted once, when his country buries him.
      attacker->OnLeaderKilled(dead);
      defender->OnLeaderKilled(dead);
      return 0;
    }
    case CKQEVT_NAVAL_COMBAT_STAT:
      if (BattleRecord<NavalCombatStatPayload>(event)) OnNavalCombatStat(*event);
      return 0;
    default:
      return 0;
  }
}

// A unit already on either side is ignored, so a repeated event cannot list it twice or count its
// divisions again.
void Combat::OnAddUnit(Unit* unit, bool attackerFlag) {
  if (!unit || attacker->Contains(unit) || defender->Contains(unit)) return;
  maxUnitDivisions = std::max(maxUnitDivisions, unit->divisions.GetCount());
  attacker->Join(unit, attackerFlag);
  defender->Join(unit, attackerFlag);
  if (TheBattleHistory) TheBattleHistory->OnUnitJoined(*this, *unit, attackerFlag);
}

bool Combat::OnRemoveUnit(Unit* unit, bool) {
  const bool a = attacker->RemoveUnit(unit);
  const bool d = defender->RemoveUnit(unit);
  if (!a && !d) return false;
  if (TheBattleHistory) TheBattleHistory->OnUnitLeft();
  // Covers departures between rounds, such as a unit moving away, that leave a side finished with
  // no phase running to notice it.
  if (IsAuthority() && !inHandler && !ended && IsOver()) Result();
  return true;
}

void Combat::OnDeleteUnit(Unit* unit, bool attackerFlag) {
  if (!unit) return;
  SideOf(attackerFlag).DeleteUnit(unit);
  if (TheBattleHistory) TheBattleHistory->OnUnitLeft();
}

void Combat::OnRetreat(Unit* unit, uint32_t toProvince, bool attackerFlag) {
  CombatSide& s = SideOf(attackerFlag);
  CombatSide& o = SideOf(!attackerFlag);
  // Both flags are read before EnterRetreatMode, which sets this side's own. The final call goes
  // over the units still listed and marks the side finished; it is skipped when either side was
  // already retreating.
  const bool wasRetreating = s.retreating != 0;
  const bool otherRetreating = o.retreating != 0;
  s.EnterRetreatMode(unit, toProvince);
  // A single unit's retreat already ran inside the retreat mode.
  if (IsAuthority() && !unit && !wasRetreating && !otherRetreating) s.RetreatNow(nullptr);
}

// A side left without a leader has its counters set to 0; one that has a leader only loses its
// negative values.
void Combat::OnLeaderLost(Leader* dead) {
  attacker->ReportLeaderKilled(dead);
  defender->ReportLeaderKilled(dead);
  for (CombatSide* s : {attacker, defender})
    for (int32_t& c : s->counters) c = s->leader ? std::max(c, 0) : 0;
}

void Combat::OnEnded() {
  if (ended) return;
  // Set before the sides are emptied, so an event that arrives meanwhile cannot end the battle a
  // second time.
  ended = 1;
  attacker->EndBattle();
  defender->EndBattle();
  if (TheBattleHistory) TheBattleHistory->OnBattleEnded(*this);
}

// A unit joins the side whose opponents it may fight without exception, provided that does not
// hold for both sides; if it holds for both or neither, it stays out. The result is true as soon
// as a side is determined, even when the rules for the kind below send no join event.
bool Combat::ConsiderJoin(Unit* unit) {
  if (!IsAuthority() || !unit || attacker->Contains(unit) || defender->Contains(unit)) return false;
  const bool a = CanAllEngage(attacker->GetUnits(), unit, *this);
  const bool d = CanAllEngage(defender->GetUnits(), unit, *this);
  if (d && !a) {
    if (kind == kGroundStrike || kind == kNavalStrike || kind == kStrategicStrike) {
      // An aircraft joins such a strike only while it is on a bombing mission over its target and
      // away from its base.
      if (unit->IsAir() && unit->mission.IsBombingMission() && unit->mission.target == unit->location &&
          unit->location != unit->base)
        PostAddAttacker(unit);
    } else {
      PostAddAttacker(unit);
    }
    return true;
  }
  if (a && !d) {
    // Ground and naval strikes take no aircraft as defenders, and a strategic strike takes no
    // defenders at all.
    if (kind == kGroundStrike || kind == kNavalStrike) {
      if (!unit->IsAir()) PostAddDefender(unit);
    } else if (kind != kStrategicStrike) {
      PostAddDefender(unit);
    }
    return true;
  }
  return false;
}

void Combat::PostAddAttacker(Unit* unit) {
  if (IsAuthority() && unit && !unit->deleteRequested) SendCombatUnitEvent(CKQEVT_COMBAT_ADD_UNIT, *this, *unit, true);
}

void Combat::PostAddDefender(Unit* unit) {
  if (IsAuthority() && unit && !unit->deleteRequested) SendCombatUnitEvent(CKQEVT_COMBAT_ADD_UNIT, *this, *unit, false);
}

void Combat::PrepareStart() {
  attacker->PrepareStartHook();
  defender->PrepareStartHook();
  ResetPhaseFlags();
  PhaseHook();
  if (TheBattleHistory) TheBattleHistory->OnBattleStarted(*this);
}

void Combat::Start() {
  PrepareStart();
  if (IsAuthority()) {
    // A battle that is already decided, or a land battle with no defender in the province, ends at
    // once without a round. Otherwise the first phase comes an hour later.
    if (IsOver() || IsDefenderAbsent())
      Result();
    else
      ScheduleNextPhase();
  }
  LocalPlayerSide* player = GetLocalPlayerSide();
  if (!player || !IsGameRunning() || kind == kStrategicStrike || !IsCombatKind(kind)) return;
  const Province* p = GetProvince();
  const char* provinceName = p ? p->GetName() : "";
  uint32_t localIndex = 0;
  for (int32_t c = 0; c < kCountryCount && !localIndex; ++c)
    if (const Country* country = GetCountryByIndex(c); country && country->IsLocalPlayer()) localIndex = country->GetIndex();
  // At most one message is shown: being attacked goes before attacking, and rebels on the opposing
  // side suppress it. An attacker without a country ends the notification.
  if (IsInvolved(*defender) && !HasRebelUnit(attacker->GetUnits())) {
    const Country* enemy = attacker->GetCountry();
    if (!enemy) return;
    const uint32_t index = (kind == kGroundStrike || kind == kNavalStrike) ? localIndex : enemy->GetIndex();
    player->Notify(kStartMessages[kind].attacked, index, enemy->GetName(), provinceName, province);
  } else if (IsInvolved(*attacker) && !HasRebelUnit(defender->GetUnits())) {
    player->Notify(kStartMessages[kind].attacks, localIndex, "", provinceName, province);
  }
}

void Combat::AnnouncePhase() {
  // Sent over the network only, because the host is already inside this phase and would otherwise
  // handle it twice. The receivers merely count it in FollowPhase.
  if (CheckAuthority() && IsNetworkActive()) ExecEventNetOnly(NewBattleEvent(CKQEVT_COMBAT_PHASE, typedId, *this));
}

// This keeps the battle going: a round that neither ends the battle nor reaches this call leaves
// it standing still, and two calls would double the pace.
void Combat::ScheduleNextPhase() {
  GameDate next = GetGameDate();
  next.AddHours(1);
  PostEventLocalAt(NewBattleEvent(CKQEVT_COMBAT_PHASE, typedId, *this), next);
}

void Combat::ResetPhaseFlags() {
  // Cleared once for both sides, before either PrepareRound, since each may set flags here and the
  // second must not wipe those of the first.
  std::memset(modifierFlags, 0, sizeof modifierFlags);
  attacker->PrepareRound(*defender);
  defender->PrepareRound(*attacker);
}

// True when no defending unit stands in the battle province itself, even if the side still lists
// units elsewhere. Kinds other than land combat never count as absent.
bool Combat::IsDefenderAbsent() const {
  if (kind != kLandCombat) return false;
  for (auto* n = defender->GetUnits().GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->location == province) return false;
  return true;
}

// While either side is retreating no shots are exchanged; the phase only checks whether the battle
// is over and schedules the next one.
void Combat::DoPhase() {
  const bool retreatOn = attacker->retreating || defender->retreating;
  if (!retreatOn) {
    if (firstPhase)
      if (CombatSide* s = RollSurprise()) s->surprised = 1;
    if (kind == kLandCombat) {
      attacker->ChooseCombatEvent();
      defender->ChooseCombatEvent();
    }
    // The test comes before the count goes up, so an air battle ends at the first phase event
    // after phase has reached 5. With neither side finished, Result treats that as undecided.
    if (kind == kAirCombat && phase > 4) {
      Result();
      return;
    }
    // Units may have joined or changed leaders since the last round, so the senior leader is
    // sought again before the modifiers are computed.
    for (CombatSide* s : {attacker, defender})
      for (auto* n = s->GetUnits().GetHead(); n; n = n->next)
        if (!n->deleted && n->value) s->ConsiderLeader(n->value->GetLeader());
    ResetPhaseFlags();
    ++phase;
    AnnouncePhase();
    PhaseHook();
    firstPhase = 0;
    // Surprise lasts through phase 8 and is gone before the shots of phase 9.
    if (phase > 8) attacker->surprised = defender->surprised = 0;
    // Both sides fire before either EndPhase, so the losses inflicted by the attacker are still
    // pending when the defender answers. DamageFortress has to stay between the two steps.
    attacker->Fire(*defender);
    defender->Fire(*attacker);
    DamageFortress();
    attacker->EndPhase();
    defender->EndPhase();
    // Crippled ships are swept away only in the first phase, after its regular losses.
    if ((kind == kNavalCombat || kind == kNavalStrike) && phase < 2) {
      attacker->SinkCrippledShips();
      defender->SinkCrippledShips();
    }
    if (IsAuthority() && !attacker->finished && !defender->finished) {
      bool attackerGoes = false;
      // One unit is enough to pull back the whole side: an attacker at location 0 that is not
      // moving, or one for which the hook asks to retreat. The defender is considered only if the
      // attacker stays, so one round does not request both here.
      for (auto* n = attacker->GetUnits().GetHead(); n && !attackerGoes; n = n->next)
        if (Unit* u = n->deleted ? nullptr : n->value)
          attackerGoes = (u->location == 0 && !u->IsMoving()) || (retreatWish && retreatWish(*u, *this));
      if (attackerGoes) {
        attacker->RequestRetreat(nullptr, province);
      } else {
        bool defenderGoes = false;
        for (auto* n = defender->GetUnits().GetHead(); n && !defenderGoes && retreatWish; n = n->next)
          if (Unit* u = n->deleted ? nullptr : n->value) defenderGoes = retreatWish(*u, *this);
        if (defenderGoes) defender->RequestRetreat(nullptr, province);
      }
    }
  }
  if (ended) return;
  if (IsOver())
    Result();
  else
    ScheduleNextPhase();
}

// Runs once, on the host. When neither side or both are finished there is no winner, and the
// victory steps are skipped.
void Combat::Result() {
  if (!IsAuthority() || ended) return;
  if (!attacker->finished && defender->finished) {
    attacker->OnVictory(*defender);
    JudgeVictory(*attacker, *defender);
  } else if (!defender->finished && attacker->finished) {
    defender->OnVictory(*attacker);
    JudgeVictory(*defender, *attacker);
  }
  const TypedId id = typedId;
  const uint32_t battleKind = kind;
  // The end empties the sides: who takes the province is known before it.
  const bool attackerWon = !attacker->finished && defender->finished;
  controlTaker = ControlTaker(attackerWon ? *attacker : *defender);
  ExecEventNetLocal(NewBattleEvent(CKQEVT_COMBAT_ENDED, typedId, *this));
  NotifyOutcome();
  // A second end event goes to another receiver. It is posted after NotifyOutcome, which still
  // needs this battle's sides.
  auto* again = new CombatCreateEvent(CKQEVT_COMBAT_ENDED, TypedId(2, 2));
  again->Record().kind = battleKind;
  again->Record().battle = id;
  again->Record().date = GetGameDate();
  PostEvent(again);
}

// Decisive needs 10000 joined divisions on both sides, a loser who lost at least 0.666 of its own,
// and a winner who lost less than half as many. With 10000 joined and 8000 left against 12000
// joined and 2000 left, the losses are 2000 and 10000: 2000 < 5000 and 10000 is above 7992, so it
// is decisive. The differences are signed because a unit's division count can change after it
// joins.
void Combat::JudgeVictory(CombatSide& winner, CombatSide& loser) {
  const uint32_t wj = winner.joinedDivisions, lj = loser.joinedDivisions;
  const uint32_t wn = winner.GetUnits().GetTotalDivisionCount(), ln = loser.GetUnits().GetTotalDivisionCount();
  const int64_t lost = static_cast<int64_t>(lj) - ln;
  decisive = (wj >= 10000 && lj >= 10000 && static_cast<int64_t>(wj) - wn < static_cast<int64_t>(lost * 0.5) &&
              lost >= static_cast<int64_t>(lj * 0.666))
                 ? 1
                 : 0;
}

// Runs after the end event, when the unit lists are empty, so it works from the finished flags,
// the country lists and the saved controlTaker. Without a winner the defender stands in for w, won
// is false, and the hook gets code 2 for both sides instead of 0 for winners and 1 for losers.
void Combat::NotifyOutcome() {
  if (!IsAuthority() || kind == kStrategicStrike || kind == kAirbaseStrike) return;
  const bool attackerWon = !attacker->finished && defender->finished;
  CombatSide& w = attackerWon ? *attacker : *defender;
  CombatSide& l = w.Opponent();
  const bool won = !w.finished && l.finished;
  Province* p = GetProvince();
  // A loser without countries, as when no unit was left, is represented by the province's
  // controller so that someone is told of the defeat.
  if (l.countries.empty() && p && p->controller) l.countries.push_back(p->controller->GetIndex());
  // The taker saved by Result is used when the end has emptied the winner's list, and is cleared
  // below so that it serves a single outcome.
  Country* taker = w.GetUnits().IsEmpty() ? controlTaker : ControlTaker(w);
  controlTaker = nullptr;
  if (p && p->IsLand() && won && kind == kLandCombat && w.GetCountry() && taker)
    p->TakeControl(p->DetermineNewController(taker));
  // Copied so that the events sent in the loops cannot change the lists being walked.
  const std::vector<uint32_t> winners = w.countries;
  const std::vector<uint32_t> losers = l.countries;
  for (size_t i = 0; i < winners.size(); ++i) {
    Country* c = GetCountryByIndex(static_cast<int32_t>(winners[i]));
    if (!c) continue;
    const uint8_t first = i == 0 ? 1 : 0;
    if (won) {
      ExecEventNetLocal(new ProvbattlewonEvent(CKQEVT_PROVBATTLEWON, *c->GetTypedId(), province,
                                               kind == kAirCombat ? 1 : 0, typedId, first, losers));
      if (outcomeNotice) outcomeNotice(c, *this, 0, &l, 0);
    } else if (outcomeNotice) {
      outcomeNotice(c, *this, 2, nullptr, first);
    }
  }
  for (size_t i = 0; i < losers.size(); ++i) {
    Country* c = GetCountryByIndex(static_cast<int32_t>(losers[i]));
    if (!c) continue;
    if (won) {
      auto* lost = new ProvinceResultEvent(CKQEVT_PROVBATTLELOST, *c->GetTypedId());
      lost->Record().province = province;
      lost->Record().decisive = decisive;
      lost->Record().battle = typedId;
      ExecEventNetLocal(lost);
      if (outcomeNotice) outcomeNotice(c, *this, 1, &w, 0);
    } else if (outcomeNotice) {
      outcomeNotice(c, *this, 2, nullptr, i == 0 ? 1 : 0);
    }
  }
}

// Looks at units standing in the province. The side's own country wins if it has one there;
// otherwise the owner of the last such unit does. Owners 5, 8, 12 give 8 when the side's country
// is 8, and 12 when it is 3. Null means nobody stands there.
Country* Combat::ControlTaker(const CombatSide& w) const {
  Country* taker = nullptr;
  for (auto* n = w.GetUnits().GetHead(); n; n = n->next) {
    Unit* u = n->deleted ? nullptr : n->value;
    if (!u || u->location != province || !u->owner) continue;
    taker = u->owner;
    if (u->owner->GetIndex() == w.country) break;
  }
  return taker;
}

CombatSide* Combat::RollSurprise() {
  double s = (SurpriseOf(attacker->GetCountry(), kind) - 1.0) * 100.0 -
             (SurpriseOf(defender->GetCountry(), kind) - 1.0) * 100.0;
  const Leader* a = SurpriseLeader(attacker->GetUnits());
  const Leader* d = SurpriseLeader(defender->GetUnits());
  if (a) s += a->skill + (a->HasTrait(kTraitTrickster) ? 33.0 : 0.0);
  if (d) s -= d->skill + (d->HasTrait(kTraitTrickster) ? 33.0 : 0.0);
  if (s < 0.0) {
    if (a && a->HasTrait(kTraitSpotter)) s += 33.0;
    if (platform::AuthorityRand() % 1000 < static_cast<int>(std::nearbyint(-s))) return attacker;
  } else if (s > 0.0) {
    if (d && d->HasTrait(kTraitSpotter)) s -= 33.0;
    if (platform::AuthorityRand() % 1000 < static_cast<int>(std::nearbyint(s))) return defender;
  }
  return nullptr;
}

// Each unit needs an enemy on the other side and none on its own. Lists without units pass these
// loops, so only the country lists rule out an empty side.
bool Combat::IsValid() const {
  if (attacker->countries.empty() || defender->countries.empty()) return false;
  const UnitList& a = attacker->GetUnits();
  const UnitList& d = defender->GetUnits();
  for (auto* n = a.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && (HasEnemyOf(a, n->value) || !HasEnemyOf(d, n->value))) return false;
  for (auto* n = d.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && (!HasEnemyOf(a, n->value) || HasEnemyOf(d, n->value))) return false;
  return true;
}

void Combat::StampWarDates() {
  const GameDate now = GetGameDate();
  for (uint32_t ai : attacker->countries) {
    const Country* a = GetCountryByIndex(static_cast<int32_t>(ai));
    if (!a) continue;
    for (uint32_t di : defender->countries)
      if (GetCountryByIndex(static_cast<int32_t>(di)))
        if (War* war = a->relations.FindWarWith(di)) war->lastBattleDate = now;
  }
}

void Combat::SetCombatEvent(CombatEvent* event) {
  // The battle owns its event and deletes the old one, so being handed the same pointer again must
  // not free it.
  if (event == combatEvent) return;
  delete combatEvent;
  combatEvent = event;
}

void Combat::ExpireCombatEvent() {
  if (combatEvent && GetGameDate().IsAfter(combatEvent->end)) SetCombatEvent(nullptr);
}

void Combat::DamageFortress() {
  if (kind != kLandCombat) return;
  float s = 0.0f;
  for (auto* n = defender->GetUnits().GetHead(); n; n = n->next)
    if (!n->deleted && n->value)
      for (auto* d = n->value->divisions.GetHead(); d; d = d->next)
        if (!d->deleted && d->value) s += d->value->pendingStrengthLoss;
  Province* p = GetProvince();
  if (!(s > 0.0f) || !p) return;
  // At most one level is lost per round, and the defender needs at least 10 pending strength loss
  // for it: 25 gives 2, cut to 1, while 9 gives 0. The fort levels are truncated too, so a fort at
  // 0.8 loses nothing.
  const int32_t n = std::min(1, static_cast<int32_t>(s * 0.1f));
  const int32_t land = std::min(n, static_cast<int32_t>(p->GetLandFortLevel()));
  const int32_t coast = std::min(n, static_cast<int32_t>(p->GetCoastalFortLevel()));
  if (land <= 0 && coast <= 0) return;
  auto* damage = new FortressDamageEvent(CKQEVT_FORTRESS_DAMAGE, *p->GetTypedId());
  damage->Record().landFortDamage = static_cast<uint32_t>(std::max(0, land));
  damage->Record().coastalFortDamage = static_cast<uint32_t>(std::max(0, coast));
  PostEventNetLocal(damage);
}

// Strength times average organisation, compared: 200 x 50 against 100 x 50 gives 10000 / 15000,
// about 0.67. The floor of 0.001 prevents a division by zero, and two empty sides come out at 0.5.
float Combat::GetAttackerShare() const {
  float a = attacker->GetUnits().GetTotalStrength() * attacker->GetUnits().GetAverageOrganisation();
  float d = defender->GetUnits().GetTotalStrength() * defender->GetUnits().GetAverageOrganisation();
  a = std::max(a, 0.001f);
  d = std::max(d, 0.001f);
  return a / (a + d);
}

bool Combat::HasBothSides() const {
  // A strategic strike can run with nobody defending, so it needs neither a defender's leader nor
  // a country; IsActive makes the same exception for units.
  if (kind == kStrategicStrike) return true;
  return attacker->leader && !attacker->countries.empty() && defender->leader && !defender->countries.empty();
}

namespace {
bool HasLiveUnit(const UnitList& list) {
  for (auto* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) return true;
  return false;
}
}  // namespace

bool Combat::IsActive() const {
  if (!attacker || !HasLiveUnit(attacker->GetUnits())) return false;
  return kind == kStrategicStrike || (defender && HasLiveUnit(defender->GetUnits()));
}

bool Combat::InvolvesPlayer() const { return IsInvolved(*defender) || IsInvolved(*attacker); }

void Combat::ReplaceCountry(uint32_t oldIndex, uint32_t newIndex) {
  for (CombatSide* s : {attacker, defender}) {
    auto it = std::find(s->countries.begin(), s->countries.end(), oldIndex);
    if (it == s->countries.end()) continue;
    s->countries.erase(it);
    // The new country goes to the end of the list, which matters because NotifyOutcome gives the
    // country at index 0 a special flag.
    s->countries.push_back(newIndex);
  }
}

// Takes the unit directly out of the sides' lists, with no callbacks, no new leader and no
// finished flag, unlike CombatSide::RemoveUnit.
void ReleaseUnitFromBattles(Unit* unit) {
  if (!unit) return;
  while (auto* node = unit->battles.GetHead()) {
    if (Combat* battle = FindCombat(node->value)) {
      battle->attacker->GetUnits().Remove(unit);
      battle->defender->GetUnits().Remove(unit);
    }
    // The node goes even if its battle was not found; otherwise the loop would meet the same head
    // for ever.
    unit->battles.RemoveNode(node);
  }
  // The bombardment is held in currentCombat apart from the battles list, so it has to be released
  // separately.
  if (Combat* bombardment = FindCombat(unit->currentCombat)) {
    bombardment->attacker->GetUnits().Remove(unit);
    bombardment->defender->GetUnits().Remove(unit);
  }
  unit->currentCombat = kNullId;
}
