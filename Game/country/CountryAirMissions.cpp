// The base values with which the air planner scores a mission against a province, and the
// small helpers of the planners.
#include <algorithm>
#include <cmath>

#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/CountryController.h"
#include "country/CountryEvaluationHelpers.h"
#include "data/Globals.h"
#include "military/CombatValue.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/Convoy.h"
#include "rules/ProvinceImprovement.h"
#include "world/Area.h"
#include "world/PortMarker.h"
#include "world/Province.h"

using namespace country_eval;

namespace {

// A weight of 0 from a preference file would divide by zero: it counts as the least 0.01.
float Per(float value, float weight) { return value / (weight != 0.0f ? weight : 0.01f); }

// A missing improvement counts as level 0, so callers can cap damage with it without a null check.
float Level(const Province& p, int32_t kind) {
  const ProvinceImprovement* i = p.GetImprovement(kind);
  return i ? i->currentLevel : 0.0f;
}

// E.A1 x O.S1 - O.A1 x E.S1 / Wd.
float Exchange(const CombatValue& o, const CombatValue& e, float wd) {
  // Positive when the attacker deals more than it loses; a larger wd makes losses weigh less. With
  // kills 2 x 3 and losses 4 x 1, wd 2 gives 6 - 2 = 4, while wd 0 counts as 0.01 and gives 6 -
  // 400 = -394.
  return e.airVulnerability * o.airKillPower - Per(o.airVulnerability * e.airKillPower, wd);
}

// War is judged between the province's controller and o.country, not the country whose method is
// running. A true result also proves that p and its controller are not null, which callers rely
// on.
bool AtWar(const Province* p, const CombatValue& o) {
  return p && p->controller && p->controller->IsAtWarWith(o.country);
}

// The naval strike over a list of units standing or in port.
float ShipStrike(const Country& c, CombatValue& o, CombatValue& e, const List<Unit*>& units, float tolerance,
                 float desirability) {
  // The ships are added into the caller's e, and this must finish before the formula below reads
  // it. Because e keeps the sum, scoring again with the same object would count the ships twice.
  ForEachLive(units, [&](Unit* u) {
    if (u && u->IsNaval() && u->owner && u->owner->IsAtWarWith(o.country)) e.Add(u->GetCombatStats());
  });
  (void)c;
  // Desirability multiplies the whole sum, so a high weight also deepens a negative score.
  return (e.navalVulnerability * o.navalKillPower + Exchange(o, e, tolerance) -
          Per(o.surfaceVulnerability * e.antiAirKillPower, tolerance)) *
         desirability;
}

}  // namespace

// Without a preference file every country shares one default set, so the reference is always
// usable and callers need no null check.
const AirMarshalPrefs& Country::AirMarshal() const {
  static const AirMarshalPrefs kDefaults;
  return ai_preferences ? ai_preferences->air_marshal : kDefaults;
}

// The part of the score without chance, split off so that several draws can reuse it. Anti-air is
// scaled to hundredths: level 30 adds 0.30.
Country::AirSuperiorityTerms Country::GetAirSuperiorityTerms(const CombatValue& o, const CombatValue& e,
                                                             uint32_t province) const {
  const Province* p = GetProvince(province);
  const AirMarshalPrefs& w = AirMarshal();
  return {Exchange(o, e, w.airsuperioritylosstolerance) * w.airsuperioritydesirability,
          (p ? p->GetAntiAirLevel() : 0.0f) * 0.01f};
}

float Country::DrawAirSuperiorityValue(const AirSuperiorityTerms& terms) {
  return terms.exchange + static_cast<float>(platform::AuthorityRand() % 100) * 0.01f + terms.antiAir;
}

float Country::GetAirSuperiorityValue(CombatValue& o, CombatValue& e, uint32_t province) {
  const float value = DrawAirSuperiorityValue(GetAirSuperiorityTerms(o, e, province));
  AirValueBonus bonus;
  if (!controller_ || !controller_->GetAirSupremacyBonus(province, bonus)) return value;
  return value * bonus.factor + bonus.addend;
}

float Country::AddAirSuperiorityValues(float sum, const CombatValue& o, const CombatValue& e,
                                       uint32_t province, int32_t count) {
  AirValueBonus bonus;
  const bool bent = controller_ && controller_->GetAirSupremacyBonus(province, bonus);
  const AirSuperiorityTerms terms = GetAirSuperiorityTerms(o, e, province);
  if (!bent) {
    for (int32_t i = 0; i < count; ++i) sum += DrawAirSuperiorityValue(terms);
    return sum;
  }
  for (int32_t i = 0; i < count; ++i) sum += DrawAirSuperiorityValue(terms) * bonus.factor + bonus.addend;
  return sum;
}

float Country::GroundStrikeValue(CombatValue& o, CombatValue& e, uint32_t province, float tolerance,
                                 float desirability) {
  Province* p = GetProvince(province);
  float enemies = 0.0f;
  if (p && p->GetUnits())
    ForEachLive(*p->GetUnits(), [&](Unit* u) {
      // Enemy strength is counted in divisions, so a unit without any adds nothing. War is tested
      // against this country here, not o.country.
      if (u && u->owner && u->owner->IsAtWarWith(GetIndex())) enemies += static_cast<float>(u->divisions.GetCount());
    });
  // An empty target returns before desirability is applied, so even a weight of 0 cannot lift it
  // to the 0 that other missions give for no target.
  if (enemies <= 0.1f) return -1000000.0f;
  return (Exchange(o, e, tolerance) + e.landHardVulnerability * o.hardKillPower +
          e.landSoftVulnerability * o.softKillPower - Per(o.surfaceVulnerability * e.antiAirKillPower, tolerance)) *
         desirability;
}

// Ground attack and interdiction share one formula and differ only in the two weights passed in.
float Country::GetGroundAttackValue(CombatValue& o, CombatValue& e, uint32_t province) {
  return GroundStrikeValue(o, e, province, AirMarshal().groundattacklosstolerance, AirMarshal().groundattackdesirability);
}

float Country::GetInterdictionValue(CombatValue& o, CombatValue& e, uint32_t province) {
  const float value =
      GroundStrikeValue(o, e, province, AirMarshal().interdictionlosstolerance, AirMarshal().inderdictiondesirability);
  return controller_ ? controller_->WeighAirMission(WeighedMission::Interdiction, value, province) : value;
}

float Country::GetLogisticalStrikeValue(CombatValue& o, CombatValue& e, uint32_t province) {
  const Province* p = GetProvince(province);
  const AirMarshalPrefs& w = AirMarshal();
  const float hit =
      AtWar(p, o) ? std::min(p->GetInfrastructure(), o.strategicKillPower * w.logisticalstrikeefficency) : 0.0f;
  const float value = (Exchange(o, e, w.logisticalstrikelosstolerance) + hit) * w.logisticalstrikedesirability;
  return controller_ ? controller_->WeighAirMission(WeighedMission::LogisticalStrike, value, province) : value;
}

float Country::GetRunwayCrateringValue(CombatValue& o, CombatValue& e, uint32_t province) {
  const Province* p = GetProvince(province);
  const AirMarshalPrefs& w = AirMarshal();
  // AtWar has to come first, as it is what rules out a null p before GetAirBase is called.
  const float hit = AtWar(p, o) && p->GetAirBase()
                        ? std::min(Level(*p, kAirBase), o.strategicKillPower * w.runwaycrateringefficency)
                        : 0.0f;
  return (Exchange(o, e, w.runwaycrateringlosstolerance) + hit) * w.runwaycrateringdesirability;
}

float Country::GetStrategicStrikeValue(CombatValue& o, CombatValue& e, uint32_t province) {
  if (!GameRules.production) return 0.0f;
  const Province* p = GetProvince(province);
  const AirMarshalPrefs& w = AirMarshal();
  const float hit = AtWar(p, o) ? std::min(p->GetIndustry(), o.strategicKillPower * w.strategicstrikeefficency) : 0.0f;
  return (Exchange(o, e, w.strategicstriketolerance) + hit) * w.strategicstrikedesirability;
}

float Country::GetNuclearStrikeValue(CombatValue& o, CombatValue& e, uint32_t province) {
  Province* p = GetProvince(province);
  if (!p || !p->controller || !AtWar(p, o)) return 0.0f;
  float v = Exchange(o, e, AirMarshal().nukestriketolerance);
  // Industry and manpower count only where the province is national to its controller. Industry 10
  // and manpower 4 add 5 x (5 + 4) = 45.
  if (p->IsNationalOf(p->controller))
    v += 5.0f * (0.5f * p->GetIndustry() + static_cast<float>(p->manpower));
  float weight = 0.0f;
  if (p->GetUnits())
    ForEachLive(*p->GetUnits(), [&](Unit* u) {
      // Every unit in the province counts, whoever owns it.
      if (u) weight += static_cast<float>(u->GetTransportWeight());
    });
  v += 0.5f * weight;
  // Scales everything gathered so far by the controller's economy: ic 100 multiplies by 10, ic 0
  // wipes the score out. The max keeps a negative ic from turning the square root into NaN.
  v *= std::sqrt(static_cast<float>(std::max(p->controller->ic, 0)));
  // Land owned by an ally but held by the enemy is worth half as much as a target.
  if (p->owner && p->owner->IsAlliedWith(o.country)) v *= 0.5f;
  return v * AirMarshal().nukestrikedesirability;
}

float Country::GetInstallationStrikeValue(CombatValue& o, CombatValue& e, uint32_t province) {
  const Province* p = GetProvince(province);
  const AirMarshalPrefs& w = AirMarshal();
  float v = Exchange(o, e, w.installationstriketolerance);
  if (AtWar(p, o)) {
    // The cap c applies to each installation separately instead of being shared among them. With c
    // = 2, a reactor at level 3 and the other three at 1, the sum is 1 + 32 x 2 + 1 + 1 = 67.
    const float c = o.strategicKillPower * w.installationstrikeefficency;
    v += std::min(Level(*p, kAntiAir), c) + 32.0f * std::min(Level(*p, kNuclearReactor), c) +
         std::min(Level(*p, kRocketTest), c) + std::min(Level(*p, kRadarStation), c);
  }
  return v * w.installationstrikedesirability;
}

float Country::GetNavalStrikeValue(CombatValue& o, CombatValue& e, uint32_t province) {
  Province* p = GetProvince(province);
  // Sea areas are numbered from 442 on.
  const float value = !p || p->area < 442 || !p->GetUnits()
                          ? 0.0f
                          : ShipStrike(*this, o, e, *p->GetUnits(), AirMarshal().navalstriketolerance,
                                       AirMarshal().navalstrikedesirability);
  return controller_ ? controller_->WeighAirMission(WeighedMission::NavalStrike, value, province) : value;
}

// Reads the ships from the port's own list, not the province's unit list that GetNavalStrikeValue
// uses.
float Country::GetPortStrikeValue(CombatValue& o, CombatValue& e, uint32_t province) {
  Province* p = GetProvince(province);
  if (!p || !p->GetPort()) return 0.0f;
  return ShipStrike(*this, o, e, p->GetPort()->units, AirMarshal().portstriketolerance,
                    AirMarshal().portstrikedesirability);
}

float Country::GetConvoyRaidValue(CombatValue& o, CombatValue& e, uint32_t province) {
  const Province* p = GetProvince(province);
  if (!p || !p->IsSea()) return 0.0f;
  // The enemy convoys sailing through, each worth its escorts and its transports; one ship
  // alone is not worth the sortie.
  int32_t n = 0;
  float escortSum = 0.0f, transportSum = 0.0f;
  for (int32_t i = 0; i < kCountryCount; ++i) {
    const Country* owner = CountryTable[i];
    if (!owner || owner == this || !owner->IsAtWarWith(GetIndex())) continue;
    for (const ListNode<RegisteredObject*>* c = owner->convoys.GetHead(); c; c = c->next) {
      const Convoy* convoy = c->deleted ? nullptr : AsConvoy(c->value);
      if (!convoy || convoy->transports + convoy->escorts < 2 || !convoy->RouteContains(province)) continue;
      ++n;
      escortSum += static_cast<float>(convoy->escorts);
      transportSum += static_cast<float>(convoy->transports);
    }
  }
  if (n == 0) return 0.0f;
  const float m1 = std::max(escortSum / static_cast<float>(n), o.navalKillPower);
  const float m2 = std::max(transportSum / static_cast<float>(n), o.navalKillPower);
  const AirMarshalPrefs& w = AirMarshal();
  return (m2 * 100.0f + m1 * 50.0f - Per(o.surfaceVulnerability * m1, w.convoyraidtolerance) +
          Exchange(o, e, w.convoyraidtolerance)) *
         w.convoyraiddesirability * 3.0f;
}

float Country::GetAirSupplyValue(CombatValue& o, CombatValue&, uint32_t province) {
  Province* p = GetProvince(province);
  if (o.transportCapacity < 0.1f || !p || p->IsSea() || !p->controller) return 0.0f;
  const Country* holder = p->controller;
  if (holder->GetIndex() != o.country && !holder->IsAlliedWith(o.country)) return 0.0f;
  CountryArea* area = p->GetCountryArea();
  if (!area || area->IsCapitalArea() || HasConvoyIn(*area, true)) return 0.0f;
  const float v = area->GetDivisionCount();
  if (v < 0.01f) return 0.0f;
  const Province* link = GetProvince(static_cast<uint32_t>(std::max(p->GetSupplyLinkId(), 0)));
  const float s = link ? link->supplypool : 0.0f;
  if (v * 30.0f < s) return 0.0f;
  return ((std::min(o.transportCapacity, v) * 100.0f + 1000.0f) - s) * 10.0f;
}

namespace {

// Apart from the hourly check, which then saves no registers.
[[gnu::noinline]] void TakeAirBases(Country& country, uint32_t epoch) {
  List<uint32_t>& cache = country.air_base_cache;
  cache.Clear();
  ForEachLive(country.controlled_provinces, [&](uint32_t id) {
    const Province* p = GetProvince(id);
    if (p && p->GetAirBase()) cache.AddTail(id);
  });
  // Epoch and list version are stored together with the fresh list, because GetAirBaseProvinces
  // trusts the cache only while both still match.
  country.air_base_cache_epoch = epoch;
  country.air_base_cache_provinces = country.controlled_provinces.GetVersion();
}

}  // namespace

// Returns a reference to the cache itself, so its contents change under the caller when a later
// call rebuilds it.
const List<uint32_t>& Country::GetAirBaseProvinces() {
  const GameDate today = GetGameDate();
  // Later calls on the same date stop here, so a base gained or lost in between shows up only once
  // the date has moved on.
  if (air_base_cache_date == today) return air_base_cache;
  // Stamped before the epoch test, so that an unchanged list also gets the quick return for the
  // rest of this date.
  air_base_cache_date = today;
  // Every computer-run country asks every hour; a walk over provinces that changed in
  // nothing it reads (bases built or lost, provinces changing hands: the border epoch) would
  // find the same bases.
  const uint32_t epoch = Province::GetBorderEpoch();
  // Epoch 0 stands for a cache never filled and forces the first walk.
  if (air_base_cache_epoch != 0 && air_base_cache_epoch == epoch &&
      air_base_cache_provinces == controlled_provinces.GetVersion())
    return air_base_cache;
  TakeAirBases(*this, epoch);
  return air_base_cache;
}

bool Country::CanAddToAirGroup(const Unit& unit) const {
  if (!unit.IsAir()) return true;
  // The limit is exclusive: with 4, a unit of three divisions may still grow and one of four may
  // not. Without TheGlobals the limit is 0 and every air unit is refused; other units never reach
  // this test.
  const float limit = TheGlobals ? TheGlobals->GetMiscCombat(41) : 0.0f;
  return static_cast<float>(unit.divisions.GetCount()) < limit;
}

int32_t Country::MapUnitKindToSlotGroup(int32_t type) {
  switch (type) {
    case 21: return 5;
    case 24: return 4;
    case 23: return 3;
    case 22: return 2;
    case 25:
    case 26: return 1;
    case 27: return 0;
    // Types below 11, negative ones included, go to group 1 together with 14 to 16. The rest, 11
    // to 13, 17 to 20 and 28 upwards, fall to group 0.
    default: return type < 11 || type == 14 || type == 15 || type == 16 ? 1 : 0;
  }
}
