#include "ai/agents/AITransportMinister.h"

#include <algorithm>
#include <cstdio>

#include "ai/agents/AirMarshal.h"
#include "ai/agents/King.h"
#include "core/Identity.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "data/ScenarioHeader.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/RequestHelpers.h"
#include "rules/UnitServer.h"
#include "world/Area.h"
#include "world/PathSearch.h"
#include "world/PortMarker.h"
#include "world/Province.h"

namespace {

constexpr int32_t kLake = 441;
// Percent of strength missing. A ship with 66 of 100 left lacks 34 and is over the limit; one with
// 67 lacks 33 and still passes.
constexpr float kDeficitLimit = 33.0f;
constexpr float kFar = 10000000.0f;

// Rejects units already marked for removal, not just null; such units can still stand in the
// lists.
bool Alive(const Unit* unit) { return unit && !unit->ignoreEvents && !unit->deleteRequested; }

bool IsOpenSea(const Province* p) { return p && p->terrain == kTerrainOcean; }

// The mean loss in percent over the ships: one at 50 of 100 and one at full strength give 25. A
// ship without a maximum adds no loss but still counts in the divisor. An empty fleet gives 0.
float Deficit(const Unit& unit) {
  float sum = 0.0f;
  int n = 0;
  for (ListNode<Division*>* d = unit.divisions.GetHead(); d; d = d->next)
    if (const Division* ship = d->deleted ? nullptr : d->value) {
      if (ship->max_strength > 0.0f) sum += (ship->max_strength - ship->strength) * 100.0f / ship->max_strength;
      ++n;
    }
  return n ? sum / static_cast<float>(n) : 0.0f;
}

// Damage holds a fleet back only in port; at sea it passes whatever its state, so it can still be
// used or brought home.
bool FitToSail(const NavalUnit& fleet) {
  const Province* p = fleet.GetProvince();
  return (p && p->IsSea()) || Deficit(fleet) <= kDeficitLimit;
}

// A fleet's start at sea: where it lies, or the sea off its port.
int StartOf(const NavalUnit& fleet) {
  const Province* p = fleet.GetProvince();
  if (!p) return 0;
  return p->IsSea() ? static_cast<int>(p->GetId()) : AITransportMinister::GetSeaZone(static_cast<int>(p->GetId()));
}

// A zone of 0, the answer of GetSeaZone for a place without open sea, fails here, so callers can
// pass its result on unchecked.
bool CanSail(const Country* country, int from, int to) {
  const Province* p = from > 0 ? GetProvince(static_cast<uint32_t>(from)) : nullptr;
  return p && to > 0 && p->CanSailBetween(country, static_cast<uint32_t>(to));
}

int Divisions(const Unit& unit) { return static_cast<int>(unit.divisions.GetCount()); }

// Copies the live entries, because the loops below release, merge and split units and so change
// the lists they would be walking. A copy can go stale in turn, which is why many loops ask
// Contains or Alive again.
template <class T>
void Snapshot(List<T*>& list, std::vector<T*>& out) {
  out.clear();
  for (ListNode<T*>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && Alive(n->value)) out.push_back(n->value);
}

// The provinces with a port, in id order: a naval base is sought among these rather than over
// the whole map. Ports come and go only with the sea layout.
const std::vector<uint32_t>& PortProvinces() {
  static std::vector<uint32_t> ports;
  static uint32_t layout = 0;
  if (layout != Province::GetSeaLayoutEpoch()) {
    ports.clear();
    for (uint32_t id = 1; id < kProvinceCount; ++id)
      if (const Province* p = GetProvince(id); p && p->GetPort()) ports.push_back(id);
    layout = Province::GetSeaLayoutEpoch();
  }
  return ports;
}

bool IsLoadedWithLand(const NavalUnit& fleet) { return fleet.HasCarriedLandUnits(); }

// The armies aboard, copied: releasing one changes nothing of the fleet's hold while walked.
std::vector<LandUnit*> CargoOf(const NavalUnit& fleet) {
  std::vector<LandUnit*> cargo;
  for (const ListNode<Unit*>* n = fleet.carried.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsLand()) cargo.push_back(static_cast<LandUnit*>(n->value));
  return cargo;
}

// On the open sea with an army aboard still on its way off or on.
bool CargoUnderWay(const NavalUnit& fleet) {
  if (!IsOpenSea(fleet.GetProvince())) return false;
  for (const ListNode<Unit*>* n = fleet.carried.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsMoving()) return true;
  return false;
}

// Entry 15 of the country's unit-modifier table for the division type; a sorting key only.
float UnitModifier15(const Country& country, int32_t type) {
  if (type < 0 || type >= kDivisionTypes) return 0.0f;
  return static_cast<float>(country.unit_values[type][15]);
}

}  // namespace

// Takes the first ocean neighbour in the province's own neighbour order, lakes excepted, so one
// port gives the same zone on each call and pickup points keyed by zone match. The answer is 0 for
// a sea province, for inland and for ids below 1, and callers read it as unreachable by sea.
int AITransportMinister::GetSeaZone(int province) {
  const Province* p = province > 0 ? GetProvince(static_cast<uint32_t>(province)) : nullptr;
  if (!p || p->IsSea()) return 0;
  for (int32_t i = 0; i < p->neighbour_count; ++i) {
    const Province* n = GetProvince(static_cast<uint32_t>(p->neighbours[i].id));
    if (IsOpenSea(n) && n->area != kLake) return static_cast<int>(n->GetId());
  }
  return 0;
}

// The staging province comes first until the army stands in it. With staging 20 and target 30, an
// army in 10 is bound for 20, and once in 20 for 30.
int AITransportMinister::GetArmyGoal(const LandUnit& army) {
  if (army.stagingProvince > 0 && static_cast<uint32_t>(army.stagingProvince) != army.location)
    return army.stagingProvince;
  return army.invasionTarget;
}

void AITransportMinister::Activate() {
  CAIPlan::Activate();
  priority = 50.0f;
  ScheduleTickHours(1, 0);
}

void AITransportMinister::Deactivate() {
  CAIAgent* owner = GetOwner();
  std::vector<NavalUnit*> list;
  Snapshot(escorts, list);
  // Emptied before the hand-back, so the escorts are off this list by the time the owner receives
  // them.
  escorts.RemoveAll();
  for (NavalUnit* escort : list)
    if (owner) owner->ReceiveFleet(escort);
  pickups.clear();
  groups.clear();
  CAIPlan::Deactivate();
}

void AITransportMinister::NotifyTick(int) {
  TraceTick("transport");
  Update();
  // Only strictly after now: where the date does not advance (no game date) it would loop.
  const int hours = TheScenarioHeader && TheScenarioHeader->combat ? 2 : 4;
  const GameDate now = GetGameDate();
  // Each tick books the next one itself; if the due date is not later than now, the chain ends
  // here.
  GameDate due = now;
  due.AddHours(hours);
  if (due.IsAfter(now)) ScheduleTickHours(hours, 0);
}

// The mission is ended before the army is added, and the result tells whether it really reached
// the list, not just whether AddUnit was called.
bool AITransportMinister::ReceiveArmy(LandUnit* army) {
  if (!IsActive() || !Alive(army)) return false;
  if (army->mission.type != MISSION_NONE) army->mission.IssueNoMission(army);
  AddUnit(army);
  return armies.Contains(army);
}

// Also called while a unit is being destroyed: nothing here may order the unit.
void AITransportMinister::ReleaseArmy(LandUnit* army) {
  if (!army) return;
  armies.Remove(army);
  army->invasionTarget = 0;
  army->stagingProvince = 0;
  army->invasion = 0;
}

// The full hand-back, against ReleaseArmy, which only clears the list entry and the three fields.
// The agent is cleared before the owner receives the army, and an owner that is this minister
// itself is skipped, which would otherwise take the army straight back.
void AITransportMinister::Release(LandUnit* army) {
  if (!army) return;
  ReleaseArmy(army);
  if (Alive(army) && army->mission.type != MISSION_NONE) army->mission.IssueNoMission(army);
  if (army->GetAIAgent() == this) army->SetAIAgent(nullptr);
  if (CAIAgent* owner = GetOwner(); owner && owner != this && Alive(army)) owner->ReceiveArmy(army);
}

// Takes over a fleet but keeps only transports and light escorts; the other ships go into a new
// fleet at the same place.
bool AITransportMinister::ReceiveFleet(NavalUnit* fleet) {
  if (!IsActive() || !Alive(fleet)) return false;
  if (fleet->mission.type != MISSION_NONE) fleet->mission.IssueNoMission(fleet);
  const int transports = fleet->CountTransports();
  int escortsKept = 0;
  std::vector<Division*> leaving;
  for (ListNode<Division*>* n = fleet->divisions.GetHead(); n; n = n->next) {
    Division* ship = n->deleted ? nullptr : n->value;
    if (!ship || ship->type == kTransport) continue;
    // One light cruiser or destroyer per two transports, rounded up: 5 transports keep (5 + 1) / 2
    // = 3. Fleets without transports keep none.
    if ((ship->type == kLightCruiser || ship->type == kDestroyer) && escortsKept < (transports + 1) / 2) {
      ++escortsKept;
      continue;
    }
    leaving.push_back(ship);
  }
  if (!leaving.empty() && country) {
    const TypedId id = NewTypedId();
    country->PostCreateFleet(id, fleet->location, kNullId, "");
    // If the new fleet did not come into being, the surplus ships simply stay where they are.
    if (dynamic_cast<Unit*>(FindObject(id)))
      for (Division* ship : leaving) PostAddDivision(*country->GetTypedId(), id, ship);
  }
  AddUnit(fleet);
  return true;
}

void AITransportMinister::ReleaseFleet(NavalUnit* fleet) {
  fleets.Remove(fleet);
  escorts.Remove(fleet);
}

bool AITransportMinister::IsEscort(const NavalUnit* fleet) const {
  return escorts.Contains(const_cast<NavalUnit*>(fleet));
}

bool AITransportMinister::HasArmyTargeting(int province) const {
  for (const ListNode<LandUnit*>* n = armies.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->invasionTarget == province) return true;
  return false;
}

bool AITransportMinister::HasArmyTargetingArea(const Area* area) const {
  for (const ListNode<LandUnit*>* n = armies.GetHead(); n; n = n->next)
    if (const LandUnit* army = n->deleted ? nullptr : n->value; army && army->invasionTarget > 0)
      if (const Province* p = GetProvince(static_cast<uint32_t>(army->invasionTarget)); p && p->area_object == area)
        return true;
  return false;
}

// A fleet can be spared only when it lies idle and empty and the minister has no army at all left
// to carry. Escorts are refused.
bool AITransportMinister::CanSpareFleet(const NavalUnit* fleet) const {
  if (!fleet || !IsActive() || IsEscort(fleet) || !fleets.Contains(const_cast<NavalUnit*>(fleet))) return false;
  if (fleet->IsMoving() || fleet->IsInCombat() || fleet->HasCarriedLandUnits()) return false;
  for (const ListNode<LandUnit*>* n = armies.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) return false;
  return true;
}

bool AITransportMinister::IsStagingProvince(int province) const {
  return std::any_of(groups.begin(), groups.end(), [province](const StagingGroup& g) { return g.staging == province; });
}

void AITransportMinister::HandBackUnits() {
  CAIAgent* owner = GetOwner();
  List<Unit*> units;
  for (ListNode<LandUnit*>* n = armies.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) units.AddTail(n->value);
  HandOverUnits(owner, &units);
  units.RemoveAll();
  for (ListNode<NavalUnit*>* n = fleets.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) units.AddTail(n->value);
  HandOverUnits(owner, &units);
}

// Asks whether a crossing is possible at all: there must be one live transport, but the number is
// not held against the size of the army. An army aboard depends on its carrier's position; one on
// land needs some coastal province of its own area with a sea route to the goal's zone.
bool AITransportMinister::CanTransport(LandUnit* army, int province) {
  if (!army) return false;
  int transports = 0;
  for (ListNode<NavalUnit*>* n = fleets.GetHead(); n; n = n->next)
    if (!n->deleted && Alive(n->value)) transports += n->value->CountTransports();
  const int zone = GetSeaZone(province);
  if (transports < 1 || province < 1 || zone < 1) return false;
  // An army that has a garrison or cannot be used will not march to another port, so its own
  // province must touch the sea.
  if ((army->HasGarrison() || !army->IsUsable()) && GetSeaZone(static_cast<int>(army->location)) < 1) return false;
  if (army->location == 0) {
    const NavalUnit* carrier = army->GetCarrierFleet();
    return carrier && CanSail(country, StartOf(*carrier), zone);
  }
  const Province* at = army->GetProvince();
  const Area* area = at ? at->area_object : nullptr;
  if (!area) return false;
  for (const ListNode<Province*>* n = area->provinces.GetHead(); n; n = n->next)
    if (const Province* p = n->deleted ? nullptr : n->value; p && p->coastal)
      if (CanSail(country, GetSeaZone(static_cast<int>(p->GetId())), zone)) return true;
  return false;
}

// Finds the point or adds one with zero counts. Adding may move the vector, so the reference must
// be used at once and not kept across another call.
AITransportMinister::PickupPoint& AITransportMinister::PickupAt(int province) {
  for (PickupPoint& p : pickups)
    if (p.province == province) return p;
  pickups.push_back({province, 0, 0});
  return pickups.back();
}

// Keeps a fleet in its sea zone while an army is on its way to board there; without this test the
// fleet could be sent off under it.
bool AITransportMinister::ArmyMovingTo(int province, const LandUnit* except) const {
  for (const ListNode<LandUnit*>* n = armies.GetHead(); n; n = n->next)
    if (const LandUnit* a = n->deleted ? nullptr : n->value; a && a != except && a->IsMoving() &&
                                                             static_cast<int>(a->GetDestination()) == province)
      return true;
  return false;
}

void AITransportMinister::Log(const std::string& text) {
  if (auto* king = dynamic_cast<King*>(GetOwner())) king->LogInvasion(text.c_str());
}

// Passes on the codes of MoveAlongPath. A fleet whose cargo is still boarding or landing gets no
// order and answers 3, its armies untouched.
int AITransportMinister::SendFleet(NavalUnit* fleet, int province) {
  if (!fleet) return 3;
  if (CargoUnderWay(*fleet)) return 3;
  const int result = MoveFleetSafely(fleet, GetProvince(static_cast<uint32_t>(province)), 0);
  // Any other result than 0 gives up the armies aboard, and that includes 1 for a fleet already
  // there. RunArmyRequest and NotifyArmyArrived therefore compare the location before they call.
  if (result != 0)
    for (LandUnit* army : CargoOf(*fleet)) Release(army);
  return result;
}

// Joins the idle, fit fleets at the same place into this one. Two fleets that both carry armies
// stay apart, and a battle in the province stops all merging.
void AITransportMinister::MergeFleets(NavalUnit* fleet) {
  if (!Alive(fleet) || fleet->IsMoving() || !FitToSail(*fleet) || IsEscort(fleet)) return;
  Province* at = fleet->GetProvince();
  if (!at || at->HasCombat()) return;
  std::vector<NavalUnit*> list;
  Snapshot(fleets, list);
  List<NavalUnit*> others;
  for (NavalUnit* other : list) {
    if (other == fleet || other->location != fleet->location || other->IsMoving() || !FitToSail(*other)) continue;
    if (IsEscort(other) || (IsLoadedWithLand(*fleet) && IsLoadedWithLand(*other))) continue;
    // Taken off the minister's lists before the merge, so that no list keeps a fleet that has been
    // absorbed.
    ReleaseFleet(other);
    others.AddTail(other);
  }
  if (!others.IsEmpty()) MergeUnitsInto(fleet, &others);
}

// Moves n transports and a matching share of the other ships into a new fleet and takes that over.
// Callers pass the number to shed, so the old fleet keeps the wanted size. Returns null when there
// is nothing to split or no fleet was made.
NavalUnit* AITransportMinister::SplitFleet(NavalUnit* fleet, int n) {
  if (!Alive(fleet) || !country || n < 1) return nullptr;
  int t = 0, e = 0;
  for (ListNode<Division*>* d = fleet->divisions.GetHead(); d; d = d->next)
    if (const Division* ship = d->deleted ? nullptr : d->value) (ship->type == kTransport ? t : e) += 1;
  if (t == 0) return nullptr;
  // The share is rounded down: 4 of 6 transports with 3 escorts take 4 * 3 / 6 = 2 of them. The
  // early return above keeps t from being 0.
  const int escortsMoved = (n * e) / t;
  const TypedId id = NewTypedId();
  country->PostCreateFleet(id, fleet->location, kNullId, "");
  auto* made = dynamic_cast<NavalUnit*>(dynamic_cast<Unit*>(FindObject(id)));
  if (!made) return nullptr;
  std::vector<Division*> moving;
  int movedTransports = 0, movedEscorts = 0;
  for (ListNode<Division*>* d = fleet->divisions.GetHead(); d; d = d->next) {
    Division* ship = d->deleted ? nullptr : d->value;
    if (!ship) continue;
    if (ship->type == kTransport && movedTransports < n) {
      moving.push_back(ship);
      ++movedTransports;
    } else if (ship->type != kTransport && movedEscorts < escortsMoved) {
      moving.push_back(ship);
      ++movedEscorts;
    }
  }
  for (Division* ship : moving) PostAddDivision(*country->GetTypedId(), id, ship);
  ReceiveFleet(made);
  return made;
}

LandUnit* AITransportMinister::CreateArmy(uint32_t province, Country* controller) {
  return RaiseArmy(province, controller);
}

// Sends divisions from the front of the list until keep are left: 7 with keep 4 moves the first 3.
// They are collected first, as each transfer changes the list being walked.
void AITransportMinister::MoveDivisions(LandUnit* from, Unit* into, int keep) {
  if (!from || !into || !country) return;
  std::vector<Division*> moving;
  int left = Divisions(*from);
  for (ListNode<Division*>* d = from->divisions.GetHead(); d && left > keep; d = d->next)
    if (Division* division = d->deleted ? nullptr : d->value) {
      moving.push_back(division);
      --left;
    }
  for (Division* division : moving) PostAddDivision(*country->GetTypedId(), *into->GetTypedId(), division);
}

// ---- The update

void AITransportMinister::Update() {
  // Most ministers hold nothing most of the time: then there is nothing to release either.
  if (fleets.IsEmpty() && armies.IsEmpty()) return;
  std::vector<LandUnit*> armyList;
  std::vector<NavalUnit*> fleetList;
  Snapshot(fleets, fleetList);
  // Without a live fleet no army can be carried, so all of them go back to the owner.
  if (fleetList.empty()) {
    Snapshot(armies, armyList);
    for (LandUnit* army : armyList) Release(army);
    return;
  }
  // Drawn up anew in each full pass. Until the next one the groups stay readable, and
  // IsStagingProvince answers from them.
  pickups.clear();
  groups.clear();
  hostileGoals.clear();
  if (!IsActive() || !country || country->IsUnderPlayerMilitaryControl()) return;

  // Fleet upkeep.
  for (NavalUnit* fleet : fleetList) {
    // A merge earlier in this loop may have absorbed the fleet; the copied list does not show
    // that.
    if (!Alive(fleet) || !fleets.Contains(fleet)) continue;
    // The same order kind is issued further down to send a fleet to its base. It is ended once the
    // fleet lies still or is heading for a sea province.
    if (fleet->mission.type == 2) {
      const Province* end = GetProvince(fleet->GetDestination());
      if (!fleet->IsMoving() || (end && end->IsSea())) fleet->mission.IssueNoMission(fleet);
    }
    MergeFleets(fleet);
  }

  // Fleet routes: a fleet that cannot sail where it is heading stops and lets its cargo go.
  Snapshot(fleets, fleetList);
  for (NavalUnit* fleet : fleetList) {
    if (!Alive(fleet)) continue;
    const int position = StartOf(*fleet);
    const Province* at = fleet->GetProvince();
    if (at && at->IsLand() && IsLoadedWithLand(*fleet) && !fleet->IsMoving() && position > 0)
      SendFleet(fleet, position);
    if (!Alive(fleet)) continue;
    int heading = 0;
    if (fleet->IsMoving() && fleet->GetDestination() != 0) {
      heading = static_cast<int>(fleet->GetDestination());
    } else {
      // A fleet at rest is taken to head for the sea off the first goal among its cargo that has
      // one.
      for (LandUnit* army : CargoOf(*fleet))
        if (heading == 0) heading = GetSeaZone(GetArmyGoal(*army));
    }
    // Routes are checked from sea zone to sea zone, so a port as destination is replaced by the
    // sea off it.
    if (const Province* h = GetProvince(static_cast<uint32_t>(std::max(0, heading))); h && h->IsLand())
      heading = GetSeaZone(heading);
    if (position > 0 && heading > 0 && position != heading && !CanSail(country, position, heading)) {
      // A stop order through the unit server, so that every machine sees it.
      if (fleet->IsMoving()) ExecMoveOrder(fleet, fleet->location, 1, GameDate(), true);
      for (LandUnit* army : CargoOf(*fleet)) Release(army);
    }
  }

  // Staging groups.
  Snapshot(armies, armyList);
  for (LandUnit* army : armyList) {
    // Without a target, or standing in it already, an army has no crossing left to wait for.
    if (army->invasionTarget < 1 || static_cast<uint32_t>(army->invasionTarget) == army->location) {
      Release(army);
      continue;
    }
    if (army->stagingProvince <= 0) continue;
    StagingGroup* group = nullptr;
    for (StagingGroup& g : groups)
      if (g.staging == army->stagingProvince) group = &g;
    if (!group) {
      // The first army met sets the target for the whole group, even if later ones with the same
      // staging province name another.
      groups.push_back({army->stagingProvince, 0, 0, 0, 0, army->invasionTarget, nullptr});
      group = &groups.back();
    }
    // Divisions, not armies: three armies of 3 with two of them in port give 9 assigned and 6 at
    // staging.
    group->assigned += Divisions(*army);
    if (army->location == static_cast<uint32_t>(army->stagingProvince)) group->atStaging += Divisions(*army);
  }

  // Escorts: one per group; an idle escort goes back to the King.
  std::vector<NavalUnit*> escortList;
  Snapshot(escorts, escortList);
  for (NavalUnit* escort : escortList) {
    bool taken = false;
    for (StagingGroup& g : groups)
      if (g.staging == static_cast<int>(escort->location) || g.staging == static_cast<int>(escort->GetDestination())) {
        g.escort = escort;
        taken = true;
      }
    // An escort with a running mission is left to it even without a group; one with none, or with
    // an expired one, is free to go.
    if (!taken && (escort->mission.type == MISSION_NONE || escort->mission.HasExpired())) {
      escorts.Remove(escort);
      fleets.Remove(escort);
      if (CAIAgent* owner = GetOwner()) owner->ReceiveFleet(escort);
    }
  }

  // Invasions: a dropped group leaves the vector, so walk by index from the back.
  for (size_t i = groups.size(); i-- > 0;) RunStagingGroup(groups[i]);
  // A staging province of 0 marks a finished group. Erasing waits until the loop is over because
  // RunStagingGroup holds a reference into the vector and scans the other groups.
  groups.erase(std::remove_if(groups.begin(), groups.end(), [](const StagingGroup& g) { return g.staging == 0; }),
               groups.end());

  // Fleet positions: the transports at or bound for each pickup point.
  Snapshot(fleets, fleetList);
  for (NavalUnit* fleet : fleetList) {
    if (fleet->IsInCombat()) continue;
    const int transports = fleet->CountTransports();
    if (fleet->IsMoving()) {
      // Ships under way count where they will arrive, so the same shortage is not filled twice.
      PickupAt(static_cast<int>(fleet->GetDestination())).transports += transports;
      continue;
    }
    if (transports == 0) {
      if (const int home = FindHomePort(); home > 0 && home != static_cast<int>(fleet->location)) SendFleet(fleet, home);
      continue;
    }
    const Province* at = fleet->GetProvince();
    if (!at) continue;
    if (at->IsLand()) {
      const int zone = GetSeaZone(static_cast<int>(at->GetId()));
      if (IsLoadedWithLand(*fleet) || zone < 1 || ShouldReturnToBase(fleet)) continue;
      SendFleet(fleet, zone);
      PickupAt(static_cast<int>(fleet->location)).transports += transports;
    } else if (ShouldReturnToBase(fleet)) {
      if (const int base = FindNavalBase(fleet); base > 0)
        fleet->mission.IssueOrder(fleet, 2, static_cast<uint32_t>(base), 1.0f, 1, 1, GetGameDate(), GameDate(), 1);
    } else {
      PickupAt(static_cast<int>(fleet->location)).transports += transports;
    }
  }

  // Army requests.
  Snapshot(armies, armyList);
  for (LandUnit* army : armyList)
    if (armies.Contains(army)) RunArmyRequest(army);

  // Pickups: at most one fleet per point lacking ships.
  for (size_t i = 0; i < pickups.size(); ++i) {
    // A copy of the counts as they stood; the changes below go to the vector itself.
    const PickupPoint point = pickups[i];
    if (point.transports >= point.divisions) continue;
    const int missing = point.divisions - point.transports;
    NavalUnit* best = nullptr;
    float bestCost = kFar;
    int bestTake = 0;
    Snapshot(fleets, fleetList);
    for (NavalUnit* fleet : fleetList) {
      if (fleet->IsMoving() || IsLoadedWithLand(*fleet) || static_cast<int>(fleet->location) == point.province) continue;
      if (IsOpenSea(fleet->GetProvince()) && ArmyMovingTo(static_cast<int>(fleet->location), nullptr)) continue;
      // Only ships beyond the needs of the fleet's own point may leave: 6 transports there for 2
      // divisions leave 4. A fleet at no known point has 0 to spare.
      int spare = 0;
      for (const PickupPoint& own : pickups)
        if (own.province == static_cast<int>(fleet->location)) spare = own.transports - own.divisions;
      if (spare <= 0 || ShouldReturnToBase(fleet) || !CanSail(country, StartOf(*fleet), point.province)) continue;
      const Province* at = fleet->GetProvince();
      float cost = at ? at->GetNavalDistance(static_cast<uint32_t>(point.province)) : kFar;
      // A fleet that can fill the whole gap counts at half its distance: at 300 it costs 150 and
      // beats one at 200 that would fill only part.
      if (spare >= missing) cost *= 0.5f;
      if (cost < bestCost) {
        bestCost = cost;
        best = fleet;
        bestTake = std::min(spare, missing);
      }
    }
    if (!best) continue;
    // The surplus is split off and stays behind: of 6 transports with 2 to send, 4 go into the new
    // fleet.
    if (best->CountTransports() > bestTake) SplitFleet(best, best->CountTransports() - bestTake);
    pickups[i].transports += bestTake;
    // The old point loses the ships in the counts at once, so later points in this loop do not
    // reckon with them.
    for (PickupPoint& own : pickups)
      if (own.province == static_cast<int>(best->location)) own.transports -= bestTake;
    SendFleet(best, point.province);
  }

  // Embarking.
  Snapshot(armies, armyList);
  for (LandUnit* army : armyList)
    if (armies.Contains(army)) Embark(army);

  // Spare fleets at a point with more ships than soldiers go to a naval base.
  Snapshot(fleets, fleetList);
  for (NavalUnit* fleet : fleetList) {
    if (fleet->IsInCombat() || fleet->IsMoving() || IsLoadedWithLand(*fleet) ||
        ArmyMovingTo(static_cast<int>(fleet->location), nullptr))
      continue;
    bool spare = false;
    for (const PickupPoint& point : pickups)
      spare = spare || (point.province == static_cast<int>(fleet->location) && point.transports > point.divisions);
    if (!spare || ShouldReturnToBase(fleet)) continue;
    if (const int base = FindNavalBase(fleet); base > 0 && base != static_cast<int>(fleet->location))
      MoveFleetSafely(fleet, GetProvince(static_cast<uint32_t>(base)), 0);
  }

  // Naval units commanded by a transport minister but in no list come back into the fleets.
  for (NavalUnit* fleet : navalUnits.Of(*country)) {
    if (!Alive(fleet) || fleet->GetAIAgent() != this) continue;
    if (!fleets.Contains(fleet) && !escorts.Contains(fleet)) fleets.AddTail(fleet);
  }
}

// The armies are found by the group's staging province, so it must be set to 0 last; before the
// loop it would match the wrong armies.
void AITransportMinister::AbortGroup(StagingGroup& group, const char* text) {
  std::vector<LandUnit*> list;
  Snapshot(armies, list);
  for (LandUnit* army : list)
    if (army->stagingProvince == group.staging) Release(army);
  Log(text);
  group.staging = 0;
}

// Ends a pass in one of three ways: the group is aborted, launched, or left as it is to wait for
// more divisions or ships. The first two set its staging province to 0.
void AITransportMinister::RunStagingGroup(StagingGroup& group) {
  const Province* staging = GetProvince(static_cast<uint32_t>(group.staging));
  const Province* target = GetProvince(static_cast<uint32_t>(group.target));
  const char* name = country ? country->GetName() : "";
  const char* stagingName = staging ? staging->GetName() : "";
  const int stagingZone = GetSeaZone(group.staging);
  char line[512];
  const bool noGo = !target || !CanSail(country, stagingZone, GetSeaZone(group.target)) || !target->controller ||
                    !country->IsAtWarWith(target->controller->GetIndex());
  auto* king = dynamic_cast<King*>(GetOwner());
  const int enemy = king && target ? king->EstimateEnemyStrength(const_cast<Province*>(target)) : 0;
  // Twice the assigned strength is the limit: with 6 divisions assigned an estimate of 12 still
  // passes and 13 aborts. Without a King the estimate is 0.
  if (noGo || enemy > 2 * group.assigned) {
    std::snprintf(line, sizeof line, "%s aborting invasion with %i divisions from %s", name, group.atStaging,
                  stagingName);
    AbortGroup(group, line);
    return;
  }
  // Small groups wait for everyone: with 10 assigned more than 10 would be needed, so only the
  // equality helps. With 30 the bound is 28, and 29 divisions in port suffice.
  if (!(group.atStaging > 0 && (group.atStaging == group.assigned ||
                                static_cast<float>(group.atStaging) > 0.9f * static_cast<float>(group.assigned) + 1.0f)))
    return;
  if (!group.escort && king && staging) {
    // The King's escort leaves the Admiral for us and sails to the staging port.
    if (NavalUnit* escort = king->ProvideEscortFleet(stagingZone); Alive(escort)) {
      AddUnit(escort);
      if (escort->GetAIAgent() == this) {
        // Kept in the escorts alone, so that the search for transports below and the merging do
        // not use it up.
        fleets.Remove(escort);
        if (!escorts.Contains(escort)) escorts.AddTail(escort);
        group.escort = escort;
        if (escort->mission.type != MISSION_NONE) escort->mission.IssueNoMission(escort);
        MoveFleetSafely(escort, const_cast<Province*>(staging), 0);
      }
    }
  }
  std::vector<NavalUnit*> list;
  Snapshot(fleets, list);
  int allTransports = 0;
  for (NavalUnit* fleet : list) {
    allTransports += fleet->CountTransports();
    if (!FitToSail(*fleet)) continue;
    // Ships in port count in both sums and ships under way only in coming; fleets unfit to sail
    // count in neither.
    if (static_cast<int>(fleet->location) == group.staging) {
      group.inPort += fleet->CountTransports();
      group.coming += fleet->CountTransports();
    } else if (fleet->IsMoving() && static_cast<int>(fleet->GetDestination()) == group.staging) {
      group.coming += fleet->CountTransports();
    }
  }
  // One transport per waiting division, but no more than about four fifths of all transports plus
  // one: 12 divisions with 10 transports want 9, and with 4 coming 5 are still needed.
  int need = std::min(group.atStaging, static_cast<int>(0.8f * static_cast<float>(allTransports) + 1.0f)) - group.coming;
  int blocked = 0;
  // Sends the nearest free fleet per pass; the bound on passes ends the search even when ships do
  // not add up.
  for (size_t pass = 0; need > 0 && pass < list.size(); ++pass) {
    blocked = 0;
    NavalUnit* best = nullptr;
    float bestCost = kFar;
    for (NavalUnit* fleet : list) {
      if (!fleets.Contains(fleet)) continue;
      const int start = StartOf(*fleet);
      bool full = false;
      for (const StagingGroup& g : groups)
        full = full || (g.staging != 0 && g.staging == static_cast<int>(fleet->location) && g.assigned == g.atStaging);
      // Blocked transports cannot reach the port, or lie at the staging port of a group that is
      // complete. They are counted anew in each pass, as the last sum is used below.
      if (!CanSail(country, stagingZone, start) || full) {
        blocked += fleet->CountTransports();
        continue;
      }
      if (fleet->IsMoving() || IsLoadedWithLand(*fleet)) continue;
      if (IsOpenSea(fleet->GetProvince()) && ArmyMovingTo(static_cast<int>(fleet->location), nullptr)) continue;
      const Province* at = fleet->GetProvince();
      const float cost = at ? at->GetNavalDistance(static_cast<uint32_t>(group.staging)) : kFar;
      if (cost < bestCost) {
        bestCost = cost;
        best = fleet;
      }
    }
    if (!best) break;
    const int take = std::min(need, static_cast<int>(best->divisions.GetCount()));
    if (best->CountTransports() > take) SplitFleet(best, best->CountTransports() - take);
    const int ships = std::min(take, best->CountTransports());
    group.coming += ships;
    need -= ships;
    SendFleet(best, group.staging);
  }
  // Waits while ships are missing that blocked fleets do not account for: need 3 with 1 blocked
  // waits, with 3 blocked it goes on with what there is.
  if (need - blocked >= 1) return;
  // Ships are still under way and at most a third of the divisions could board now, so the launch
  // waits for them.
  if (group.coming != group.inPort && group.inPort <= group.atStaging / 3) return;
  // More than a third must find room: 9 divisions need 4 transports in port.
  if (group.inPort >= group.atStaging / 3 + 1) {
    std::snprintf(line, sizeof line, "%s launching invasion with %i (%i) divisions from %s", name, group.atStaging,
                  group.inPort, stagingName);
    LaunchInvasion(group);
    Log(line);
    group.staging = 0;
    return;
  }
  // Reached when all ships that were coming are in port and they are still too few; waiting longer
  // would bring no more.
  std::snprintf(line, sizeof line, "%s aborting invasion with %i (%i) divisions from %s", name, group.atStaging,
                group.inPort, stagingName);
  AbortGroup(group, line);
}

void AITransportMinister::LaunchInvasion(StagingGroup& group) {
  std::vector<LandUnit*> list;
  Snapshot(armies, list);
  struct Entry {
    float key;
    LandUnit* army;
  };
  std::vector<Entry> sorted;
  for (LandUnit* army : list) {
    if (army->stagingProvince != group.staging) continue;
    if (static_cast<int>(army->location) != group.staging) {
      Release(army);
      continue;
    }
    // An army emptied by an earlier regrouping has no divisions to divide by.
    const int count = Divisions(*army);
    float sum = 0.0f;
    for (ListNode<Division*>* d = army->divisions.GetHead(); d; d = d->next)
      if (const Division* division = d->deleted ? nullptr : d->value)
        sum += UnitModifier15(*country, division->type);
    sorted.push_back({count > 0 ? -sum / static_cast<float>(count) : 0.0f, army});
  }
  std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });

  // Regrouping into armies of three.
  const size_t before = sorted.size();
  for (size_t i = 0; i < before; ++i) {
    LandUnit* army = sorted[i].army;
    for (const Entry& other : sorted)
      if (Divisions(*army) > 3 && other.army != army && other.army->location == army->location &&
          other.army->GetController() == army->GetController() && Divisions(*other.army) < 3)
        MoveDivisions(army, other.army, std::max(3, Divisions(*army) - (3 - Divisions(*other.army))));
    while (Divisions(*army) > 3) {
      const int before = Divisions(*army);
      LandUnit* made = CreateArmy(army->location, army->GetController());
      if (!made) break;
      made->invasionTarget = army->invasionTarget;
      made->invasion = army->invasion;
      made->stagingProvince = army->stagingProvince;
      MoveDivisions(army, made, std::max(3, Divisions(*army) - 3));
      sorted.push_back({sorted[i].key, made});
      if (Divisions(*army) >= before) break;  // the transfer was refused: no endless new armies
    }
  }

  // Landing provinces: up to five in the target's area.
  const Province* target = GetProvince(static_cast<uint32_t>(group.target));
  const Province* staging = GetProvince(static_cast<uint32_t>(group.staging));
  std::vector<Province*> landings;
  const size_t wanted = std::min<size_t>(sorted.size(), 5);
  const Area* area = target ? target->area_object : nullptr;
  const InvasionPrefs* prefs = country->ai_preferences ? &country->ai_preferences->invasion : nullptr;
  while (area && staging && landings.size() < wanted) {
    Province* best = nullptr;
    float bestScore = -100000.0f;
    for (const ListNode<Province*>* n = area->provinces.GetHead(); n; n = n->next) {
      Province* p = n->deleted ? nullptr : n->value;
      if (!p || !p->coastal || p->beaches < 1 || GetSeaZone(static_cast<int>(p->GetId())) < 1) continue;
      if (std::find(landings.begin(), landings.end(), p) != landings.end()) continue;
      if (prefs && prefs->GetTargetValue(p->GetId()) < 0.0f) continue;
      const Province* sea = GetProvince(static_cast<uint32_t>(p->port_sea_zone));
      if (!sea || !sea->CanSailBetween(country, static_cast<uint32_t>(staging->port_sea_zone))) continue;
      float score = 0.0f;
      if (p == target)
        score = 100.0f;
      else if (p->IsAdjacentTo(static_cast<int32_t>(target->GetId())))
        score = 50.0f;
      else
        for (Province* chosen : landings)
          if (p->IsAdjacentTo(static_cast<int32_t>(chosen->GetId()))) score = 25.0f;
      if (p->GetUnits())
        for (ListNode<Unit*>* u = p->GetUnits()->GetHead(); u; u = u->next)
          if (Unit* unit = u->deleted ? nullptr : u->value; unit && unit->IsLand())
            for (ListNode<Division*>* d = unit->divisions.GetHead(); d; d = d->next)
              if (Division* division = d->deleted ? nullptr : d->value)
                score -= 0.5f * division->GetCombatValue(false, false, p->GetId(), false);
      if (score > bestScore) {
        bestScore = score;
        best = p;
      }
    }
    if (!best) break;
    landings.push_back(best);
  }

  // The follow-up: the first land neighbour of the first landing, inland and held by the same
  // country, where the air support is wanted.
  Province* followUp = nullptr;
  if (!landings.empty() && landings.front()->neighbours)
    for (int32_t i = 0; i < landings.front()->neighbour_count && !followUp; ++i) {
      if (landings.front()->neighbours[i].kind == kNeighbourImpassable) continue;
      Province* next = GetProvince(static_cast<uint32_t>(landings.front()->neighbours[i].id));
      if (next && next->IsLand() && !next->coastal && next->controller == landings.front()->controller)
        followUp = next;
    }

  // Loading: each landing province takes armies until three divisions are aboard for it.
  std::vector<Province*> used;
  bool loadedAny = false;
  int32_t sailHours = -1;  // of the first fleet loaded
  for (Province* landing : landings) {
    int loaded = 0;
    for (const Entry& entry : sorted) {
      if (loaded >= 3) break;
      LandUnit* army = entry.army;
      if (!Alive(army) || army->location == 0 || army->HasHQ()) continue;
      NavalUnit* ship = nullptr;
      std::vector<NavalUnit*> fleetList;
      Snapshot(fleets, fleetList);
      for (NavalUnit* fleet : fleetList)
        if (!ship && fleet->location == army->location && !fleet->IsMoving() && !IsLoadedWithLand(*fleet) &&
            FitToSail(*fleet))
          ship = fleet;
      if (!ship) continue;
      if (ship->CountTransports() > Divisions(*army)) SplitFleet(ship, ship->CountTransports() - Divisions(*army));
      if (ship->CountTransports() < Divisions(*army)) continue;
      auto* load = new LoadOnShipEvent(CKQEVT_LOAD_ON_SHIP, kUnitServerId);
      load->Record().cargo = *army->GetTypedId();
      load->Record().carrier = *ship->GetTypedId();
      ExecEventByAuthority(load);
      army->invasion = 1;
      army->invasionTarget = static_cast<int32_t>(landing->GetId());
      army->stagingProvince = 0;
      loaded += Divisions(*army);
      loadedAny = true;
      if (std::find(used.begin(), used.end(), landing) == used.end()) used.push_back(landing);
      const int zone = GetSeaZone(static_cast<int>(landing->GetId()));
      if (sailHours < 0) sailHours = UnitServer::GetMoveTime(ship, ship->location, static_cast<uint32_t>(zone));
      SendFleet(ship, zone);
    }
  }
  if (loadedAny) {
    const GameDate now = GetGameDate();
    // Air support over the beachhead from two hours after the landing is due.
    auto* king = dynamic_cast<King*>(GetOwner());
    if (AirMarshal* marshal = king ? king->GetAirMarshal() : nullptr; marshal && marshal->IsActive()) {
      GameDate from = now;
      from.AddHours(sailHours + 2);
      marshal->AddAirborneRequest((followUp ? followUp : landings.front())->GetId(), from);
    }
    if (NavalUnit* escort = group.escort; Alive(escort) && IsEscort(escort)) {
      GameDate until = now;
      until.AddDays(8);
      escort->mission.IssueNoMission(escort);
      escort->mission.IssueOrder(escort, MISSION_SHORE_BOMBARDMENT, landings.front()->GetId(), 0.2f, 1, 1, now, until,
                                 1);
    }
    for (const Entry& entry : sorted) {
      LandUnit* army = entry.army;
      if (!Alive(army) || army->location == 0 || army->invasion) continue;
      army->invasion = 1;
      army->invasionTarget = static_cast<int32_t>(used[static_cast<size_t>(platform::AuthorityRand()) % used.size()]->GetId());
      army->stagingProvince = 0;
    }
    return;
  }
  for (const Entry& entry : sorted)
    if (Alive(entry.army) && entry.army->location != 0) Release(entry.army);
  char line[512];
  std::snprintf(line, sizeof line, "%s aborting launchinvasion from %s", country->GetName(),
                staging ? staging->GetName() : "");
  Log(line);
}

// ---- Armies

void AITransportMinister::RunArmyRequest(LandUnit* army) {
  const int goal = GetArmyGoal(*army);
  Province* goalProvince = goal > 0 ? GetProvince(static_cast<uint32_t>(goal)) : nullptr;
  if (goalProvince && std::find(hostileGoals.begin(), hostileGoals.end(), goal) == hostileGoals.end()) {
    bool hostile = false;
    if (goalProvince->GetUnits())
      for (ListNode<Unit*>* n = goalProvince->GetUnits()->GetHead(); n && !hostile; n = n->next)
        hostile = !n->deleted && n->value && n->value->IsLand() && n->value->owner &&
                  country->IsAtWarWith(n->value->owner->GetIndex());
    if (hostile) hostileGoals.push_back(goal);
  }
  // A target held by an ally gets help only while the King's land balance for the area plus this
  // army stays above 0: -5 with an army of 3 gives -2, and the army is released.
  const Province* target = GetProvince(static_cast<uint32_t>(std::max(0, army->invasionTarget)));
  if (target && target->controller && target->controller != country &&
      country->IsAlliedWith(target->controller->GetIndex()))
    if (auto* king = dynamic_cast<King*>(GetOwner());
        king && king->GetAreaLandBalance(target->area_object) + Divisions(*army) <= 0) {
      Release(army);
      return;
    }

  if (army->location == 0) {
    NavalUnit* fleet = army->GetCarrierFleet();
    if (army->IsInCombat() || army->IsMoving() || !fleet) return;
    const int zone = GetSeaZone(goal);
    if (zone < 1 || fleet->IsMoving()) return;
    if (static_cast<int>(fleet->location) == zone) {
      if (!fleet->CanUnloadInto(goalProvince)) {
        Release(army);
        return;
      }
      // Hostile ground is attacked, and only with more divisions than the defence counts; other
      // ground is simply entered by a move order.
      if (goalProvince->controller && country->IsAtWarWith(goalProvince->controller->GetIndex())) {
        int enemyDivisions = 0;
        if (goalProvince->GetUnits())
          for (ListNode<Unit*>* n = goalProvince->GetUnits()->GetHead(); n; n = n->next)
            if (const Unit* u = n->deleted ? nullptr : n->value;
                u && u->IsLand() && u->owner && country->IsAtWarWith(u->owner->GetIndex()))
              enemyDivisions += Divisions(*u);
        // Each fort level adds a tenth: 4 divisions behind level 5 count as 6, so 7 are needed, as
        // an equal number is not enough.
        const float enemy = (goalProvince->GetCoastalFortLevel() * 0.1f + 1.0f) * static_cast<float>(enemyDivisions);
        // In an invasion all armies at sea with the same target count together, so two armies of 3
        // attack as 6. Without the invasion flag the army counts alone.
        int own = Divisions(*army);
        if (army->invasion)
          for (ListNode<LandUnit*>* n = armies.GetHead(); n; n = n->next)
            if (const LandUnit* other = n->deleted ? nullptr : n->value;
                other && other != army && other->location == 0 && other->invasionTarget == army->invasionTarget)
              own += Divisions(*other);
        if (enemy < static_cast<float>(own))
          army->mission.IssueOrder(army, MISSION_ATTACK, static_cast<uint32_t>(goal), 1.0f, 1, 1, GetGameDate(),
                                   GameDate(), 1);
        else
          Release(army);
        return;
      }
      ExecMoveOrder(army, static_cast<uint32_t>(goal), 1, GameDate(), true);
      return;
    }
    if (CargoUnderWay(*fleet)) return;
    SendFleet(fleet, zone);
    return;
  }

  if (army->retreat) {
    Release(army);
    return;
  }
  // In its staging province the army waits for RunStagingGroup and asks for no ships of its own.
  if (army->stagingProvince > 0 && army->location == static_cast<uint32_t>(army->stagingProvince)) return;
  const Province* at = army->GetProvince();
  if (army->IsMoving() && goalProvince && at && at->area_object == goalProvince->area_object)
    OrderUnitMove(army, goalProvince, 0);
  // The march order above may have ended the army or taken it from this minister.
  if (!Alive(army) || !armies.Contains(army)) return;
  const int goalZone = GetSeaZone(goal);
  int pickup = 0;
  // An army on the march asks for ships where it will arrive. If it is heading into a sea
  // province, or to land without a sea zone, it asks for none.
  if (army->IsMoving()) {
    const int destination = static_cast<int>(army->GetDestination());
    const Province* d = GetProvince(static_cast<uint32_t>(destination));
    if (!d || !d->IsLand() || GetSeaZone(destination) < 1) return;
    pickup = destination;
  } else if (goalZone < 1) {
    pickup = static_cast<int>(army->location);
  } else if (CanSail(country, GetSeaZone(static_cast<int>(army->location)), goalZone)) {
    pickup = static_cast<int>(army->location);
  } else {
    if (army->HasGarrison() || !at) {
      Release(army);
      return;
    }
    // Searches the army's own area and the linked ones; a linked area counts as open when the army
    // may enter its first province.
    std::vector<const Area*> areas;
    if (at->area_object) areas.push_back(at->area_object);
    if (at->area_object)
      for (const ListNode<AreaLink*>* l = at->area_object->links.GetHead(); l; l = l->next) {
        const Area* a = !l->deleted && l->value ? l->value->area : nullptr;
        const Province* first = a && a->provinces.GetHead() ? a->provinces.GetHead()->value : nullptr;
        if (a && first && army->CanEnterProvince(first)) areas.push_back(a);
      }
    const InvasionPrefs* prefs = country->ai_preferences ? &country->ai_preferences->invasion : nullptr;
    Province* best = nullptr;
    float bestDistance = 100000.0f;
    for (const Area* a : areas)
      for (const ListNode<Province*>* n = a->provinces.GetHead(); n; n = n->next) {
        Province* p = n->deleted ? nullptr : n->value;
        if (!p || !p->IsLand() || !CanSail(country, GetSeaZone(static_cast<int>(p->GetId())), goalZone)) continue;
        // Preferred staging provinces count as 5 nearer: one at distance 12 ranks as 7 and beats
        // another at 8.
        float d = GetProvinceDistance(p->GetId(), army->location);
        if (prefs && std::find(prefs->staging_provinces.begin(), prefs->staging_provinces.end(),
                              static_cast<int32_t>(p->GetId())) != prefs->staging_provinces.end())
          d -= 5.0f;
        if (d < bestDistance) {
          bestDistance = d;
          best = p;
        }
      }
    if (!best || OrderUnitMove(army, best, 0) != 0) {
      Release(army);
      return;
    }
    pickup = static_cast<int>(best->GetId());
  }
  const Province* p = GetProvince(static_cast<uint32_t>(pickup));
  const int zone = GetSeaZone(pickup);
  if (!p || !p->IsLand() || zone < 1) {
    Release(army);
    return;
  }
  // Booked under the sea zone, not the port, since that is where the transports are counted and
  // where the army boards.
  PickupAt(zone).divisions += Divisions(*army);
}

// Sends an army aboard once the transports counted at its sea zone suffice for all its divisions.
// Armies that are moving, fighting, retreating or already at sea are left alone.
void AITransportMinister::Embark(LandUnit* army) {
  if (army->IsMoving() || army->location == 0 || army->IsInCombat() || army->retreat ||
      army->currentCombat != kNullId)
    return;
  if (static_cast<uint32_t>(army->invasionTarget) == army->location) {
    Release(army);
    return;
  }
  if (army->stagingProvince > 0) {
    if (army->location == static_cast<uint32_t>(army->stagingProvince)) return;
    // An army still short of its staging province with organisation under 15 is given up rather
    // than shipped.
    if (army->GetAverageOrganisation() < 15.0f) {
      Release(army);
      return;
    }
  }
  const int zone = GetSeaZone(static_cast<int>(army->location));
  if (zone < 1) {
    Release(army);
    return;
  }
  int capacity = 0;
  for (const PickupPoint& point : pickups)
    if (point.province == zone) capacity = point.transports;
  const int divisions = Divisions(*army);
  // Splits an army too big for the ships: with room for 2, an army of 5 keeps 2 and a new army
  // takes 3. Neither boards now; a later pass finds the smaller army fitting.
  if (capacity > 0 && capacity < divisions) {
    LandUnit* made = CreateArmy(army->location, army->GetController());
    if (!made) return;
    made->invasionTarget = army->invasionTarget;
    made->invasion = army->invasion;
    made->stagingProvince = army->stagingProvince;
    MoveDivisions(army, made, capacity);
    return;
  }
  if (capacity < divisions) return;
  std::vector<NavalUnit*> list;
  Snapshot(fleets, list);
  for (NavalUnit* fleet : list) {
    if (fleet->IsMoving() || static_cast<int>(fleet->location) != zone || !fleet->CanEmbark(army)) continue;
    // Waits while an army with a different goal is walking to the same zone, or the two could end
    // up in one fleet.
    for (ListNode<LandUnit*>* n = armies.GetHead(); n; n = n->next)
      if (const LandUnit* other = n->deleted ? nullptr : n->value;
          other && other != army && other->IsMoving() && static_cast<int>(other->GetDestination()) == zone &&
          GetArmyGoal(*other) != GetArmyGoal(*army))
        return;
    // Marching into the fleet's sea province is the boarding.
    OrderUnitMove(army, fleet->GetProvince(), 0);
    return;
  }
}

// Once the army is aboard, its fleet sails at once instead of waiting for the next tick. An army
// that arrived in its staging province has no carrier and just stays; one that reached its target,
// or has a goal without open sea, is released.
void AITransportMinister::NotifyArmyArrived(LandUnit* army) {
  if (!IsActive() || !army || !armies.Contains(army) || army->IsMoving()) return;
  const int goal = GetArmyGoal(*army);
  const int zone = GetSeaZone(goal);
  if (zone >= 1 && static_cast<uint32_t>(army->invasionTarget) != army->location) {
    NavalUnit* fleet = army->GetCarrierFleet();
    if (!fleet || static_cast<int>(fleet->location) == zone) return;
    if (CargoUnderWay(*fleet)) return;
    const int carried = fleet->GetCarriedDivisionCount();
    // Empty transports are left behind for others: 6 transports with 4 divisions aboard shed 2.
    if (fleet->CountTransports() > carried) SplitFleet(fleet, fleet->CountTransports() - carried);
    SendFleet(fleet, zone);
    return;
  }
  Release(army);
}

void AITransportMinister::NotifyFleetArrived(NavalUnit* fleet) {
  if (!Alive(fleet) || !fleets.Contains(fleet) || fleet->IsMoving()) return;
  const Province* at = fleet->GetProvince();
  if (at && at->IsLand() && country) {
    if (fleet->mission.type != MISSION_NONE) fleet->mission.IssueNoMission(fleet);
    std::vector<Division*> damaged;
    int ships = static_cast<int>(fleet->divisions.GetCount());
    // The last ship stays even if damaged, so the old fleet is not left without ships.
    for (ListNode<Division*>* n = fleet->divisions.GetHead(); n && ships > 1; n = n->next)
      if (Division* ship = n->deleted ? nullptr : n->value;
          ship && ship->max_strength > 0.0f && (ship->max_strength - ship->strength) * 100.0f / ship->max_strength > kDeficitLimit) {
        damaged.push_back(ship);
        --ships;
      }
    if (!damaged.empty()) {
      const TypedId id = NewTypedId();
      country->PostCreateFleet(id, fleet->location, kNullId, "");
      if (dynamic_cast<Unit*>(FindObject(id)))
        for (Division* ship : damaged) PostAddDivision(*country->GetTypedId(), id, ship);
    }
  }
  MergeFleets(fleet);
}

// ---- Fleets

bool AITransportMinister::ShouldReturnToBase(NavalUnit* fleet) {
  if (!fleet || !country) return false;
  const Province* at = fleet->GetProvince();
  if (!at) return false;
  // A port without supply is no place to stay, whatever the damage.
  if (at->IsLand() && !country->IsProvinceSupplied(at->GetId())) return false;
  if (!armies.GetHead()) return true;
  if (!fleet->HasCarriedLandUnits()) {
    bool allAboard = true;
    for (ListNode<LandUnit*>* n = armies.GetHead(); n && allAboard; n = n->next)
      allAboard = n->deleted || !n->value || n->value->location == 0;
    // With all armies already at sea an empty fleet has no work, unless one of them is on its way
    // to board it.
    if (allAboard && !(IsOpenSea(at) && ArmyMovingTo(static_cast<int>(fleet->location), nullptr))) return true;
  } else {
    std::vector<LandUnit*> cargo;
    for (ListNode<Unit*>* n = fleet->carried.GetHead(); n; n = n->next) {
      Unit* u = n->deleted ? nullptr : n->value;
      if (!u || !u->IsLand()) continue;
      if (u->IsInCombat() || u->IsMoving()) return false;
      cargo.push_back(static_cast<LandUnit*>(u));
    }
    // Works on a copy of the cargo, since an army may be released here. A loaded fleet turns back
    // when an army aboard has another agent, has no goal that can be reached by sea, or is an
    // invader with organisation under 15.
    for (LandUnit* army : cargo) {
      const int goal = GetArmyGoal(*army);
      const Province* g = GetProvince(static_cast<uint32_t>(std::max(0, goal)));
      if (army->GetAIAgent() != this || goal < 1 || !g || g->IsSea() || GetSeaZone(goal) < 1) return true;
      if (army->invasion && army->GetAverageOrganisation() < 15.0f) {
        Release(army);
        return true;
      }
    }
    return false;
  }
  // Stands before the checks for damage, so a worn fleet still waits for the army walking towards
  // it.
  if (fleet->CountTransports() > 0 && at->IsSea() && ArmyMovingTo(static_cast<int>(fleet->location), nullptr))
    return false;
  for (ListNode<Division*>* n = fleet->divisions.GetHead(); n; n = n->next) {
    const Division* ship = n->deleted ? nullptr : n->value;
    if (!ship) continue;
    if (ship->max_strength > 0.0f && (ship->max_strength - ship->strength) * 100.0f / ship->max_strength > kDeficitLimit)
      return true;
    const float most = ship->GetMaxOrganisation();
    // In port the ships stay until fully organised; at sea they go home below 66 percent, so under
    // 39.6 of 60.
    if (at->IsLand() ? ship->GetOrganisation() < most : ship->GetOrganisation() < 0.66f * most) return true;
  }
  if (!IsOpenSea(at)) return false;
  // Off a hostile coast with no own or allied land beside it the fleet withdraws.
  bool enemy = false, friendly = false;
  for (int32_t i = 0; i < at->neighbour_count; ++i) {
    const Province* n = GetProvince(static_cast<uint32_t>(at->neighbours[i].id));
    if (!n || !n->IsLand() || !n->controller) continue;
    enemy = enemy || n->controller->IsAtWarWith(country->GetIndex());
    friendly = friendly || n->controller == country || country->IsAlliedWith(n->controller->GetIndex());
  }
  return enemy && !friendly;
}

// A fleet in an own or allied port stays there. Otherwise the nearest supplied naval base by sea
// is chosen, among own provinces and those of countries that grant access.
int AITransportMinister::FindNavalBase(NavalUnit* fleet) {
  if (!fleet || !country) return 0;
  const Province* at = fleet->GetProvince();
  if (at && at->IsLand() && at->controller &&
      (at->controller == country || at->controller->IsAlliedWith(country->GetIndex())))
    return static_cast<int>(fleet->location);
  const int position = StartOf(*fleet);
  int best = 0;
  float bestDistance = 99999999.0f;
  for (uint32_t id : PortProvinces()) {
    const Province* p = GetProvince(id);
    if (!p || !p->controller || !p->GetPort()) continue;
    const uint32_t holder = p->controller->GetIndex();
    // The naval base, a record of its own, is asked last.
    if (p->controller != country && !country->relations.Get(holder).HasAccess()) continue;
    if (!p->GetNavalBase()) continue;
    if (!country->IsProvinceSupplied(id) || !CanSail(country, GetSeaZone(static_cast<int>(id)), position)) continue;
    const Province* from = GetProvince(static_cast<uint32_t>(position));
    const float d = from ? static_cast<float>(static_cast<int32_t>(from->GetNavalDistance(id))) : bestDistance;
    // The ports come in id order, so at equal distance the lower id wins.
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(id);
    }
  }
  // The hub of the capital area is a last resort, taken without a check of supply or route.
  // Without a capital area the answer stays 0, and the callers then give no order.
  if (best == 0)
    if (const CountryArea* capital = country->GetCapitalArea()) best = capital->hub;
  return best;
}

// Looks only at fleets that lie still and have transports. With none of these it returns 0, and
// Update leaves the ships without transports where they are.
int AITransportMinister::FindHomePort() {
  float best = -10000.0f;
  int port = 0;
  for (ListNode<NavalUnit*>* n = fleets.GetHead(); n; n = n->next) {
    const NavalUnit* fleet = n->deleted ? nullptr : n->value;
    if (!Alive(fleet) || fleet->IsMoving()) continue;
    const int transports = fleet->CountTransports();
    const int ships = static_cast<int>(fleet->divisions.GetCount());
    if (transports < 1 || ships < 1) continue;
    const float ratio = static_cast<float>(transports / ships);
    if (ratio > best) {
      best = ratio;
      port = static_cast<int>(fleet->location);
    }
  }
  return port;
}
