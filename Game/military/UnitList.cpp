/*
 * Answers questions about a group of units and passes orders on to its members. Two helpers carry
 * most of the walks: ForEachUnit visits the live entries, and Any stops at the first one that
 * fits; questions about all units are asked as "no unit fails". Sums, averages and picks live in
 * locals that the lambdas capture, so nothing is cached and an answer holds only until the units
 * change. The selection methods change the list and the unit's own selected state together.
 * RemoveAndDelete is the one method here that frees a unit.
 */
#include "military/UnitList.h"

#include "country/Country.h"
#include "engine/Input.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "military/UnitDescription.h"
#include "world/MapPlayer.h"
#include "world/Province.h"

namespace {

// The next link is read after f returns, so f must not unlink or free the node it is visiting.
template <typename F>
void ForEachUnit(const List<Unit*>& list, F&& f) {
  for (ListNode<Unit*>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) f(*n->value);
}

// False for an empty list, so a negated Any is true for it. Callers that need at least one unit
// have to test for that themselves.
template <typename P>
bool Any(const List<Unit*>& list, P&& p) {
  for (ListNode<Unit*>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && p(*n->value)) return true;
  return false;
}

// No country counts as index 0, so two units without an owner compare as having the same one.
uint32_t IndexOf(const Country* c) { return c ? c->GetIndex() : 0; }

// A fleet the unit's side may load onto: not in battle, of the unit's owner, and either
// not held by the computer or its owner at war.
bool IsUsableFleet(const Unit& fleet, const Unit& unit) {
  if (!fleet.IsNaval() || fleet.IsInCombat()) return false;
  if (IndexOf(fleet.owner) != IndexOf(unit.owner)) return false;
  return !fleet.owner || !fleet.owner->IsComputerControlled() || fleet.owner->IsAtWar();
}

int32_t FreeRoom(Unit& fleet) {
  NavalUnit* naval = fleet.AsNavalUnit();
  return naval ? static_cast<int32_t>(naval->GetFreeTransportRoom()) : 0;
}

// Adds up transport weights, not list entries, so the three Count methods built on it return
// weight. With ownOnly a unit counts only while its controller is its owner.
int32_t CountKind(const List<Unit*>& list, bool (Unit::*kind)() const, bool ownOnly) {
  float sum = 0.0f;
  ForEachUnit(list, [&](Unit& u) {
    if (!(u.*kind)()) return;
    if (ownOnly && u.GetController() != u.owner) return;
    sum += static_cast<float>(u.GetTransportWeight());
  });
  return static_cast<int32_t>(sum);
}

}  // namespace

bool UnitList::CanAddToSelection(const Unit* unit) const {
  if (!unit) return false;
  // Comes before the player lookup, so full control needs no local country.
  if (IsFullControl()) return true;
  MapPlayer* player = GetMapPlayer();
  const Country* local = player ? player->GetCountry() : nullptr;
  if (!local) return false;
  // The remainder keeps the index inside military_control.
  const uint32_t me = local->GetIndex() % kCountryCount;
  const bool lent = unit->owner && unit->owner->military_control[me] != 0;
  if (unit->owner != local && unit->GetController() != local && !lent) return false;
  const Node* first = GetHead();
  while (first && (first->deleted || !first->value)) first = first->next;
  if (!first) return true;
  // A kind is compared only while Shift or a box extends the selection; a plain click may pick any
  // kind.
  if (!TheInputState.shiftDown && !player->IsDragSelecting()) return true;
  // The first live unit sets the kind for the whole selection.
  const Unit& selected = *first->value;
  if (selected.IsNaval()) return unit->IsNaval();
  if (selected.IsAir()) return unit->IsAir();
  return unit->IsLand();
}

void UnitList::AddToSelection(Unit* unit) {
  if (!unit) return;
  AddTail(unit);
  unit->Select();
}

void UnitList::RemoveFromSelection(Unit* unit) {
  if (!unit) return;
  Remove(unit);
  unit->Deselect();
}

void UnitList::DeselectAll() {
  // The units are told first, because RemoveAll drops the pointers needed to reach them.
  for (Node* n = head; n; n = n->next)
    if (!n->deleted && n->value) n->value->Deselect();
  RemoveAll();
}

bool UnitList::HasLandUnit() const { return Any(*this, [](Unit& u) { return u.IsLand(); }); }
bool UnitList::HasAirUnit() const { return Any(*this, [](Unit& u) { return u.IsAir(); }); }
bool UnitList::HasNavalUnit() const { return Any(*this, [](Unit& u) { return u.IsNaval(); }); }
bool UnitList::HasRetreatingUnit() const { return Any(*this, [](Unit& u) { return u.retreat == 1; }); }
bool UnitList::HasSelectedUnit() const { return Any(*this, [](Unit& u) { return u.isSelected != 0; }); }
bool UnitList::HasMovingUnit() const { return Any(*this, [](Unit& u) { return u.IsMoving(); }); }
bool UnitList::HasUnitInBattle() const { return Any(*this, [](Unit& u) { return u.IsInCombat(); }); }

bool UnitList::ContainsOwner(const Country* country) const {
  return Any(*this, [&](Unit& u) { return u.owner == country; });
}

bool UnitList::HasCommandHQ(const Country* country) const {
  return Any(*this, [&](Unit& u) { return u.owner == country && u.IsCommandHQ(); });
}

bool UnitList::AreAllAtWarWith(const Country* country) const {
  if (!country || IsEmpty()) return false;
  // One unit without an owner is enough to make the answer false.
  return !Any(*this, [&](Unit& u) { return !u.owner || !u.owner->IsAtWarWith(country->GetIndex()); });
}

bool UnitList::AllAtSameLocation() const {
  const Node* first = GetHead();
  while (first && (first->deleted || !first->value)) first = first->next;
  if (!first) return false;
  // Location 0 is compared like any other, so units that are all off the map count as together.
  const uint32_t where = first->value->location;
  return !Any(*this, [&](Unit& u) { return u.location != where; });
}

bool UnitList::AreAllIdleTogether() const {
  // Also rules out the empty list, for which the negated Any below would be true.
  if (!AllAtSameLocation()) return false;
  return !Any(*this, [](Unit& u) { return u.IsInCombat() || u.IsMoving(); });
}

uint32_t UnitList::GetTotalTransportWeight() const {
  uint32_t sum = 0;
  ForEachUnit(*this, [&](Unit& u) { sum += u.GetTransportWeight(); });
  return sum;
}

uint32_t UnitList::GetTotalDivisionCount() const {
  uint32_t sum = 0;
  ForEachUnit(*this, [&](Unit& u) { sum += u.divisions.GetCount(); });
  return sum;
}

uint32_t UnitList::GetDivisionCountOf(const Country* country) const {
  uint32_t sum = 0;
  ForEachUnit(*this, [&](Unit& u) {
    if (u.owner == country) sum += u.divisions.GetCount();
  });
  return sum;
}

int32_t UnitList::CountLandDivisions(bool ownOnly) const { return CountKind(*this, &Unit::IsLand, ownOnly); }
int32_t UnitList::CountAirDivisions(bool ownOnly) const { return CountKind(*this, &Unit::IsAir, ownOnly); }
int32_t UnitList::CountNavalDivisions(bool ownOnly) const { return CountKind(*this, &Unit::IsNaval, ownOnly); }

float UnitList::GetTotalStrength() const {
  float sum = 0.0f;
  ForEachUnit(*this, [&](Unit& u) { sum += u.GetTotalStrength(); });
  return sum;
}

// Each unit weighs the same whatever its size: speeds of 4 and 8 average 6.
float UnitList::GetAverageMaxSpeed() const {
  float sum = 0.0f;
  uint32_t count = 0;
  ForEachUnit(*this, [&](Unit& u) {
    sum += u.GetAverageMaxSpeed();
    ++count;
  });
  return count ? sum / static_cast<float>(count) : 0.0f;
}

float UnitList::GetScreenRatio() const {
  uint32_t screens = 0, capitals = 0;
  ForEachUnit(*this, [&](Unit& u) {
    for (auto* n = u.divisions.GetHead(); n; n = n->next) {
      const Division* d = n->deleted ? nullptr : n->value;
      if (!d || !d->IsShip() || d->type == kTransport) continue;
      // Ships whose role is neither 2 nor 0 count on neither side.
      if (d->GetNavalRole() == 2) ++screens;
      if (d->GetNavalRole() == 0) ++capitals;
    }
  });
  // Three screens to four capitals give 0.75, five to four are capped at 1.0. A list without ships
  // compares 0 with 0 and also gives 1.0.
  if (screens >= capitals) return 1.0f;
  return screens == 0 ? 0.0f : static_cast<float>(screens) / static_cast<float>(capitals);
}

bool UnitList::HasCarrierFleet() const {
  bool found = false;
  ForEachUnit(*this, [&](Unit& u) {
    if (!u.IsNaval()) return;
    // Once found is set, the loop condition fails at once for the remaining units.
    for (auto* n = u.divisions.GetHead(); n && !found; n = n->next)
      found = !n->deleted && n->value && n->value->IsCarrier();
  });
  return found;
}

bool UnitList::AreAllSubmarineFleets() const {
  bool any = false, all = true;
  ForEachUnit(*this, [&](Unit& u) {
    any = true;
    bool ships = false, others = !u.IsNaval();
    for (auto* n = u.divisions.GetHead(); n; n = n->next) {
      const Division* d = n->deleted ? nullptr : n->value;
      if (!d || !d->IsShip()) continue;
      ships = true;
      if (!d->IsSubmarine()) others = true;
    }
    // A fleet without a live ship fails like a land or air unit does; divisions that are not ships
    // are passed over.
    if (!ships || others) all = false;
  });
  return any && all;
}

float UnitList::GetAverageOrganisation() const {
  float sum = 0.0f;
  uint32_t count = 0;
  ForEachUnit(*this, [&](Unit& u) {
    sum += u.GetAverageOrganisation();
    ++count;
  });
  return count ? sum / static_cast<float>(count) : 0.0f;
}

float UnitList::GetAverageMorale() const {
  float weighted = 0.0f;
  float divisionTotal = 0.0f;
  ForEachUnit(*this, [&](Unit& u) {
    const auto n = static_cast<float>(u.divisions.GetCount());
    weighted += u.morale * n;
    divisionTotal += n;
  });
  // Morale 40 with one division and 80 with three give (40 + 240) / 4 = 70.
  return divisionTotal != 0.0f ? weighted / divisionTotal : 0.0f;
}

float UnitList::GetLandWeight() const {
  float sum = 0.0f;
  ForEachUnit(*this, [&](Unit& u) {
    if (u.IsLand()) sum += static_cast<float>(u.GetTransportWeight());
  });
  return sum;
}

// The member's name hides the free function, so the leading :: is needed to reach it.
uint32_t UnitList::GetFreeTransportRoom(const Country* country) const { return ::GetFreeTransportRoom(*this, country); }

uint32_t GetFreeTransportRoom(const List<Unit*>& units, const Country* country) {
  int32_t sum = 0;
  ForEachUnit(units, [&](Unit& u) {
    if (u.IsNaval() && u.owner == country) sum += FreeRoom(u);
  });
  // The rooms are added as signed numbers; a negative total becomes 0 instead of wrapping to a
  // huge unsigned one.
  return sum > 0 ? static_cast<uint32_t>(sum) : 0;
}

float UnitList::GetMinAirRange() const {
  float shortest = 100000000.0f;
  ForEachUnit(*this, [&](Unit& u) {
    if (AirUnit* air = u.AsAirUnit(); air && air->GetRange() < shortest) shortest = air->GetRange();
  });
  return shortest;
}

Country* UnitList::GetDominantOwner() const {
  uint32_t counts[kCountryCount] = {};
  int32_t pick = -1;
  ForEachUnit(*this, [&](Unit& u) {
    const uint32_t i = IndexOf(u.owner);
    if (i >= static_cast<uint32_t>(kCountryCount)) return;
    counts[i] += u.divisions.GetCount();
    // Totals only grow, so comparing the current pick with the country just raised is enough to
    // keep the maximum.
    if (pick < 0 || counts[pick] < counts[i]) pick = static_cast<int32_t>(i);
  });
  return pick < 0 ? nullptr : CountryTable[pick];
}

Leader* UnitList::GetTopLeader(const Leader* except) const {
  Leader* pick = nullptr;
  ForEachUnit(*this, [&](Unit& u) {
    Leader* l = u.GetLeader();
    if (l == except) return;
    // The strict comparison keeps the earlier leader on a tie: ranks 3, 1, 1 give the first of the
    // two with rank 1.
    if (!pick || l->rank < pick->rank) pick = l;
  });
  return pick;
}

Leader* UnitList::GetEnemyLeader(const Country* country) const {
  if (!country) return nullptr;
  Leader* pick = nullptr;
  ForEachUnit(*this, [&](Unit& u) {
    Leader* l = u.GetLeader();
    if (!country->IsAtWarWith(l->countryIndex)) return;
    // The reverse of GetTopLeader: here the largest rank number wins, again the first on a tie.
    if (!pick || l->rank > pick->rank) pick = l;
  });
  return pick;
}

Unit* UnitList::FindUnitOfLeader(uint32_t leaderIdNumber) const {
  // Compares the id number alone, not the rest of the typed id.
  for (const Node* n = GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->GetLeader()->GetTypedId()->id == leaderIdNumber) return n->value;
  return nullptr;
}

bool UnitList::FindFleetWithRoomFor(const Unit* unit) const { return ::FindFleetWithRoomFor(*this, unit); }

// One fleet has to take the whole unit: rooms of 3 and 4 do not serve a weight of 5.
bool FindFleetWithRoomFor(const List<Unit*>& units, const Unit* unit) {
  if (!unit) return false;
  const auto need = static_cast<int32_t>(unit->GetTransportWeight());
  return Any(units, [&](Unit& f) { return IsUsableFleet(f, *unit) && FreeRoom(f) >= need; });
}

// Looks from the sea at its land neighbours and adds the size of the armies whose next path step
// is this sea. Armies further inland are not seen, even if their path leads here later.
uint32_t GetWeightHeadingInto(const Country* country, const Province& sea) {
  uint32_t weight = 0;
  for (int32_t i = 0; sea.neighbours && i < sea.neighbour_count; ++i) {
    Province* p = GetProvince(static_cast<uint32_t>(sea.neighbours[i].id));
    if (!p || p->IsSea() || !p->GetUnits()) continue;
    ForEachUnit(*p->GetUnits(), [&](Unit& u) {
      if (u.IsLand() && u.owner == country && u.GetNextPathProvince() == sea.GetId())
        weight += static_cast<uint32_t>(u.GetSize());
    });
  }
  return weight;
}

bool UnitList::HaveFleetsRoomFor(const Unit* unit) const {
  if (!unit) return false;
  // Starts at 1, not at the unit's weight; the unit only decides which fleets qualify. Rooms of 0
  // and 2 take need from 1 to 1 and then to -1, which ends the walk with true.
  int32_t need = 1;
  return Any(*this, [&](Unit& f) {
    if (!IsUsableFleet(f, *unit)) return false;
    need -= FreeRoom(f);
    return need <= 0;
  });
}

void UnitList::RemoveAndDelete(Unit* unit) {
  // Unlinked first, so the list never holds a pointer to a freed unit.
  Remove(unit);
  delete unit;
}

void UnitList::SetMorale(float value) {
  ForEachUnit(*this, [&](Unit& u) { u.morale = value; });
}

void UnitList::IssueOrder(uint32_t kind, uint32_t target, float percentage, uint8_t day, uint8_t night,
                          const GameDate& start, const GameDate& end, uint8_t replace) {
  ForEachUnit(*this, [&](Unit& u) {
    if (!u.retreat) u.mission.IssueOrder(&u, kind, target, percentage, day, night, start, end, replace);
  });
}

void UnitList::ClearExileMarks() {
  ForEachUnit(*this, [](Unit& u) {
    if (!u.location) return;
    u.isExiled = 0;
    if (!u.retreat) u.UpdateFlag();
  });
}

// The other list must not be this one: the walk would keep meeting the units it has just appended
// and never end. Deleted and null entries are not carried over.
void UnitList::MoveAllTo(List<Unit*>& other) {
  ForEachUnit(*this, [&](Unit& u) { other.AddTail(&u); });
  RemoveAll();
}

const char* UnitList::GetDescription(const Country* viewer) const { return DescribeUnits(*this, viewer); }

void UnitList::PostMoveAddDest(uint32_t target, const GameDate& date, bool flag) {
  for (ListNode<Unit*>* n = GetHead(); n; n = n->next) {
    Unit* unit = n->deleted ? nullptr : n->value;
    if (!unit || unit->retreat) continue;
    ExecMoveOrder(unit, target, flag ? 1 : 0, date, true);
  }
}
