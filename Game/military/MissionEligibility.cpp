// Whether a unit may take a kind of mission against a province: the kind of unit, what its
// divisions carry, range, terrain, control and war. Refusals are silent.
#include <functional>

#include "country/Country.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "world/PathSearch.h"
#include "world/Province.h"

namespace {

// A brigade type, not the mission kind that has the same number.
constexpr int32_t kCarrierAirGroup = 14;

// Visits the divisions that are of class D, passing over deleted nodes and other classes, and
// stops at the first that passes. A test that always returns false therefore makes it visit them
// all, which the range functions use to find a minimum.
template <typename D>
bool Some(const Unit& unit, const std::function<bool(const D&)>& test) {
  for (const ListNode<Division*>* n = unit.divisions.GetHead(); n; n = n->next)
    if (const auto* d = n->deleted ? nullptr : dynamic_cast<const D*>(n->value); d && test(*d)) return true;
  return false;
}

bool AnyDivision(const Unit& unit, const std::function<bool(const Division&)>& test) {
  return Some<Division>(unit, test);
}

// The test for an empty unit is needed: without divisions there is no exception to find, and it
// would count as all rockets.
bool AllRockets(const Unit& unit) {
  return !unit.divisions.IsEmpty() && !AnyDivision(unit, [](const Division& d) { return !d.IsRocket(); });
}

// One division without fuel grounds the whole unit.
bool OutOfFuel(const Unit& unit) { return AnyDivision(unit, [](const Division& d) { return d.outOfFuel != 0; }); }

// Rebels, and units without an owner, never count as out of supply.
bool OutOfSupply(const Unit& unit) {
  return unit.owner && unit.owner->GetIndex() != kRebelCountry &&
         AnyDivision(unit, [](const Division& d) { return d.outOfSupply != 0; });
}

bool CarriesNuke(const Unit& unit) {
  return unit.IsAir() && AnyDivision(unit, [](const Division& d) { return d.CarriesNuke(); });
}

// The carried stack belongs to fleets and air units separately, not to their common base, hence
// the two casts. A land unit matches neither and carries nothing.
bool CarriesLand(const Unit& unit) {
  const UnitStack* carried = nullptr;
  if (const auto* fleet = dynamic_cast<const NavalUnit*>(&unit)) carried = &fleet->carried;
  if (const auto* group = dynamic_cast<const AirUnit*>(&unit)) carried = &group->carried;
  if (!carried) return false;
  for (const ListNode<Unit*>* n = carried->GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsLand()) return true;
  return false;
}

// Stricter than the absence of land units: any carried unit counts, such as an air group aboard.
bool CarriesNothing(const NavalUnit& fleet) {
  for (const ListNode<Unit*>* n = fleet.carried.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) return false;
  return true;
}

// The smallest effective range of the wings, in hundreds, covers the distance from the base.
bool AirInRange(const Unit& unit, uint32_t target) {
  // The starting value stays if there are no wings. With wings of 800 and 1200 the smaller
  // decides, and the target may be at most 8 away.
  float range = 100000.0f;
  Some<AirWing>(unit, [&](const AirWing& w) {
    if (w.GetEffectiveRange() < range) range = w.GetEffectiveRange();
    return false;
  });
  return range * 0.01f >= GetProvinceDistance(unit.base, target);
}

// The fleet's reach: the smallest ship range (doubled for raiding, tripled for transport),
// in hundreds, covers the sea distance from its base.
bool FleetInRange(const Unit& unit, uint32_t target, uint32_t kind) {
  const Province* p = GetProvince(target);
  // A province without a naval index has no sea distances, so it is out of reach whatever the
  // range.
  if (!p || p->naval_index < 0) return false;
  float range = 100000.0f;
  Some<Ship>(unit, [&](const Ship& s) {
    if (s.GetRange() < range) range = s.GetRange();
    return false;
  });
  // A smallest range of 3000 reaches 30, 60 when raiding convoys and 90 as a transport.
  if (kind == MISSION_CONVOY_RAIDING) range *= 2.0f;
  if (kind == MISSION_SEA_TRANSPORT) range *= 3.0f;
  const Province* home = GetProvince(unit.base);
  float d = home ? home->GetNavalDistance(target) : 0.0f;
  // A fleet in battle can always move to an adjacent province, whatever its range, so a short
  // range does not hold it in the fight.
  if (unit.IsInCombat() && kind == MISSION_ATTACK && unit.GetProvince() &&
      unit.GetProvince()->IsAdjacentTo(static_cast<int32_t>(target)))
    d = 0.0f;
  return range * 0.01f >= d;
}

// Both conditions must hold for the same division: a carrier without its air group does not count,
// even beside one that has it.
bool HasCarrierWithAirGroup(const Unit& unit) {
  return Some<Division>(unit, [](const Division& d) { return d.type == kCarrier && d.HasBrigadeType(kCarrierAirGroup); });
}

}  // namespace

// Target 0 asks whether the unit could do this kind of mission at all; the tests that depend on a
// place are then skipped, except where a kind insists on a target. An id that finds no province is
// treated the same way.
bool Unit::IsMissionPossible(uint32_t kind, uint32_t targetId) const {
  if (!owner) return false;
  // The range test comes first because the kind indexes enabled_tasks.
  if (kind < kMissionKindCount && owner->enabled_tasks[kind] == 0) return false;
  if (HasMissiles() && mission.type != 0 && (mission.type < 8 || mission.type > 20)) return false;
  if (kind == 0 || kind >= kMissionKindCount) return true;

  const Province* t = targetId ? ::GetProvince(targetId) : nullptr;
  const bool given = t != nullptr;
  const bool sea = t && t->IsSea();
  const uint32_t own = owner->GetIndex();
  const bool atWar = t && t->controller && t->controller->IsAtWarWith(own);
  const bool grantsAccess = t && t->controller && (t->controller == owner || t->controller->HasMilitaryAccessTo(own));
  // Unlike inRange, this does not ask whether a target was given, so callers have to do so before
  // using it.
  auto fleetTest = [&](uint32_t k) { return FleetInRange(*this, targetId, k); };
  auto inRange = [&] { return !given || (IsAir() ? AirInRange(*this, targetId) : FleetInRange(*this, targetId, kind)); };
  // The value is passed as a member pointer, and one wing strictly above the limit is enough: for
  // air superiority an air attack of exactly 2 is too little.
  auto wing = [&](float (AirWing::*value)() const, float above) {
    return Some<AirWing>(*this, [&](const AirWing& w) { return (w.*value)() > above; });
  };
  auto ship = [&](float (Ship::*value)() const) {
    return Some<Ship>(*this, [&](const Ship& s) { return (s.*value)() > 0.0f; });
  };
  // Shared by the support, reserve and anti-partisan missions: a land unit on the map that is free
  // to take up a new duty.
  const bool idleLand = IsLand() && !retreat && !IsInCombat() && !HasLockedDivision() && location != 0;

  switch (kind) {
    case MISSION_ATTACK:
      if (given && targetId == location) return false;
      if (IsAir()) return false;
      // A fleet needs a definite target here, while a land unit may ask without one.
      if (IsNaval() && (!given || !CanEnterProvince(t) || !fleetTest(1))) return false;
      return !HasGarrison() && !HasLockedDivision();
    case MISSION_REBASE:
      // Units made up only of rockets do not rebase; they change place by strategic redeployment
      // below.
      if (IsLand() || AllRockets(*this)) return false;
      if (IsAir()) {
        if (given && (!t->GetAirBase() || !grantsAccess)) return false;
        return !CarriesLand(*this);
      }
      if (const auto* fleet = dynamic_cast<const NavalUnit*>(this)) {
        if (given && (!t->GetNavalBase() || !grantsAccess)) return false;
        // An empty fleet may change base over any distance. A loaded one has to reach the new base
        // within the tripled transport range.
        return CarriesNothing(*fleet) || !given || fleetTest(MISSION_SEA_TRANSPORT);
      }
      return true;
    case MISSION_STRAT_REDEPLOY:
      if (given && targetId == location) return false;
      if (!IsLand() && !AllRockets(*this)) return false;
      if (retreat || IsInCombat() || HasLockedDivision() || location == 0 || OutOfSupply(*this)) return false;
      // A land province must be named here: without a target the answer is no.
      if (!given || sea) return false;
      // Rockets need an air base that their owner controls; military access is not enough.
      if (IsAir() && AllRockets(*this) && (!t->GetAirBase() || t->controller != owner)) return false;
      return true;
    case 4:
    case 5:
      // Support goes to a neighbouring battle, so the unit's own province and distant ones are
      // both refused.
      if (given && (targetId == location || !GetProvince() || !GetProvince()->IsAdjacentTo(static_cast<int32_t>(targetId))))
        return false;
      return idleLand && !HasGarrison();
    case 6:
      // Reserves and anti-partisan duty happen where the unit stands. The first refuses garrisons,
      // the second accepts them.
      if (given && targetId != location) return false;
      return idleLand && !HasGarrison();
    case 7:
      if (given && targetId != location) return false;
      return idleLand;
    case 8:
      return !CarriesNuke(*this) && IsAir() && inRange() && !OutOfFuel(*this) && wing(&AirWing::GetAirAttack, 2.0f);
    case 9:
    case 10:
      // Friendly ground is allowed as well as enemy ground, since enemy troops may be standing in
      // it.
      if (CarriesNuke(*this) || !IsAir() || (given && (sea || !(atWar || grantsAccess)))) return false;
      return inRange() && !OutOfFuel(*this) &&
             (wing(&AirWing::GetSoftAttack, 0.0f) || wing(&AirWing::GetHardAttack, 0.0f));
    case 11:
    case 12:
    case 13:
    case 14:
      // The strikes at installations and industry, by contrast, need a province whose controller
      // is at war with the owner.
      if (OutOfFuel(*this) || CarriesNuke(*this) || !IsAir() || (given && (sea || !atWar))) return false;
      return inRange() && wing(&AirWing::GetStrategicAttack, 0.0f);
    case 15:
      if (CarriesNuke(*this) || (given && !sea) || !IsAir()) return false;
      return inRange() && !OutOfFuel(*this) && wing(&AirWing::GetNavalAttack, 0.0f);
    case 16:
      if (CarriesNuke(*this) || !IsAir()) return false;
      // A port without a controller passes; one with a controller must be an enemy's.
      if (given && (sea || !t->GetPort() || (t->controller && !atWar))) return false;
      return inRange() && !OutOfFuel(*this) && wing(&AirWing::GetNavalAttack, 0.0f);
    case 17:
      if (CarriesNuke(*this) || !IsAir() || (given && !sea)) return false;
      return !OutOfFuel(*this) && inRange() && wing(&AirWing::GetNavalAttack, 0.0f);
    case 18:
      if (CarriesNuke(*this) || !IsAir() || (given && (sea || !grantsAccess))) return false;
      return inRange() && !OutOfFuel(*this) && wing(&AirWing::GetTransportCapability, 0.0f);
    case 19:
      if (CarriesNuke(*this) || (given && sea) || !IsAir() || !CarriesLand(*this) || HasMissiles()) return false;
      // The same margin as TransportWingsFull, so an assault is not granted only to be cancelled
      // by the next air step.
      if (Some<AirWing>(*this, [](const AirWing& w) {
            return w.GetTransportCapability() > 0.0f && w.GetMaxOrganisation() - w.organisation > 0.01f;
          }))
        return false;
      return inRange();
    case 20:
      if (!CarriesNuke(*this) || !IsAir() || OutOfFuel(*this)) return false;
      return !given || (!sea && atWar && AirInRange(*this, targetId));
    case 21:
      if (!IsNaval() || (given && (!sea || !fleetTest(21)))) return false;
      // Raiding needs the owner to be at war with someone, not with the controller of a given sea.
      return owner->IsAtWar() && ship(&Ship::GetSurfaceDetection);
    case 22:
      if (!IsNaval() || (given && (!sea || !fleetTest(22)))) return false;
      return ship(&Ship::GetSubAttack);
    case 23:
      if (!IsNaval() || (given && (!sea || !fleetTest(23)))) return false;
      return ship(&Ship::GetSeaAttack);
    case 24:
      if (!IsNaval() || (given && !fleetTest(24)) || !ship(&Ship::GetShoreBombardment)) return false;
      // Allied shores are allowed too, so a fleet can support a friend's defence there.
      return !given || !t->controller || atWar || owner->IsAlliedWith(t->controller->GetIndex());
    case 25: {
      const auto* fleet = dynamic_cast<const NavalUnit*>(this);
      // A landing needs at least one beach on an enemy land province and troops aboard.
      if (!fleet || (given && (sea || t->beaches < 1 || !atWar)) || !CarriesLand(*this)) return false;
      // One garrison among the carried units rules out the whole landing.
      for (const ListNode<Unit*>* n = fleet->carried.GetHead(); n; n = n->next)
        if (!n->deleted && n->value && n->value->HasGarrison()) return false;
      if (!given) return true;
      if (!fleetTest(25)) return false;
      const Province* home = ::GetProvince(base);
      if (home && home->GetNavalBase())
        return home->controller && t->controller && home->controller->IsAtWarWith(t->controller->GetIndex());
      return true;
    }
    case 26:
      if ((given && sea) || !IsNaval() || !CarriesLand(*this)) return false;
      // Transport is the peaceful counterpart of the landing: the controller must not be at war
      // with the owner and the fleet must be able to enter.
      return !given || (!atWar && CanEnterProvince(t) && fleetTest(26));
    case 27:
      if ((given && !sea) || !IsNaval() || (given && !fleetTest(27))) return false;
      return ship(&Ship::GetSeaAttack);
    case 28:
    case 29:
      if (!IsNaval() || (given && sea) || !HasCarrierWithAirGroup(*this)) return false;
      // The kind is passed on to the range test, but neither of these two stretches the fleet's
      // range.
      return !given || ((!t->controller || atWar) && fleetTest(kind));
    default:
      return true;
  }
}

// The stricter form, for a definite target. It repeats the enabled test and adds what
// IsMissionPossible would let through with target 0: reserves and anti-partisan duty, for
// instance, are refused there unless the id equals the unit's location.
bool Unit::CanTakeMission(uint32_t kind, uint32_t targetId) const {
  if (!owner) return false;
  if (kind < kMissionKindCount && owner->enabled_tasks[kind] == 0) return false;
  const Province* t = ::GetProvince(targetId);
  if (kind == MISSION_REBASE &&
      (!t || !t->controller || !CanEnterProvince(t) || t->controller->IsAtWarWith(owner->GetIndex())))
    return false;
  if ((kind == 4 || kind == 5) && targetId == location) return false;
  if ((kind == 6 || kind == 7) && targetId != location) return false;
  // Bombardment needs a province held by someone other than the owner before the general test
  // looks at war and range.
  if (kind == MISSION_STRATEGIC_BOMBARDMENT && (!t || !t->controller || t->controller == owner)) return false;
  return IsMissionPossible(kind, targetId);
}

// Opens the range rule above to other callers; the kind matters because it may double or triple
// the reach.
bool NavalUnit::IsProvinceInRange(uint32_t provinceId, uint32_t kind) const { return FleetInRange(*this, provinceId, kind); }
