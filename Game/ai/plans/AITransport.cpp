#include "ai/plans/AITransport.h"

#include "ai/agents/King.h"
#include "ai/agents/ResourceRequest.h"
#include "country/Country.h"
#include "events/SessionState.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "world/PathSearch.h"
#include "world/Province.h"

namespace {

bool IsOpenSea(const Province* p) { return p && p->terrain == kTerrainOcean; }

// Units with ignoreEvents set are passed over too, so a list that is not empty can still give
// null.
template <class T>
T* FirstOf(List<T*>& list) {
  for (ListNode<T*>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && !n->value->ignoreEvents) return n->value;
  return nullptr;
}

}  // namespace

int32_t CountCountryTransports(const Country* country) {
  int32_t ships = 0;
  if (!country) return 0;
  for (ListNode<Unit*>* n = country->units.GetHead(); n; n = n->next)
    if (Unit* u = n->deleted ? nullptr : n->value)
      if (NavalUnit* fleet = u->AsNavalUnit()) ships += fleet->CountTransports();
  return ships;
}

AITransport::AITransport(CAIAgent* owner) : MilitaryPlan(owner), path(std::make_unique<TransportPath>()) {}

AITransport::~AITransport() = default;

void AITransport::Init(LandUnit* army, int targetProvince) {
  priority = 1.0f;
  targetId = targetProvince;
  target = GetProvince(static_cast<uint32_t>(targetProvince));
  path->RemoveAll();
  // Counts the country's transports whether or not they are busy, one per unit of army size: an
  // army of 4 is turned down when the country has 3.
  if (!army || !target || CountCountryTransports(country) < army->GetSize()) {
    priority = -1.0f;
    return;
  }
  Province* start = army->GetProvince();
  // Location 0 means the army is aboard: the route then starts where its carrier is, and a carrier
  // under another agent rules the plan out.
  if (army->location == 0) {
    Unit* carrier = army->GetCarrier();
    if (!carrier || carrier->GetAIAgent() != army->GetAIAgent()) {
      priority = -1.0f;
      return;
    }
    start = carrier->GetProvince();
  }
  if (!start || !PathFinder::FindPath(*path, army, start, target)) {
    priority = -1.0f;
    return;
  }
  // The path keeps only the steps still to make; if none is left, there is nothing to carry out.
  if (ListNode<Province*>* head = path->GetHead(); head && head->value == start) path->RemoveNode(head);
  if (path->IsEmpty()) priority = -1.0f;
}

void AITransport::Start(LandUnit* army) {
  if (!army) return;
  waypoint = nullptr;
  Activate();
  AddUnit(army);
  if (army->location == 0) {
    if (NavalUnit* fleet = army->GetCarrierFleet()) {
      // Released by its holder first, so that two agents do not steer the same fleet.
      if (auto* holder = dynamic_cast<CAIAgent*>(fleet->GetAIAgent())) holder->ReleaseFleet(fleet);
      AddUnit(fleet);
    }
    if (path->IsEmpty()) {
      Finish();
      return;
    }
    MoveToUnloadPoint();
    ScheduleNext(100, 24);
    return;
  }
  if (path->IsEmpty()) {
    Finish();
    return;
  }
  if (!army->IsUsable()) {
    Cancel();
    return;
  }
  bool first = true;
  // March orders cover the land steps up to the first sea: for land 12, land 15, ocean 40 the army
  // is sent to 12, replacing its old orders, then on to 15, and waypoint becomes 40.
  for (ListNode<Province*>* n = path->GetHead(); n; n = n->next) {
    Province* p = n->value;
    if (!p) continue;
    if (p->IsSea()) {
      if (IsOpenSea(p)) waypoint = p;
      // Already at the coast: a march under way would lead it away again.
      if (n == path->GetHead() && army->IsMoving()) HaltUnit(army);
      break;
    }
    ExecMoveOrder(army, p->GetId(), first ? 1 : 0, GameDate(), true);
    first = false;
  }
  if (waypoint) {
    loading = 1;
    if (auto* king = dynamic_cast<King*>(GetOwner())) king->RequestFleets(this, 0.0f, army->GetSize(), waypoint, 1);
  } else {
    loading = 0;
  }
  ScheduleNext(100, 24);
}

void AITransport::ScheduleNext(int spread, int least) { ScheduleTickHours(platform::AuthorityRand() % spread + least, 0); }

bool AITransport::ReceiveArmy(LandUnit* army) {
  AddUnit(army);
  return true;
}

void AITransport::ReleaseArmy(LandUnit* army) {
  armies.Remove(army);
  // Losing the last army ends a running plan; the flags keep a plan that is already closing from
  // being canceled here.
  if (IsActive() && !canceled && !finished && armies.IsEmpty()) Cancel();
}

void AITransport::Finish() {
  // Set before the hand-overs, which empty armies: ReleaseArmy would otherwise take that for a
  // loss and cancel.
  finished = 1;
  // Walked from a copy: each hand-over takes the unit out of the list.
  List<Unit*> units;
  for (ListNode<LandUnit*>* n = armies.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) units.AddTail(n->value);
  HandOverUnits(parent, &units);
  units.RemoveAll();
  for (ListNode<NavalUnit*>* n = fleets.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) units.AddTail(n->value);
  HandOverUnits(GetOwner(), &units);
  MilitaryPlan::Finish();
}

// Armies go to the owner along with the fleets, whereas Finish gives them to the parent. Without
// an active owner nothing is handed over.
void AITransport::Cancel() {
  MilitaryPlan::Cancel();
  CAIAgent* owner = GetOwner();
  if (!owner || !owner->IsActive()) return;
  List<Unit*> units;
  for (ListNode<NavalUnit*>* n = fleets.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) units.AddTail(n->value);
  if (!units.IsEmpty()) HandOverUnits(owner, &units);
  units.RemoveAll();
  for (ListNode<LandUnit*>* n = armies.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) units.AddTail(n->value);
  if (!units.IsEmpty()) HandOverUnits(owner, &units);
}

void AITransport::NotifyTick(int) {
  TraceTick("tplan");
  if (!FirstOf(fleets)) {
    GameDate limit = GetStartDate().Plus(GameDate(1, 1, 1, 1));
    if (GetGameDate().IsAfter(limit)) {
      Cancel();
      return;
    }
    ScheduleNext(72, 12);
    return;
  }
  NavalUnit* first = FirstOf(fleets);
  if (fleets.GetCount() > 1) {
    MergeUnitsInto(first, &fleets);
    // Fleets elsewhere go back to the King: the plan sails one fleet.
    CAIAgent* owner = GetOwner();
    for (ListNode<NavalUnit*>* n = fleets.GetHead(); n;) {
      ListNode<NavalUnit*>* next = n->next;
      NavalUnit* other = n->value;
      if (other && other != first) {
        fleets.RemoveNode(n);
        if (owner && owner->IsActive()) HandOverUnit(owner, other);
      }
      n = next;
    }
  }
  // The walk only notes what is due, since StartUnloading can cancel the plan and hand its fleets
  // away. The IsActive tests below are there for the same reason.
  bool unload = false;
  bool load = false;
  for (ListNode<NavalUnit*>* n = fleets.GetHead(); n; n = n->next) {
    NavalUnit* fleet = n->deleted ? nullptr : n->value;
    if (!fleet) continue;
    if (loading == 0) {
      if (fleet->HasCarriedLandUnits() && !fleet->IsMoving()) unload = true;
    } else {
      if (!fleet->HasCarriedLandUnits()) load = true;
      if (waypoint && !fleet->IsMoving() && !fleet->IsInCombat() && fleet->location != waypoint->GetId())
        ExecMoveOrder(fleet, waypoint->GetId(), 1, GameDate(), true);
    }
  }
  if (unload) StartUnloading();
  if (load && IsActive()) LoadArmy();
  if (IsActive()) ScheduleNext(72, 12);
}

// False means the fleet was not taken: the plan is inactive, has no waypoint or finds no route to
// it. The route is sought before AddUnit, so a fleet that cannot get there does not join.
bool AITransport::ReceiveFleet(NavalUnit* fleet) {
  if (!fleet || !IsActive()) return false;
  NavalPathStrategy route;
  if (!waypoint) {
    WatchUnit(fleet);
    return false;
  }
  if (fleet->location != waypoint->GetId()) {
    Province* from = fleet->GetProvince();
    if (!from || !PathFinder::FindPath(route, fleet, from, waypoint)) {
      WatchUnit(fleet);
      return false;
    }
  }
  AddUnit(fleet);
  MergeFleetWithSimilar(fleet);
  if (!fleets.Contains(fleet)) return true;  // merged into one of the plan's fleets
  if (ListNode<Province*>* head = route.GetHead(); head && head->value && head->value->GetId() == fleet->location)
    route.RemoveNode(head);
  // A fleet already in place makes no move that would report an arrival, so the arrival is handled
  // directly.
  if (fleet->location == waypoint->GetId()) {
    NotifyFleetArrived(fleet);
    return true;
  }
  bool first = true;
  for (ListNode<Province*>* n = route.GetHead(); n; n = n->next) {
    if (!n->value) continue;
    ExecMoveOrder(fleet, n->value->GetId(), first ? 1 : 0, GameDate(), true);
    first = false;
  }
  return true;
}

void AITransport::LoadArmy() {
  LandUnit* army = FirstOf(armies);
  if (!army || !waypoint) return;
  for (ListNode<NavalUnit*>* n = fleets.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->location != waypoint->GetId()) return;
  bool room = false;
  // One fleet must hold the whole army: two fleets with room for 2 each do not take an army of 4.
  for (ListNode<NavalUnit*>* n = fleets.GetHead(); n && !room; n = n->next)
    room = !n->deleted && n->value && static_cast<int32_t>(n->value->GetFreeTransportRoom()) >= army->GetSize();
  if (!room) return;
  // Boarding is a move into the sea province where the fleets lie. An army on the march or already
  // aboard gets no new order.
  if (!army->IsMoving() && army->location != 0) ExecMoveOrder(army, waypoint->GetId(), 1, GameDate(), true);
  if (ResourceRequest* open = requests[ResourceRequest::kFleets]) open->Clear();
}

void AITransport::OrderFleetsTo(uint32_t province) {
  bool first = true;
  for (ListNode<NavalUnit*>* n = fleets.GetHead(); n; n = n->next) {
    NavalUnit* fleet = n->deleted ? nullptr : n->value;
    if (!fleet || fleet->retreat) continue;
    ExecMoveOrder(fleet, province, first ? 1 : 0, GameDate(), true);
    first = false;
  }
}

// Picks up the path after waypoint, or from its head if there is none. On the path land 15, ocean
// 40, ocean 41, land 60 with waypoint 40, the fleets are sent to 41 and waypoint becomes 60.
void AITransport::MoveToUnloadPoint() {
  ListNode<Province*>* n = path->GetHead();
  if (waypoint) {
    while (n && n->value != waypoint) n = n->next;
    if (n) n = n->next;
  }
  bool ordered = false;
  for (; n; n = n->next) {
    Province* p = n->value;
    if (!p) continue;
    if (p->IsLand()) {
      waypoint = p;
      break;
    }
    // Every step is a fresh order of all fleets: the first replaces, the rest append.
    bool first = !ordered;
    for (ListNode<NavalUnit*>* f = fleets.GetHead(); f; f = f->next) {
      NavalUnit* fleet = f->deleted ? nullptr : f->value;
      if (!fleet || fleet->retreat) continue;
      ExecMoveOrder(fleet, p->GetId(), first ? 1 : 0, GameDate(), true);
    }
    ordered = true;
  }
  loading = 0;
  // With no sea step left to sail there is no arrival to wait for, so unloading starts now.
  if (!ordered) StartUnloading();
}

void AITransport::StartUnloading() {
  bool all = !fleets.IsEmpty();
  for (ListNode<NavalUnit*>* n = fleets.GetHead(); n && all; n = n->next)
    if (!n->deleted && n->value) all = waypoint && n->value->CanUnloadInto(waypoint);
  if (!all || !FirstOf(armies)) {
    if (!waypoint) {
      Cancel();
      return;
    }
    // The port's sea zone comes first, 0 meaning none. The search after it does not stop at a
    // match, so the last ocean neighbour wins: 41 followed by 44 gives 44. With neither, no order
    // is given.
    uint32_t sea = static_cast<uint32_t>(waypoint->port_sea_zone);
    if (sea == 0)
      for (int32_t i = 0; i < waypoint->neighbour_count; ++i)
        if (IsOpenSea(GetProvince(static_cast<uint32_t>(waypoint->neighbours[i].id))))
          sea = static_cast<uint32_t>(waypoint->neighbours[i].id);
    if (sea != 0) OrderFleetsTo(sea);
    return;
  }
  NavalUnit* first = FirstOf(fleets);
  if (!first || first->IsMoving()) return;
  bool head = true;
  for (ListNode<LandUnit*>* n = armies.GetHead(); n; n = n->next) {
    LandUnit* army = n->deleted ? nullptr : n->value;
    if (!army || army->retreat) continue;
    ExecMoveOrder(army, waypoint->GetId(), head ? 1 : 0, GameDate(), true);
    head = false;
  }
}

void AITransport::NotifyArmyArrived(LandUnit* army) {
  if (!army || !armies.Contains(army) || army->IsMoving()) return;
  if (loading) {
    // An army still ashore may now board; at location 0 it is aboard and the fleets can sail.
    if (army->location != 0)
      LoadArmy();
    else
      MoveToUnloadPoint();
    return;
  }
  // With loading clear, an army that has halted has landed, or has walked a path with no sea in
  // it.
  Finish();
}

void AITransport::NotifyFleetArrived(NavalUnit* fleet) {
  if (!fleet || !fleets.Contains(fleet)) return;
  // A fleet with no army left to carry ends the plan.
  if (!FirstOf(armies)) {
    Cancel();
    return;
  }
  if (fleets.GetCount() > 1) MergeFleetWithSimilar(fleet);
  if (fleet->IsMoving()) return;
  if (loading)
    LoadArmy();
  else
    StartUnloading();
}
