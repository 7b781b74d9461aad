// The Admiral's answers to naval fighting: withdrawal from a losing battle, fleets sent at an
// enemy fleet that arrives next to the coast, scrambles to a threatened sea province, and the
// attack fleet lent to the transport minister as an escort.
#include <algorithm>

#include "ai/ComputerLeader.h"
#include "ai/agents/Admiral.h"
#include "ai/agents/AdmiralShared.h"
#include "ai/agents/King.h"
#include "core/Log.h"
#include "rules/Combat.h"

using namespace admiral;

namespace {

// Both ways into a withdrawal, the battle's own question and the Admiral's sweep over its fleets,
// end in ShouldWithdraw, which totals each side's ships into a SideSums and orders the retreat
// itself. The sending side works from a need of enemy ships plus one, and whole fleets are sent
// until that need is met, so the last one may overshoot it. An arriving fleet that carries land
// units goes through Scramble first, and only then are idle neighbouring fleets sent.
// FindEscortFleet stands apart: it picks a fleet and gives no order.
struct SideSums {
  float all = 0.0f;      // sea attack of every ship
  float inRange = 0.0f;  // of the ships within the battle's distance
  bool carrier = false;
  bool hasUnits = false;
};

// A unit without ships still sets hasUnits but adds nothing to the sums.
SideSums SumSide(const CombatSide& side, float distance) {
  SideSums sums;
  for (const ListNode<Unit*>* n = side.GetUnits().GetHead(); n; n = n->next) {
    const Unit* unit = n->deleted ? nullptr : n->value;
    if (!unit) continue;
    sums.hasUnits = true;
    ForShips(*unit, [&](Division& division) {
      const auto* ship = AsShip(division);
      if (!ship) return;
      sums.all += ship->seaattack;
      if (ship->IsWithinDistance(distance)) sums.inRange += ship->seaattack;
      if (ship->type == kCarrier) sums.carrier = true;
    });
  }
  return sums;
}

Admiral* AdmiralOf(Country& country) {
  auto* computer = ComputerLeader::Of(&country);
  King* king = computer ? computer->GetKing() : nullptr;
  return king ? king->GetAdmiral() : nullptr;
}

}  // namespace

// Has a side effect: a true answer means the retreat has already been requested for the whole own
// side, not just advised.
bool Admiral::ShouldWithdraw(Combat& battle) {
  if (!country) return false;
  const float share = battle.GetAttackerShare();
  const bool attacking = battle.attacker->ContainsOwner(country);
  CombatSide& own = battle.SideOf(attacking);
  CombatSide& other = battle.SideOf(!attacking);
  // The share is the attacker's, so the defender reads it negated: at 0.5 an attacker has s = 0.5
  // and a defender -0.5.
  const float s = attacking ? share : -share;
  const auto* naval = dynamic_cast<const Navalcombat*>(&battle);
  // A battle that is not naval has no distance, so range is then judged at 0.
  const float x = naval ? naval->distance : 0.0f;
  const SideSums a = SumSide(own, x);
  const SideSums b = SumSide(other, x);
  // An enemy without sea attack is no reason to leave, even when the own side has none either.
  if (!b.hasUnits || b.all <= 0.0f) return false;
  // With own attack 10 against 14, 14 * 0.75 = 10.5 exceeds 10 and the side leaves. In range, 12
  // against 10 also fails while s is below 0.4, as 10 * 1.3 = 13. The carrier test matters from s
  // = 0.4 up, where the range test no longer applies.
  const bool withdraw = a.all < 1.0f || (s < 0.4f && b.inRange * 1.3f > a.inRange) || b.all * 0.75f > a.all ||
                        (b.carrier && !a.carrier && a.inRange < b.inRange);
  if (!withdraw) return false;
  own.RequestRetreat(nullptr, 0);
  return true;
}

// The side passed in is not used, as ShouldWithdraw finds the own side by its owner. Countries
// whose military a player controls are left to that player.
bool Admiral::ReviewNavalBattle(Country& country, Navalcombat& battle, CombatSide& side) {
  (void)side;
  if (!country.IsComputerControlled() || country.IsUnderPlayerMilitaryControl()) return false;
  Admiral* admiral = AdmiralOf(country);
  return admiral && admiral->IsActive() && admiral->ShouldWithdraw(battle);
}

void Admiral::ReviewNavalCombats() {
  if (!country) return;
  // Battles are gathered by id before any retreat is ordered and looked up again afterwards, so
  // one that has ended meanwhile is skipped. Several fleets in one battle yield a single entry.
  std::vector<TypedId> ids;
  for (const Unit* unit : NavalUnitsOf(*country)) {
    if (unit->divisions.IsEmpty() || unit->battles.IsEmpty()) continue;
    const TypedId first = unit->battles.GetHead()->value;
    const Combat* battle = FindCombat(first);
    if (!battle || battle->kind != kNavalCombat) continue;
    if (std::find(ids.begin(), ids.end(), first) == ids.end()) ids.push_back(first);
  }
  for (const TypedId& id : ids) {
    Combat* battle = FindCombat(id);
    if (battle && !battle->attacker->retreating && !battle->defender->retreating) ShouldWithdraw(*battle);
  }
}

void Admiral::NotifyFleetArrived(NavalUnit* fleet) {
  if (!active || !fleet || !country || !fleet->owner || !country->IsAtWarWith(fleet->owner->GetIndex())) return;
  Province* arrival = fleet->GetProvince();
  if (!arrival || !arrival->BordersControlledBy(country)) return;
  if (fleet->HasCarriedLandUnits()) Scramble(arrival->GetId(), true);
  // Four enemy ships give a need of five; own fleets of three and three are then both sent, six in
  // all. Ships sent by Scramble above are not counted here.
  const int32_t need = ShipCount(*fleet) + 1;
  int32_t sent = 0;
  for (int32_t i = 0; i < arrival->neighbour_count && sent < need; ++i) {
    Province* q = GetProvince(static_cast<uint32_t>(arrival->neighbours[i].id));
    // Collected first and ordered afterwards, so that Send does not move units while the
    // province's units are being walked.
    std::vector<NavalUnit*> ready;
    ForUnitsIn(q, [&](Unit& unit) {
      NavalUnit* own = unit.AsNavalUnit();
      if (own && own->owner == country && !own->IsInCombat() && !own->retreat && !own->IsMoving())
        ready.push_back(own);
    });
    for (NavalUnit* own : ready) {
      if (sent >= need) break;
      sent += ShipCount(*own);
      Send(own, arrival->GetId());
      AILog("NAVAL: %s sends %s to attack enemy fleets at %s.", country->GetName(), own->GetName(),
            arrival->GetName());
    }
  }
}

void Admiral::Scramble(uint32_t provinceId, bool withBases) {
  Province* target = GetProvince(provinceId);
  if (!target || !country) return;
  const float enemy = GetProvinceFleetStrength(target);
  const int32_t enemyDivisions = CountEnemyDivisions(target, country);
  int32_t need = enemyDivisions + 1;
  // Walks a copy, and Commands drops a fleet that has left the Admiral since it was taken.
  for (NavalUnit* f : Snapshot(attackFleets)) {
    if (need <= 0) break;
    if (!Commands(f) || f->IsInCombat()) continue;
    // A fleet already under way to more enemy divisions than are here keeps its course.
    if (f->IsMoving() && CountEnemyDivisions(GetProvince(f->GetDestination()), country) > enemyDivisions) continue;
    if (f->GetAverageOrganisation() < 20.0f) continue;
    if (static_cast<int32_t>(GetProvinceDistance(f->location, provinceId)) > 20) continue;
    if (f->coreDuty && !IsCoreWater(provinceId)) continue;
    if (GetFleetStrength(f) < 0.7f * enemy) continue;
    AILog("NAVAL: %s scrambles %s to defend %d.", country->GetName(), f->GetName(), static_cast<int>(provinceId));
    Send(f, provinceId);
    need -= ShipCount(*f);
  }
  if (!withBases) return;
  // Base fleets only cover what need the attack fleets left, and face stricter limits:
  // organisation 30 instead of 20, 0.9 of the strength instead of 0.7, and a distance under 10.
  for (NavalUnit* b : Snapshot(baseFleets)) {
    if (need <= 0) break;
    if (!Commands(b) || b->divisions.IsEmpty() || b->GetAverageOrganisation() < 30.0f ||
        GetFleetStrength(b) < 0.9f * enemy || static_cast<int32_t>(GetProvinceDistance(b->location, provinceId)) >= 10 ||
        b->location == provinceId)
      continue;
    AILog("NAVAL: %s scrambles base fleet %s to defend %d.", country->GetName(), b->GetName(),
          static_cast<int>(provinceId));
    NavalUnit* s = CreateFleet(b->location);
    if (!s) continue;
    AILog("NAVAL: %s -  Constructing a new fleet in %s to scramble out to attack with.", country->GetName(),
          b->GetProvince()->GetName());
    ReceiveFleet(s);
    if (s == b) continue;
    // The ships are listed before any is moved, because MoveShip takes them out of the fleet being
    // walked.
    std::vector<Division*> warships;
    ForShips(*b, [&](Division& ship) {
      if (ship.type >= kBattleship && ship.type <= kEscortCarrier) warships.push_back(&ship);
    });
    for (Division* ship : warships) {
      AILog("NAVAL: %s transfers %s from basefleet(%s) to scramble-fleet(%s).", country->GetName(), ship->GetName(),
            b->GetName(), s->GetName());
      MoveShip(ship, s);
    }
    Send(s, provinceId);
    // Counted after the transfer, so only ships that really joined the new fleet reduce the need.
    need -= ShipCount(*s);
  }
}

NavalUnit* Admiral::FindEscortFleet(uint32_t provinceId) const {
  const Province* p = GetProvince(provinceId);
  if (!p) return nullptr;
  const bool core = IsCoreWater(provinceId);
  float best = 1.0e6f;
  NavalUnit* found = nullptr;
  for (const ListNode<NavalUnit*>* n = attackFleets.GetHead(); n; n = n->next) {
    NavalUnit* f = n->deleted ? nullptr : n->value;
    if (!f || (f->coreDuty && !core)) continue;
    // Needing a refit costs 10 of distance: such a fleet at 15 counts as 25 and loses to a ready
    // one at 24. On a tie the earlier in the list stays chosen.
    const float d = p->GetNavalDistance(f->location) + (NeedsRefit(*f) ? 10.0f : 0.0f);
    if (d < best) {
      best = d;
      found = f;
    }
  }
  return found;
}
