// A division's daily supplies and fuel, how well its supplies reach it, and the hourly
// change of its organisation, which draws the hour's share of both.
#include <algorithm>

#include "country/Country.h"
#include "data/Difficulty.h"
#include "data/DomesticPolicy.h"
#include "data/Minister.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "rules/ProvinceImprovement.h"
#include "world/Province.h"
#include "world/Weather.h"

namespace {

constexpr int32_t kTerrainDesert = 3;
constexpr int32_t kLogisticsTrait = 0;
constexpr int32_t kChiefOfArmyPosition = 7;
constexpr int32_t kFrugalChief = 42;

// Land and air divisions use by their present strength; ships by their full one.
float ByStrength(const Division& d, float atFull) {
  // A ship, or a division whose full strength is zero or less, gets the whole figure, which also
  // keeps the next line from dividing by zero. A land division that uses 2 at full strength uses 1
  // at strength 50 of 100.
  if (d.IsShip() || d.max_strength <= 0.0f) return atFull;
  return atFull * d.strength / d.max_strength;
}

bool InPort(const Unit* unit) {
  const Province* p = unit ? GetProvince(unit->location) : nullptr;
  return p && p->GetPort();
}

// A leader who knows logistics saves a quarter while he can command the whole unit. The trait
// is asked first: most leaders have none, and the command limit is then not needed.
float LeaderFactor(const Unit* unit) {
  if (!unit) return 1.0f;
  const Leader* leader = unit->GetLeader();
  if (!leader->HasTrait(kLogisticsTrait)) return 1.0f;
  return static_cast<int32_t>(unit->divisions.GetCount()) <= leader->GetMaxDivisions() ? 0.75f : 1.0f;
}

// The caller must have checked d.unit, as GetDailySupplyConsumption does. Jungle and marsh are
// tested before desert, so the climate counts only in a desert.
float TerrainFactor(const Division& d) {
  const Province* p = GetProvince(d.unit->location);
  if (!p) return 1.0f;
  float factor = 1.0f;
  if (p->IsJungle() || p->IsMarsh()) factor = 1.25f;
  else if (p->terrain == kTerrainDesert)
    factor = p->climate == kClimateMediterranean ? 1.25f
             : p->climate == kClimateSubtropical ? 1.5f
             : p->climate == kClimateTropical    ? 2.0f
                                                 : 1.0f;
  // Divisions that burn fuel pay a further quarter, but only where the ground already costs extra:
  // 2.0 in a tropical desert becomes 2.5, while a factor of 1 stays 1.
  if (factor > 1.0f && d.GetFuelUse() > 0.0f) factor *= 1.25f;
  return factor;
}

bool RestsAtBase(const Unit& unit) {
  // A base of 0 means none; without that test a unit at location 0 with no base would count as
  // resting.
  return unit.base != 0 && unit.location == unit.base && !unit.IsInCombat() && !unit.IsMoving();
}

// The air base's working share of its built level, within 0.01..1.
float AirBaseShare(const ProvinceImprovement& airBase) {
  // The divisor is held at 1 or more, so a base level of 0 cannot divide by zero. Level 3 of 10
  // gives 0.3, and 0 of 10 gives the floor of 0.01.
  const float g = airBase.currentLevel / std::max(1.0f, airBase.baseLevel);
  return g >= 1.0f ? 1.0f : std::max(g, 0.01f);
}

float KeptLeaderFactor(const Unit* unit, Division::HourFigures& f) {
  if (f.leaderFactor == 0.0f) f.leaderFactor = LeaderFactor(unit);
  return f.leaderFactor;
}

// The owner's figures, found again only when the division's owner is another.
const Division::HourFigures& KeepOwner(const Division& d, Division::HourFigures& f) {
  if (f.ownerKnown && f.owner == d.owner) return f;
  f.owner = d.owner;
  f.ownerKnown = true;
  if (const Country* owner = d.owner) {
    const Minister* chief = owner->GetMinister(kChiefOfArmyPosition);
    f.frugalChief = chief && chief->personality == kFrugalChief;
    f.policyOrganisation = owner->policy ? owner->policy->GetOrganisationFactor() : 1.0f;
    f.cabinetOrganisation = owner->GetCabinetOrgFactor();
  }
  f.difficulty = GetDifficultyModifier(d.owner, 4);
  return f;
}

float KeptRegainFactor(const Country* commander, Division::HourFigures& f) {
  if (!f.commanderKnown || f.commander != commander) {
    f.commander = commander;
    f.commanderKnown = true;
    f.regain = commander->GetOrganisationRegainFactor();
  }
  return f.regain;
}

float SupplyConsumption(const Division& d, Division::HourFigures& f) {
  float s = ByStrength(d, d.GetSupplyUse());
  if (d.IsShip() && !InPort(d.unit)) return s * 0.5f;
  if (!d.unit) return s;
  if (d.IsArmy()) s *= TerrainFactor(d);
  s *= KeptLeaderFactor(d.unit, f);
  if (d.owner && KeepOwner(d, f).frugalChief) s *= 0.85f;
  return s;
}

float FuelConsumption(const Division& d, Division::HourFigures& f) {
  if (!d.unit) return 0.0f;
  const float fuel = ByStrength(d, d.GetFuelUse());
  if (d.unit->IsMoving()) return fuel;
  float idle = fuel * 0.25f;
  if ((d.IsShip() && InPort(d.unit)) || d.IsAirWing()) idle = fuel * 0.01f * 0.25f;
  else if (d.IsArmy() && d.unit->GetCarrier()) idle = 0.0f;
  return idle * KeptLeaderFactor(d.unit, f);
}

}  // namespace

float Division::GetDailySupplyConsumption() const {
  HourFigures figures;
  return SupplyConsumption(*this, figures);
}

float Division::GetDailyFuelConsumption() const {
  HourFigures figures;
  return FuelConsumption(*this, figures);
}

float Division::GetSupplyEfficiency(bool withLocation) const {
  float e = owner ? static_cast<float>(owner->GetTransportRatio(0)) : 1.0f;
  // The bonus goes in before the average with infrastructure, so on land only half of it counts:
  // ratio 0.8 becomes 1.3, and with infrastructure 0.6 the result is 0.95. The headquarters bonus
  // below comes after the average and counts in full.
  if (IsOnOffensive()) e += 0.5f;
  if (withLocation && unit)
    if (const Province* p = GetProvince(unit->location); p && p->IsLand()) e = (p->GetInfrastructure() + e) * 0.5f;
  if (withLocation && unit && IsArmy() && owner && unit->IsInHQRange()) e += owner->hq_supply_eff;
  return e;
}

float Division::GetHourlyOrganisationChange(bool apply) {
  return unit ? GetHourlyOrganisationChange(apply, unit->GetSupplyLevel()) : 0.0f;
}

float Division::GetHourlyOrganisationChange(bool apply, float unitSupplyLevel) {
  HourFigures figures;
  figures.supplyLevel = unitSupplyLevel;
  return GetHourlyOrganisationChange(apply, figures);
}

float Division::GetMaxOrganisation(HourFigures& figures) const {
  if (!owner) return defaultorganisation;
  const HourFigures& f = KeepOwner(*this, figures);
  return defaultorganisation * f.policyOrganisation * f.cabinetOrganisation;
}

float Division::GetHourlyOrganisationChange(bool apply, HourFigures& figures) {
  if (!unit) return 0.0f;
  const float unitSupplyLevel = figures.supplyLevel;
  const uint8_t commit = apply ? 1 : 0;
  uint32_t place = unit->location;
  if (IsArmy() && place == 0)
    if (const Unit* carrier = unit->GetCarrier()) place = carrier->base;
  const Province* p = GetProvince(place);
  if (owner && owner->GetIndex() == kRebelCountry) return 0.2f;

  float r = unitSupplyLevel * (1.0f + (morale - 30.0f) * 0.01f);
  bool skipStep7 = false;    // a ship's or an army's supplies failed: the morale term is not added
  bool suppliesFailed = false;
  auto drawSupplies = [&](uint32_t where) {
    return !owner || owner->DrawSupplies(SupplyConsumption(*this, figures), where, commit);
  };
  auto drawFuel = [&](uint32_t where) {
    const bool ok = !owner || owner->DrawFuel(FuelConsumption(*this, figures), GetFuelUse(), where, commit);
    outOfFuel = ok ? 0 : 1;
    return ok;
  };
  if (IsShip()) {
    if (p && p->GetPort()) {
      r *= 0.5f;
      if (const ProvinceImprovement* navalBase = p->GetNavalBase()) r += 0.2f * navalBase->currentLevel;
      outOfFuel = 0;
    } else {
      r = 0.0f;
      drawFuel(unit->base);
    }
    if (!drawSupplies(unit->base)) {
      r = -0.2f;
      suppliesFailed = skipStep7 = true;
    }
  } else if (IsArmy()) {
    if (p && p->IsLand()) {
      const float infrastructure = p->GetInfrastructure();
      const Country* holder = p->controller;
      const Country* commander = unit->GetController();
      const bool foreign = holder && owner && holder != owner && holder != commander &&
                           holder->GetAllianceIdValue() != owner->GetAllianceIdValue() &&
                           !holder->HasMilitaryAccessTo(owner->GetIndex());
      r *= foreign ? infrastructure : std::min(1.2f, 2.0f * infrastructure);
    } else {
      r = 0.0f;
    }
    if (reinforcing > 0) r *= 0.5f;
    // The draws leave what the fuel use depends on as it was: asked once.
    if (const float fuel = FuelConsumption(*this, figures); fuel > 0.0f) {
      Country* commander = unit->GetController();
      const bool ok = !commander || commander->DrawFuel(fuel, GetFuelUse(), place, commit);
      outOfFuel = ok ? 0 : 1;
      if (!ok) r = 0.0f;
    }
    if (LandUnit* army = unit->AsLandUnit()) r *= army->GetSupplyDistanceFactor();
    const float max = GetMaxOrganisation(figures);
    const float q = max > 0.0f ? organisation / max : 1.0f;
    if (q < 0.25f) r *= 3.0f;
    else if (q < 0.5f) r *= 2.0f;
    else if (q >= 0.75f) r *= 0.5f;
    if (unit->IsUnderWay() && !unit->retreat) {
      if (owner && owner->IsComputerLed()) r -= 0.2f;
      else r = -0.2f;
    }
    if (!drawSupplies(place)) {
      r = -0.5f;
      suppliesFailed = skipStep7 = true;
    }
  } else if (IsAirWing()) {
    if (reinforcing > 0) r *= 0.5f;
    if (RestsAtBase(*unit)) {
      if (p)
        if (const ProvinceImprovement* airBase = p->GetAirBase())
          if (const Province* at = GetProvince(airBase->province ? airBase->province : place))
            r = at->GetInfrastructure() * AirBaseShare(*airBase) * r;
    } else {
      r = 0.0f;
    }
    drawFuel(unit->base);
    if (!drawSupplies(unit->base)) {
      r = 0.0f;
      suppliesFailed = true;
    }
  }
  outOfSupply = suppliesFailed ? 1 : 0;
  if (!skipStep7 && r >= 0.0f) r += (morale - 30.0f) * 0.01f;
  if (p) {
    if (p->weather == kWeatherSnowing || p->weather == kWeatherStorm) r -= 0.2f;
    else if (p->weather == kWeatherBlizzard) r -= 0.4f;
    else if (p->weather == kWeatherMuddy) r -= 0.3f;
  }
  if (unit->IsInSupply()) {
    if (r > 0.0f)
      if (const Country* commander = unit->GetController()) r *= KeptRegainFactor(commander, figures);
  } else {
    if (!IsAirWing() && FuelConsumption(*this, figures) > 0.0f) outOfFuel = 1;
    r = IsShip() ? -0.1f : -0.5f;
  }
  const float d = KeepOwner(*this, figures).difficulty;
  r *= r >= 0.0f ? 1.0f + d : 1.0f - d;
  return unit->IsInCombat() ? 0.0f : r * 0.1f;
}
