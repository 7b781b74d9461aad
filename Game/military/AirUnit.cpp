// Air groups: where they may fly and fall back to, their speed, spotting fleets and their
// room for troops.
#include <algorithm>
#include <cmath>

#include "country/Country.h"
#include "data/Difficulty.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "military/UnitKindRules.h"
#include "military/UnitList.h"
#include "platform/GameRandom.h"
#include "rules/ProvinceImprovement.h"
#include "world/PathSearch.h"
#include "world/Province.h"

namespace {

constexpr int32_t kDifficultySpeed = 6;
constexpr int32_t kLastLandArea = 441;

bool IsCoBelligerent(const Country* owner, const Country* other) {
  return owner && other && owner->relations.Get(other->GetIndex()).coBelligerent != 0;
}

// A land neighbour's worth as a place to fall back to: own ground first, then a comrade's.
int32_t LandRetreatScore(const Province& p, const Country* owner) {
  const Country* holder = p.controller;
  const Country* landlord = p.owner;
  // Apart from this case the tests run from best to worst, so the first match is the highest
  // score. Own land held by a comrade gets 110, not 108. Land without an owner ranks between a
  // comrade's land in foreign hands (106) and land with no tie at all (102).
  if (!landlord) return 104;
  if (landlord == owner && holder == owner) return 116;
  if (IsCoBelligerent(owner, landlord) && IsCoBelligerent(owner, holder)) return 114;
  if (holder == owner) return 112;
  if (IsCoBelligerent(owner, holder)) return 110;
  if (landlord == owner) return 108;
  if (IsCoBelligerent(owner, landlord)) return 106;
  return 102;
}

}  // namespace

AirUnit::AirUnit(const TypedId& id, Country* unitOwner) : Unit(id, unitOwner) {
  SetFigureKind(*this, 12);
  symbolPicture = "gfx\\air.bmp";
}

// War with the province's owner opens it just as military access does. The controller matters only
// by its absence: a province lacking either owner or controller is open.
bool AirUnit::CanMoveTo(uint32_t provinceId) const {
  if (provinceId == 0 || !owner || owner->GetIndex() == kRebelCountry) return false;
  const Province* p = ::GetProvince(provinceId);
  if (!p) return false;
  if (!p->owner || !p->controller) return true;
  return p->owner->HasMilitaryAccessTo(owner->GetIndex()) || p->owner->IsAtWarWith(owner->GetIndex());
}

// Returns 0 when there is nowhere to go or this machine does not decide. A base elsewhere is taken
// at once; a group without one, or already standing on it, picks the best-scored neighbour.
uint32_t AirUnit::GetRetreatProvince(bool) const {
  if (!IsAuthority() || !owner || owner->GetIndex() == kRebelCountry) return 0;
  if (base != 0 && base != location) return base;
  const Province* here = ::GetProvince(location);
  if (!here || !here->neighbours) return 0;
  uint32_t best = 0;
  int32_t bestScore = 0;
  bool found = false;
  for (int32_t i = 0; i < here->neighbour_count; ++i) {
    const auto id = static_cast<uint32_t>(here->neighbours[i].id);
    Province* p = ::GetProvince(id);
    if (!p) continue;
    int32_t score = 0;
    if (p->IsLand() && CanEnterProvince(p)) {
      // Land scores at least 102, so enterable land beats a place on a transport (50) and open sea
      // (45).
      score = LandRetreatScore(*p, owner);
    } else if (p->terrain == kTerrainOcean && p->GetUnits() &&
               GetFreeTransportRoom(*p->GetUnits(), owner) >= 1 &&
               GetFreeTransportRoom(*p->GetUnits(), owner) >= GetWeightHeadingInto(owner, *p) + 1) {
      // The room left must exceed the weight already on its way there: with a weight of 3 heading
      // in, 4 must be free.
      score = 50;
    } else if (p->area > kLastLandArea) {
      // An ocean province whose transports lack room also gets here, and still counts as sea when
      // its area is above the last land area.
      score = 45;
    } else {
      continue;
    }
    // Strictly greater, so on a tie the neighbour listed first stays.
    if (!found || score > bestScore) {
      found = true;
      bestScore = score;
      best = id;
    }
  }
  return best;
}

float AirUnit::GetSpeed(Province*) const {
  // The slowest division sets the pace, and 200 is the ceiling before the difficulty modifier. A
  // modifier of 0.1 turns 200 into 220.
  float speed = 200.0f;
  ForEachLiveDivision(*this, [&](const Division& d) { speed = std::min(speed, d.GetMaxSpeed()); });
  speed *= 1.0f + GetDifficultyModifier(owner, kDifficultySpeed);
  // A step with no speed at all would never arrive.
  return speed > 0.0f ? speed : 1.0f;
}

bool AirUnit::TrySpot(const Unit* target) const {
  if (!target) return false;
  if (target->IsVisibleToAlly(owner)) return true;
  if (!IsAuthority()) return false;
  bool seen = false;
  ForEachLiveDivision(*target, [&](const Division& ship) {
    if (seen || !ship.IsShip()) return;
    const float visibility = static_cast<const Ship&>(ship).GetVisibility();
    ForEachLiveDivision(*this, [&](const Division& wing) {
      if (seen || !wing.IsAirWing()) return;
      const float detection = static_cast<const AirWing&>(wing).GetSurfaceDetection();
      int32_t chance = static_cast<int32_t>(std::lround(detection * visibility)) / 2;
      if (chance < 1) chance = 1;
      if (platform::AuthorityRand() % 1000 < chance) seen = true;
    });
  });
  return seen;
}

bool AirUnit::IsAtBaseAndIdle() const { return location == base && !IsInCombat() && !IsMoving(); }

// A wing that can carry troops holds the group back while it lacks more than 0.01 of its full
// organisation. Other wings are not asked, so a group with no transports counts as ready.
bool AirUnit::IsTransportReady() const {
  bool ready = true;
  ForEachLiveDivision(*this, [&](const Division& d) {
    if (d.IsAirWing() && static_cast<const AirWing&>(d).GetTransportCapability() > 0.0f &&
        d.GetMaxOrganisation() - d.organisation > 0.01f)
      ready = false;
  });
  return ready;
}

int32_t AirUnit::GetTransportRoom() const {
  float capacity = 0.0f;
  ForEachLiveDivision(*this, [&](const Division& d) {
    if (d.IsAirWing()) capacity += static_cast<const AirWing&>(d).GetTransportCapability();
  });
  float load = 0.0f;
  // Removed entries may still be linked in the list, marked as deleted, and must not count as
  // load.
  for (const ListNode<Unit*>* n = carried.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) load += static_cast<float>(n->value->GetTransportWeight());
  // The fraction is cut off: capacity 10.5 with load 8 leaves 2. The result is negative when the
  // load exceeds the capacity.
  return static_cast<int32_t>(capacity - load);
}

float AirUnit::GetTransportCapacity() const {
  float capacity = 0.0f;
  ForEachLiveDivision(*this, [&](const Division& d) {
    if (d.IsAirWing()) capacity += static_cast<const AirWing&>(d).GetTransportCapability() * d.strength * 0.01f;
  });
  return capacity;
}

void AirUnit::DeliverAirSupply(uint32_t provinceId) {
  if (mission.type != MISSION_AIR_SUPPLY || provinceId == 0 || mission.location != provinceId || IsAtBaseAndIdle())
    return;
  Province* p = ::GetProvince(provinceId);
  if (!owner || !p) return;
  // A capacity below nothing carries nothing; the drop never takes more than the owner holds.
  const float carried = std::max(GetTransportCapacity(), 0.0f) * owner->task_efficiency[MISSION_AIR_SUPPLY];
  const float amount = std::min(carried, owner->supplies);
  if (!(amount > 0.0f)) return;
  owner->AddSupplies(-amount);
  p->AddSupplyPool(amount);
}

bool AirUnit::IsProvinceInRange(uint32_t provinceId) const {
  // Measured from the base, not from where the group is now.
  return GetProvinceDistance(base, provinceId) <= GetRange();
}

bool AirUnit::IsProvinceInFerryRange(uint32_t provinceId) const {
  // Ferry range is three times the normal range: with range 600, a distance of 1500 counts as 500
  // and is reachable.
  return GetProvinceDistance(base, provinceId) * 0.33333334f <= GetRange();
}

namespace {

constexpr int32_t kInterceptor = 13;
constexpr int32_t kStrategicBomber = 14;
constexpr int32_t kNavalBomber = 16;
// The answer of RebaseIfBaseLost when no base can be found. It is distinct from 0, which there
// means that the present base still serves.
constexpr uint32_t kNoUsableBase = 2608;

// Every live wing passes the test; false without wings.
template <class Test>
bool AllWings(const AirUnit& unit, Test&& test) {
  bool any = false, all = true;
  ForEachLiveDivision(unit, [&](const Division& d) {
    any = true;
    if (!test(d.type)) all = false;
  });
  return any && all;
}

template <class Test>
bool AnyWing(const AirUnit& unit, Test&& test) {
  bool found = false;
  ForEachLiveDivision(unit, [&](const Division& d) {
    if (test(d.type)) found = true;
  });
  return found;
}

// The slot's own kind test, not a cast by name: the marshal asks for every air unit's base
// every hour.
AirBase* AirBaseAt(uint32_t provinceId) {
  const Province* p = ::GetProvince(provinceId);
  ProvinceImprovement* slot = p ? p->GetAirBase() : nullptr;
  return slot && slot->IsAirBase() ? static_cast<AirBase*>(slot) : nullptr;
}

}  // namespace

// The group must leave the old base's list before the field changes, because the old base is found
// through that field. Setting the same base again moves the group to the tail of its list.
uint32_t AirUnit::SetBase(uint32_t provinceId) {
  if (AirBase* old = AirBaseAt(base)) old->stationedUnits.Remove(*GetTypedId());
  base = provinceId;
  if (AirBase* fresh = AirBaseAt(base); fresh && !fresh->stationedUnits.Contains(*GetTypedId()))
    fresh->stationedUnits.AddTail(*GetTypedId());
  return base;
}

AirBase* AirUnit::GetAirBase() const { return AirBaseAt(base); }

uint32_t AirUnit::RebaseIfBaseLost() {
  if (GetAirBase()) {
    const Province* p = ::GetProvince(base);
    // A base in foreign hands is kept as long as its controller is not at war with the group's
    // owner.
    if (p && p->controller && owner && !p->controller->IsAtWarWith(owner->GetIndex())) return 0;
  }
  if (!owner) return kNoUsableBase;
  uint32_t best = kNoUsableBase;
  int32_t bestDistance = 99999;
  for (uint32_t id = 0; id < kProvinceCount; ++id) {
    const Province* p = ::GetProvince(id);
    if (!p || !AirBaseAt(id) || !owner->CanEnterProvince(p)) continue;
    // Distances are compared as whole numbers and a tie keeps the lower province id. A base where
    // the group already stands counts as 0 and cannot be beaten.
    const auto distance = id == location ? 0 : static_cast<int32_t>(GetProvinceDistance(location, id));
    if (distance < bestDistance) {
      bestDistance = distance;
      best = id;
    }
  }
  return best == kNoUsableBase ? kNoUsableBase : SetBase(best);
}

bool AirUnit::IsAllFighters() const {
  return AllWings(*this, [](int32_t t) { return t == kMultiRole || t == kInterceptor; });
}
bool AirUnit::IsAllTacticalBombers() const {
  return AllWings(*this, [](int32_t t) { return t == kTacticalBomber; });
}
bool AirUnit::IsAllNavalBombers() const {
  return AllWings(*this, [](int32_t t) { return t == kNavalBomber; });
}
bool AirUnit::IsAllStrategicBombers() const {
  return AllWings(*this, [](int32_t t) { return t == kStrategicBomber; });
}
bool AirUnit::HasNavalBomber() const {
  return AnyWing(*this, [](int32_t t) { return t == kNavalBomber; });
}
bool AirUnit::HasTacticalBomber() const {
  return AnyWing(*this, [](int32_t t) { return t == kTacticalBomber; });
}

bool AirUnit::IsStrategicStrikeForce() const {
  bool first = true, strike = false;
  ForEachLiveDivision(*this, [&](const Division& d) {
    // The first live division alone decides; the walk cannot be stopped, so the rest are passed
    // over.
    if (!first) return;
    first = false;
    strike = d.type == kStrategicBomber || d.type == kFlyingBomb || d.type == kFlyingRocket;
  });
  return strike;
}
