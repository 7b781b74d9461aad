#include "military/Unit.h"

#include <atomic>

#include "core/Prefetch.h"
#include "core/SavedRecordIds.h"
#include "country/AIEventRouter.h"
#include "country/AIObject.h"
#include "country/Country.h"
#include "data/Difficulty.h"
#include "data/Globals.h"
#include "events/ConsoleSwitches.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/UnitMarker.h"
#include "military/UnitOwnerEpoch.h"
#include "rules/Combat.h"
#include "world/Area.h"
#include "world/MapPlayer.h"
#include "world/PathSearch.h"
#include "world/Province.h"
#include "world/UnitPathOverlay.h"
#include "world/UnitSprite.h"

namespace {

std::atomic<int32_t> g_liveUnits{0};
uint32_t g_rebelUnits = 0;
uint32_t g_unitOwnerEpoch = 1;

constexpr int32_t kParatrooperType = 6;

constexpr int32_t kDifficultyCombatStrength = 5;

// The unit server's own step time, so that the arrival shown is the one it schedules.
uint32_t TravelHours(const Unit& unit, uint32_t from, uint32_t to) {
  // The step-time function takes a mutable unit, so const is cast away here to let const queries
  // such as GetArrivalDate call it.
  return static_cast<uint32_t>(GetUnitStepHours(const_cast<Unit*>(&unit), from, to));
}

// The control area that holds the country's capital.
const Area* CapitalAreaOf(const Country* country) { return country ? country->GetCapitalArea() : nullptr; }

// List nodes can be marked deleted while still linked, so both the mark and a null value are
// skipped; sums and counts built on this walk see live divisions only.
template <typename F>
void ForEachDivision(const List<Division*>& divisions, F&& f) {
  for (ListNode<Division*>* n = divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) f(*n->value);
}

}  // namespace

Unit::Unit(const TypedId& id, Country* unitOwner)
    : owner(unitOwner), figure(new UnitSprite()), pathOverlay(new UnitPathOverlay(this)) {
  if (owner) figure->SetCountry(static_cast<int32_t>(owner->GetIndex()));
  if (!id.IsNull())
    SetId(id);
  else if (!SavedRecordIdsPending())
    AssignNewId();
  defaultLeader.SetUnit(this);
  ++g_liveUnits;
  CountRebelOwner();
}

Unit::~Unit() {
  // The local player's hover and selection lists forget the unit first.
  if (MapPlayer* player = GetMapPlayer()) player->ForgetUnit(this);
  delete pathOverlay;
  pathOverlay = nullptr;
  delete figure;
  figure = nullptr;
  // Nothing that outlives the unit may keep pointing at it: the owner's list, the province
  // and port lists, the leaders and the divisions' back pointers.
  if (owner) {
    // The owner pointer is first matched against the country table and only then used, so a
    // country that has already left the table is not touched.
    for (Country* c : CountryTable)
      if (c == owner) owner->units.Remove(this);
  }
  if (Province* p = GetProvince()) p->RemoveUnit(this);
  if (aboard) aboard->Remove(this);
  ReleaseUnitFromBattles(this);
  // The derived destructors have made this call already; here it serves a unit that is a plain
  // Unit.
  LeaveAgents();
  defaultLeader.SetUnit(nullptr);
  // The leader in command belongs to the unit (one handed back to a pool was unlinked first).
  if (leader && leader->unit == this) {
    leader->SetUnit(nullptr);
    delete leader;
  }
  leader = nullptr;
  for (ListNode<Division*>* n = divisions.GetHead(); n; n = n->next) {
    if (n->deleted) continue;
    // The back pointer is cleared before the delete, so a division going away finds no link to a
    // half-destroyed unit.
    if (n->value) n->value->unit = nullptr;
    delete n->value;
  }
  divisions.RemoveAll();
  location = 0;
  --g_liveUnits;
  // The owner may be gone by now: the unit's own mark says whether it was counted.
  if (rebelOwned_) --g_rebelUnits;
}

void Unit::CountRebelOwner() {
  const uint8_t rebel = owner && owner->GetIndex() == kRebelCountry ? 1 : 0;
  // The mark remembers whether the unit is in the count, so repeated calls are harmless: rebel to
  // rebel changes nothing, rebel to another country takes off exactly one, and the destructor can
  // settle the count without looking at the owner.
  if (rebel == rebelOwned_) return;
  rebelOwned_ = rebel;
  if (rebel)
    ++g_rebelUnits;
  else
    --g_rebelUnits;
}

uint32_t Unit::GetRebelUnitCount() { return g_rebelUnits; }

Country* Unit::GetController() const {
  if (control < static_cast<uint32_t>(kCountryCount) && CountryTable[control]) return CountryTable[control];
  return owner;
}

uint32_t GetUnitOwnerEpoch() { return g_unitOwnerEpoch; }

Country* Unit::SetOwner(Country* newOwner) {
  ++g_unitOwnerEpoch;
  if (control >= static_cast<uint32_t>(kCountryCount) || !CountryTable[control]) control = kNoCountryIndex;
  owner = newOwner;
  CountRebelOwner();
  if (newOwner) {
    defaultLeader.SetCountry(newOwner);
    defaultLeader.SetDefaultRank(static_cast<int32_t>(newOwner->GetIndex()));
    const std::string name = Leader::BuildDefaultName(newOwner->GetIndex(), *GetTypedId());
    if (!name.empty()) defaultLeader.SetName(name.c_str());
    defaultLeader.SetCategory(IsNaval() ? 1 : (IsAir() ? 2 : 0));
    if (leader) leader->SetCountry(newOwner);
    RefreshCounter();
    UpdateFlag();
  }
  ForEachDivision(divisions, [&](Division& d) { d.owner = newOwner; });
  return owner;
}

bool Unit::IsExiledFlagShown() const { return isExiled && battles.IsEmpty() && !retreat; }

void Unit::UpdateFlag() {
  // Choosing the flag also ends the retreat state, so callers such as Stop and SetOwner cancel a
  // retreat merely by calling this.
  retreat = 0;
  if (isExiled && battles.IsEmpty()) {
    flagPicture = "gfx\\map\\flags\\flag_exiled.bmp";
    return;
  }
  const Country* home = GetController();
  flagPicture = home ? std::string("gfx\\map\\flags\\flag_") + home->tag + ".bmp" : std::string();
}

void Unit::ShowRetreatFlag() {
  retreat = 1;
  flagPicture = "gfx\\map\\flags\\flag_retreat.bmp";
}

void Unit::StartRetreat() {
  // The guard keeps a repeated call from resetting a mission that was given after the retreat
  // began.
  if (retreat) return;
  ShowRetreatFlag();
  if (IsLand() || mission.GetKind() == MISSION_ATTACK)
    mission.Set(MISSION_NONE, location, 0.02f, true, false, GameDate(), GameDate());
}

// Tests run from cheap to costly: rebels and carried land or air units are supplied outright, then
// the owner's and the lender's supply networks are asked, and only a unit in battle goes on to
// look at neighbouring provinces.
bool Unit::IsInSupply() const {
  if (owner && owner->GetIndex() == kRebelCountry) return true;
  if (aboard && (IsLand() || IsAir())) return true;
  // Fleets and air units draw supply through their base, so their own position does not matter
  // here.
  const uint32_t tested = (IsNaval() || IsAir()) ? base : location;
  if (owner && owner->IsProvinceSupplied(tested)) return true;
  const Country* commander = GetController();
  if (commander && commander != owner && commander->IsProvinceSupplied(tested)) return true;
  if (battles.IsEmpty() || !owner) return false;
  // In battle: a neighbour that leads back to the owner's supply.
  const Province* p = ::GetProvince(tested);
  if (!p || !p->neighbours) return false;
  const Area* ownerCapitalArea = CapitalAreaOf(owner);
  for (int32_t i = 0; i < p->neighbour_count; ++i) {
    const Province* n = ::GetProvince(static_cast<uint32_t>(p->neighbours[i].id));
    if (!n || !n->controller) continue;
    if (n->controller == owner) {
      // A neighbour held by the owner helps if it lies in the capital's area or if its area's hub
      // has a supply pool above 0; one held by an ally helps only within that ally's capital area.
      if (n->area_object && n->area_object == ownerCapitalArea) return true;
      if (n->area_object) {
        const Province* hub = ::GetProvince(static_cast<uint32_t>(n->area_object->hub));
        if (hub && hub->supplypool > 0.0f) return true;
      }
    } else if (n->controller->IsAllied(owner->GetIndex()) && n->area_object &&
               n->area_object == CapitalAreaOf(n->controller)) {
      return true;
    }
  }
  return false;
}

void Unit::Stop() {
  // A unit in battle keeps its task, since only its movement ends here.
  if (!IsInCombat()) mission.SetTask(0, location);
  // Read before the path is emptied further down, because IsMoving looks at nothing but the path;
  // taken later it would be false and the stop would never be broadcast.
  const bool wasMoving = IsMoving();
  DisarmPendingStep();
  UpdateFlag();
  const SpriteKey& k = figure->GetKey();
  figure->SetKey(k.country, k.type, kActionStand, kSpriteDirectionNone, k.level);
  PlaceCounter(0);
  pathOverlay->Hide();
  pathOverlay->Clear();
  movePath.RemoveAll();
  if (location && wasMoving && IsAuthority()) {
    const uint32_t kind = IsNaval() ? AIEventRouter::kFleetStopped
                                    : (IsAir() ? AIEventRouter::kAirStopped : AIEventRouter::kArmyStopped);
    AIEventRouter::BroadcastUnit(kind, this);
  }
}

// The first live path entry is already covered by movetime, so only the later steps add hours. For
// a path of 10, 20, 30 the result is movetime plus the hours from 10 to 20 and from 20 to 30.
void Unit::GetArrivalDate(GameDate& out) const {
  const ListNode<uint16_t>* n = movePath.GetHead();
  while (n && n->deleted) n = n->next;
  if (!n) {
    out = GetGameDate();
    return;
  }
  uint32_t hours = 0;
  uint32_t previous = n->value;
  for (n = n->next; n; n = n->next) {
    if (n->deleted) continue;
    hours += TravelHours(*this, previous, n->value);
    previous = n->value;
  }
  out = movetime;
  out.AddHours(static_cast<int>(hours));
}

uint32_t Unit::GetHome() {
  if (home == 0) UpdateHome();
  return home;
}

void Unit::UpdateHome() {
  const Country* homeCountry = GetController();
  auto ownSide = [&](const Province* p) {
    if (!p || !p->owner) return false;
    return p->owner == owner || (homeCountry && homeCountry->IsAllied(p->owner->GetIndex()));
  };
  if (ownSide(GetProvince())) {
    home = location;
    return;
  }
  // A home already known is kept while the unit stands on foreign ground; the full search over the
  // province table runs only when there is none.
  if (home != 0) return;
  float best = 1000000.0f;
  uint32_t nearest = 0;
  for (uint32_t id = 0; id < kProvinceCount; ++id) {
    if (!ownSide(::GetProvince(id))) continue;
    const float d = GetProvinceDistance(location, id);
    if (IsCloser(d, best)) {
      best = d;
      nearest = id;
    }
  }
  // Id 0 doubles as "nothing found", in which case the home country's supply capital is taken;
  // without a home country the home stays 0 and GetHome searches again next time.
  if (nearest != 0)
    home = nearest;
  else if (homeCountry)
    home = homeCountry->GetSupplyCapital();
}

// The tests run in order and the first that fits decides: sea is never friendly, then control by
// the owner or lender, then land without an owner, and last access rights or a shared alliance.
bool Unit::IsFriendlyTerritory(const Province* p) const {
  if (!p || p->IsSea()) return false;
  // A fleet or air unit finds no friend where an enemy stands his ground.
  if (const UnitStack* here = IsLand() ? nullptr : const_cast<Province*>(p)->GetUnits())
    for (auto* n = here->GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value != this && !n->value->retreat && IsEnemyOf(n->value)) return false;
  if (p->controller && (p->controller == owner || p->controller == GetController())) return true;
  if (!p->owner) return true;
  if (!owner || !p->controller) return false;
  if (owner->relations.Get(p->controller->GetIndex()).HasAccess()) return true;
  // Alliance id 0 means no alliance, so two countries that both have 0 must not pass as allies.
  return owner->GetAllianceIdValue() != 0 && owner->GetAllianceIdValue() == p->controller->GetAllianceIdValue();
}

// A retreating or fighting unit passes at once, before fuel, divisions or organisation are looked
// at.
bool Unit::TestReadiness() const {
  if (retreat || IsInCombat()) return true;
  const Province* p = GetProvince();
  const Country* controller = p ? p->controller : nullptr;
  const bool access = owner && controller && owner->relations.Get(controller->GetIndex()).HasAccess();
  const bool atWar = owner && controller && owner->IsAtWarWith(controller->GetIndex());
  if (IsLand() && (atWar || access) && IsOutOfFuel()) return false;
  if (divisions.IsEmpty()) return false;
  if (IsNaval()) return true;
  if (GetAverageOrganisation() >= 1.0f) return true;
  // Reached only by land and air units with organisation below 1. They still pass when the
  // province is controlled by someone, is not friendly, and its controller is neither at war with
  // the owner nor granting access.
  if (!controller || IsFriendlyTerritory(p) || atWar) return false;
  if (!owner) return true;
  return !access;
}

float Unit::GetCombatStrength(bool organisationSteps, bool defending, uint32_t province, bool river) const {
  float sum = 0.0f;
  uint32_t count = 0;
  ForEachDivision(divisions, [&](const Division& d) {
    sum += d.GetCombatValue(!defending, organisationSteps, province, river);
    ++count;
  });
  const Leader* commander = GetLeader();
  // The leader's bonus is all or nothing: one division over his limit and it is gone. Within the
  // limit, a sum of 40 with skill 2 becomes 40 * 1.10 = 44, and a difficulty modifier of 0.1 then
  // raises it to 48.4.
  if (static_cast<int32_t>(count) <= commander->GetMaxDivisions())
    sum *= 1.0f + 0.05f * static_cast<float>(commander->skill);
  return sum * (1.0f + GetDifficultyModifier(owner, kDifficultyCombatStrength));
}

const CombatValue& Unit::GetCombatStats() {
  const GameDate now = GetGameDate();
  if (combatValueDate == now) return combatValue;
  combatValue = CombatValue();
  combatValue.province = location;
  combatValue.country = owner ? owner->GetIndex() : CombatValue::kNoCountry;
  combatValue.date = now;
  combatValueDate = now;
  for (ListNode<Division*>* n = divisions.GetHead(); n; n = n->next) {
    // The divisions are cold too: the next one is asked for while this one is weighed.
    if (const ListNode<Division*>* ahead = n->next; ahead && ahead->value) AskForLine(ahead->value);
    if (!n->deleted && n->value) combatValue.Add(CombatValue(*n->value->GetEvaluation()));
  }
  return combatValue;
}

void Unit::PrefetchCombatStats() const {
  // The class (its kind is asked), the hour its value was built, and the first division.
  AskForLine(this);
  AskForLine(&combatValueDate);
  AskForLine(&divisions);
  if (const ListNode<Division*>* first = divisions.GetHead()) AskForLine(first);
}

bool Unit::IsVisibleTo(const Country* viewer) const {
  if (ConsoleSwitches.noFog) return true;
  if (!IsNaval() || retreat || !battles.IsEmpty()) return true;
  // A missing viewer or owner counts as visible here, the opposite of IsVisibleToAlly, which then
  // answers false.
  return !viewer || !owner || !viewer->IsAtWarWith(owner->GetIndex());
}

namespace {
bool IsAllianceMate(const Country* a, const Country* b) {
  return a && b && a->GetAllianceIdValue() != 0 && a->GetAllianceIdValue() == b->GetAllianceIdValue();
}
}  // namespace

bool Unit::IsVisibleToAlly(const Country* viewer) const {
  if (!IsNaval() || retreat || !battles.IsEmpty()) return true;
  if (!viewer || !owner) return false;
  return viewer->HasMilitaryAccessTo(owner->GetIndex()) || IsAllianceMate(viewer, owner);
}

int32_t Unit::GetLiveCount() { return g_liveUnits.load(); }

// Every old link of the new leader is cut before he is tied to this unit, including his command of
// another unit, so that no two units believe they own him. His old country is read for its pool
// before SetCountry overwrites it.
void Unit::AssignLeader(const TypedId& leaderId) {
  Leader* found = FindLeaderById(leaderId);
  if (!found || found == leader) return;
  // The unit owns the leader it commands: he leaves whichever pool kept him, and a leader
  // he replaces goes back to the owner's pool.
  if (found->country) found->country->leaders.Remove(found);
  if (owner) owner->leaders.Remove(found);
  if (TheGlobals) TheGlobals->leaders.Remove(found);
  if (found->unit && found->unit->leader == found) found->unit->SetLeader(nullptr);
  if (leader && leader->unit == this) {
    leader->SetUnit(nullptr);
    // Without an owner there is no pool to return the replaced leader to, so he is deleted rather
    // than left without anyone holding him.
    if (owner)
      owner->leaders.AddTail(leader);
    else
      delete leader;
  }
  found->SetCountry(owner);
  found->SetUnit(this);
  found->dormant = 0;
  leader = found;
}

void Unit::ReleaseLeader(const TypedId& leaderId) {
  Leader* found = FindLeaderById(leaderId);
  if (!found || found != leader) return;
  // The caller takes him over.
  leader = nullptr;
  // Clearing his unit link as well means the destructor, which deletes only a leader linked to
  // this unit, will leave him alone.
  if (found->unit == this) found->SetUnit(nullptr);
}

float Unit::GetAverageOrganisation() const {
  float sum = 0.0f;
  int32_t count = 0;
  ForEachDivision(divisions, [&](const Division& d) {
    sum += d.GetOrganisation();
    ++count;
  });
  return count ? sum / static_cast<float>(count) : 0.0f;
}

// Averages the ratios, not the totals, so each division weighs the same: 30 of 60 and 10 of 10
// give (0.5 + 1) / 2 = 0.75, where the totals would give about 0.57. A division with a maximum of
// 0 adds 0 but is still counted.
float Unit::GetAverageOrganisationRatio() const {
  float sum = 0.0f;
  int32_t count = 0;
  ForEachDivision(divisions, [&](const Division& d) {
    const float max = d.GetMaxOrganisation();
    sum += max > 0.0f ? d.GetOrganisation() / max : 0.0f;
    ++count;
  });
  return count ? sum / static_cast<float>(count) : 0.0f;
}

float Unit::GetAverageMaxSpeed() const {
  float sum = 0.0f;
  int32_t count = 0;
  ForEachDivision(divisions, [&](const Division& d) {
    sum += d.GetMaxSpeed();
    ++count;
  });
  return count ? sum / static_cast<float>(count) : 0.0f;
}

int32_t Unit::GetMobilityClass() const {
  if (!IsLand()) return 1;
  bool garrison = false;
  bool other = false;
  ForEachDivision(divisions, [&](const Division& d) {
    const int32_t c = d.GetMobilityClass();
    if (c == 2) garrison = true;
    else if (c != 1) other = true;
  });
  if (garrison) return 2;
  return other ? 0 : 1;
}

bool Unit::IsAllParatroopers() const {
  // Tracked apart from the other flag so that an empty unit answers false.
  bool any = false;
  bool all = true;
  ForEachDivision(divisions, [&](const Division& d) {
    any = true;
    if (d.type != kParatrooperType) all = false;
  });
  return any && all;
}

float Unit::GetTotalStrength() const {
  float sum = 0.0f;
  ForEachDivision(divisions, [&](const Division& d) { sum += d.strength; });
  return sum;
}

bool Unit::IsOutOfFuel() const {
  bool out = false;
  ForEachDivision(divisions, [&](const Division& d) { out = out || d.outOfFuel; });
  return out;
}

bool Unit::HasHQ() const {
  bool hq = false;
  ForEachDivision(divisions, [&](const Division& d) { hq = hq || d.type == kHeadquarters; });
  return hq;
}

// The rank first: one read, where the headquarters are a walk over the divisions, and most
// leaders rank too low.
bool Unit::IsCommandHQ() const { return GetLeader()->rank < 2 && HasHQ(); }

uint32_t Unit::GetDestination() const {
  const ListNode<uint16_t>* last = nullptr;
  for (const ListNode<uint16_t>* n = movePath.GetHead(); n; n = n->next)
    if (!n->deleted) last = n;
  return last ? last->value : location;
}

UnitStack* Unit::GetLocationUnits() {
  // A carried unit shares the carrier's list and not the province's; GetProvinceUnits skips this
  // test and goes by location alone.
  if (aboard) return aboard;
  Province* p = GetProvince();
  return p ? p->GetUnits() : nullptr;
}

List<Unit*>* Unit::GetProvinceUnits() {
  Province* p = GetProvince();
  return p ? p->GetUnits() : nullptr;
}

Province* Unit::GetProvince() const { return location ? ::GetProvince(location) : nullptr; }

void Unit::PlaceIn(uint32_t provinceId) {
  // The old province must be left before location changes, because GetProvince finds it through
  // location. A new id of 0 leaves the unit off the map, in no list and with its counter not
  // placed.
  if (Province* old = GetProvince()) old->RemoveUnit(this);
  location = provinceId;
  if (Province* p = GetProvince()) {
    p->AddUnit(this);
    PlaceCounter(0);
  }
}

void Unit::Select() {
  isSelected = 1;
  if (IsMoving()) RefreshPathOverlay();
}

void Unit::Deselect() {
  isSelected = 0;
  pathOverlay->Hide();
}

void Unit::RefreshPathOverlay() {
  pathOverlay->Hide();
  pathOverlay->Clear();
  const Point at = figure->GetPosition();
  // The band starts at the figure itself, followed by one point per path province, which is why
  // OnPathStepDone drops exactly one point for each step taken.
  pathOverlay->AddPoint(at.x, at.y, true);
  for (const ListNode<uint16_t>* n = movePath.GetHead(); n; n = n->next) {
    if (n->deleted) continue;
    if (const Province* p = ::GetProvince(n->value)) pathOverlay->AddPoint(p->army_point.x, p->army_point.y, true);
  }
  pathOverlay->BuildCurve();
  if (isSelected) pathOverlay->Show(true);
}

void Unit::OnPathStepDone() { pathOverlay->RemoveFirstPoint(); }

// Being next to the fleet is enough, and the unit's whole size must fit in the free room: a unit
// of size 3 needs room for at least 3. A unit in battle cannot leave it this way.
bool NavalUnit::CanEmbark(Unit* unit) const {
  if (!unit || unit->IsInCombat()) return false;
  const Province* here = GetProvince();
  const bool near = unit->location == location || (here && here->IsAdjacent(unit->location));
  return near && static_cast<int32_t>(GetFreeTransportRoom()) >= unit->GetSize();
}

bool NavalUnit::HasCarriedLandUnits() const {
  for (const ListNode<Unit*>* n = carried.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsLand()) return true;
  return false;
}

bool NavalUnit::CanUnloadInto(const Province* province) const {
  if (!province || !province->IsLand() || !HasCarriedLandUnits()) return false;
  const Province* here = GetProvince();
  if (!here || !here->IsAdjacentTo(static_cast<int32_t>(province->GetId()))) return false;
  // A beach is where an enemy coast is taken from the sea; elsewhere only a friendly coast.
  if (province->beaches > 0) return true;
  const Country* holder = province->controller;
  return !holder || holder == owner || !owner || !holder->IsAtWarWith(owner->GetIndex());
}

bool AirUnit::HasRoomFor(Unit* unit) const { return unit && GetTransportRoom() >= unit->GetSize(); }

float AirUnit::GetRange() const {
  float shortest = 100000.0f;
  bool any = false;
  ForEachDivision(divisions, [&](const Division& d) {
    if (!d.IsAirWing()) return;
    any = true;
    const float r = static_cast<const AirWing&>(d).GetEffectiveRange();
    if (r < shortest) shortest = r;
  });
  // The weakest wing limits the group: ranges of 1200 and 800 give 800 * 0.01 = 8. Divisions that
  // are not air wings are ignored.
  return any ? shortest * 0.01f : 1000.0f;
}

namespace {

// A carrier that goes first leaves its cargo standing nowhere rather than in a freed list.
void UnlinkCarried(UnitStack& carried) {
  // Only units whose link still names this list are cut loose; one that has since boarded another
  // carrier keeps its new link. The units themselves are not deleted.
  for (ListNode<Unit*>* n = carried.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->aboard == &carried) n->value->aboard = nullptr;
  carried.RemoveAll();
}

}  // namespace

// Each kind leaves its agents while it still is that kind: the agent's release goes by the
// unit's kind, which the base destructor no longer sees.
LandUnit::~LandUnit() { LeaveAgents(); }

NavalUnit::~NavalUnit() {
  // Out of the port's list while still a fleet: the base destructor asks the province as a plain
  // unit, which it would take out of the province's own list and leave in the port's, dangling.
  if (Province* p = GetProvince()) p->RemoveUnit(this);
  LeaveAgents();
  UnlinkCarried(carried);
}

AirUnit::~AirUnit() {
  LeaveAgents();
  UnlinkCarried(carried);
  // Cleared first: the plan's own teardown looks for units naming it.
  AIObject* pending = aiAssignment;
  aiAssignment = nullptr;
  aiAssignmentAux = nullptr;
  delete pending;
}
