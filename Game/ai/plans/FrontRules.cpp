#include "ai/plans/FrontRules.h"

#include <algorithm>

#include "core/GameDate.h"
#include "country/Country.h"
#include "country/FrontPrefs.h"
#include "data/Globals.h"
#include "events/GameTimer.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/War.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

// The first test that holds decides; weights are never combined, and other ground keeps 1.
float TerrainWeight(const FrontPrefs& prefs, const Province& p) {
  if (p.IsForest()) return prefs.forest_attack;
  if (p.IsMountain()) return prefs.mountain_attack;
  if (p.IsMarsh()) return prefs.swamp_attack;
  if (p.IsHills()) return prefs.hill_attack;
  if (p.IsJungle()) return prefs.jungle_attack;
  if (p.IsUrban()) return prefs.urban_attack;
  return 1.0f;
}

float WeatherWeight(const FrontPrefs& prefs, const Province& p) {
  switch (p.weather) {
    case 1: return prefs.frozen_attack;
    case 3: return prefs.snow_attack;
    case 4: return prefs.storm_attack;
    case 5: return prefs.blizzard_attack;
    case 6: return prefs.muddy_attack;
    default: return 1.0f;  // clear and rain
  }
}

}  // namespace

float FrontRules::GetAttackRatio(float attack, float defence, const Province& province) const {
  // Tested before the defence, so nothing against nothing gives 0 and not 1000000.
  if (attack == 0.0f) return 0.0f;
  if (defence == 0.0f) return 1000000.0f;
  const Area* area = province.area_object;
  if (area && area->provinces.GetCount() == 1) {
    const Country* holder = province.controller;
    const bool home = holder && static_cast<const Area*>(holder->GetCapitalArea()) == area;
    // Attack 30 against defence 20 with an owned weight of 1.5 becomes 30 / 30 = 1 before terrain
    // and weather.
    defence *= home ? prefs.owned : prefs.occupied;
  }
  attack *= TerrainWeight(prefs, province);
  attack *= WeatherWeight(prefs, province);
  return attack / defence;
}

float FrontRules::GetOriginFactor(int32_t origins) {
  // One origin gives 1, three give 0.8, none gives 1.1, and from eleven on the result is 0.
  return std::max(0.0f, 1.0f - 0.1f * static_cast<float>(origins - 1));
}

bool FrontRules::HaltsAttacker(float odds, const Unit& unit) const {
  if (odds > prefs.withdraw_odds) return false;
  const Country* commander = unit.GetController();
  return commander && commander->IsComputerControlled();
}

bool FrontRules::IsLeftToItself(const Province& province) const {
  return province.GetId() == country.GetSupplyCapital() || province.GetLandFortLevel() > 3.0f;
}

bool FrontRules::IsPassiveAgainst(uint32_t enemy) const {
  if (GameRules.diplomacy && country.HasConquered(enemy)) return true;
  if (enemy >= kCountryCount || CountryControllerTable[enemy] != 0) return false;
  // Only an enemy the preferences name can be left alone: for any other nothing below is asked
  // and nothing drawn.
  const auto named = [enemy](const std::vector<CountryValue>& values) {
    return std::any_of(values.begin(), values.end(),
                       [enemy](const CountryValue& v) { return v.country == enemy; });
  };
  if (!named(prefs.passivity) && !named(prefs.enemy_handicap)) return false;
  if (const Country* other = GetCountryByIndex(static_cast<int32_t>(enemy)); other && other->IsUnderPlayerMilitaryControl())
    return false;
  for (const CountryValue& entry : prefs.passivity) {
    if (entry.country != enemy) continue;
    if (platform::AuthorityRand() % 100 < entry.value) return true;
    if (platform::AuthorityRand() % 100 < entry.value) return true;
    break;
  }
  const War* war = country.relations.FindWarWith(enemy);
  if (!war || !TheGameTimer) return false;
  const int32_t days = CountDays(war->startDate, TheGameTimer->date);
  for (const CountryValue& entry : prefs.enemy_handicap)
    if (entry.country == enemy && days < entry.value) return true;
  return false;
}

// From month 2, day 0 to month 0, day 14 of the next year: (12 - 2 + 0) * 30 - 0 + 14 = 314.
int32_t FrontRules::CountDays(const GameDate& from, const GameDate& to) {
  // The calendar counts months and days from 0; the differences are the same from 1.
  return ((to.year - from.year) * 12 - from.month + to.month) * 30 - from.day + to.day;
}
