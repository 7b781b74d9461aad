// The daily spending of the reinforcement and upgrade shares on the country's divisions,
// or, without applying, the needs the production screen and the IC allocation show.
#include <algorithm>
#include <string>
#include <vector>

#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryMessages.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "engine/SoundInterface.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "military/UnitLender.h"
#include "world/Map.h"
#include "world/PathSearch.h"
#include "world/Province.h"

namespace {

constexpr int32_t kBrigadeOnlyType = 31;
constexpr int32_t kMessageUpgraded = 7;
constexpr int32_t kUpgradeSound = 33;
constexpr int32_t kHumanController = 1;
// Type 4 divisions of model 2 grow into the armour line.
constexpr int32_t kLightArmorType = 4;

// Nothing aboard: a carrying unit is left alone.
bool CarriesNothing(const Unit& unit) {
  // A unit that is neither NavalUnit nor AirUnit fails both casts and counts as carrying nothing,
  // so land units pass without a test of their own.
  if (const auto* fleet = dynamic_cast<const NavalUnit*>(&unit)) return fleet->carried.IsEmpty();
  if (const auto* air = dynamic_cast<const AirUnit*>(&unit)) return air->carried.IsEmpty();
  return true;
}

// The unit stands where it can take new men and material.
bool UnitMayRefit(const Unit& unit) {
  // The gate shared by NeedsReinforcement and CanUpgrade. Each then adds its own switch,
  // canReinforce or canUpgrade, so a condition added here stops both kinds of spending.
  return unit.IsInSupply() && CarriesNothing(unit) && !unit.retreat && !unit.divisions.IsEmpty();
}

// An air group refits only when whole, as many wings as a group holds, and at an air base:
// a short group waits to be filled first.
bool AirUnitHasBase(const Unit& unit) {
  const float full = TheGlobals ? TheGlobals->GetMiscCombat(41) : 0.0f;
  if (static_cast<float>(unit.divisions.GetCount()) < static_cast<float>(static_cast<int32_t>(full))) return false;
  const Province* base = GetProvince(unit.base != 0 ? unit.base : unit.location);
  return base && base->GetAirBase() != nullptr;
}

// Men and material reach a unit the worse the farther it stands from its supply source.
float UnitReinforcementFactor(const Unit& unit) {
  // A missing province gives source -1, and a source in the unit's own province needs no travel;
  // both leave the distance at 0 and so the full factor.
  const Province* here = GetProvince(unit.location);
  const int32_t source = here ? here->FindSupplySource(unit.owner) : -1;
  const float distance = source > 0 && static_cast<uint32_t>(source) != unit.location
                             ? GetProvinceDistance(unit.location, static_cast<uint32_t>(source))
                             : 0.0f;
  // Beyond a hundred the distance would turn the factor negative: nothing arrives then.
  const float factor = std::max(0.0f, (100.0f - distance) * 0.01f);
  // At distance 30 the factor is 0.7, and an owner with supply_dist_mod 1.2 makes it 0.84. The
  // modifier is the owner's, even when another country controls the unit and pays.
  return unit.owner ? factor * unit.owner->supply_dist_mod : factor;
}

// Only divisions in land units suffer from distance. Ships, air wings and pool divisions, which
// have no unit, get 1.
float LandUnitFactor(const Division& d) {
  return d.unit && d.unit->IsLand() ? UnitReinforcementFactor(*d.unit) : 1.0f;
}

// A missing record counts as 0, so the cost and time sums below can be built without null checks;
// the std::max floors around them keep the later divisions defined.
float Value(const DivisionModel* record, float DivisionModel::*field) { return record ? record->*field : 0.0f; }
float BuildTime(const DivisionModel* record) { return record ? static_cast<float>(record->buildtime) : 0.0f; }

// The division takes a new model and, for the slot given, the next brigade model; strength
// and organisation stay.
void Refit(Division& d, const DivisionModel& model, int32_t upgradedSlot) {
  // The brigades are copied out first because the ship branch clears the very arrays they are read
  // from. With models 2 and 3 and upgradedSlot 1 the copy holds 2 and 4; an upgradedSlot of -1
  // matches no slot and leaves all models as they are.
  std::vector<std::pair<int32_t, int32_t>> brigades;
  for (int32_t i = 0, n = d.GetBrigadeCount(); i < n && i < kMaxShipBrigades; ++i)
    brigades.emplace_back(d.GetBrigadeTypeAt(i), d.GetBrigadeModelAt(i) + (i == upgradedSlot ? 1 : 0));
  const float strength = d.strength;
  const float organisation = d.organisation;
  if (auto* ship = dynamic_cast<Ship*>(&d)) {
    // The old brigades must be gone and the count at 0 before AddBrigade puts the copies back, or
    // the ship would carry them twice.
    std::fill(std::begin(ship->brigadeTypes), std::end(ship->brigadeTypes), 0);
    std::fill(std::begin(ship->brigadeModels), std::end(ship->brigadeModels), 0);
    ship->brigadeCount = 0;
    ship->SetModel(model, 0, 0, false);
    for (const auto& [type, number] : brigades) ship->AddBrigade(type, number);
  } else if (brigades.empty()) {
    d.SetModel(model, 0, 0, false);
  } else {
    d.SetModel(model, brigades[0].first, brigades[0].second, false);
  }
  // Both values were saved before SetModel and are put back after it, so whatever SetModel does to
  // them a refit neither heals nor hurts the division.
  d.SetStrength(strength);
  d.organisation = organisation;
}

}  // namespace

float Country::GetReinforcementManpowerFactor() { return GetMiscEconomy(22); }
float Country::GetReinforcementICFactor() { return GetMiscEconomy(23); }
// A higher repair_mod shortens the time: at 2 the factor is halved. Zero or a negative value is
// read as 1, which keeps the division defined.
float Country::GetReinforcementTimeFactor() const {
  return GetMiscEconomy(24) * (1.0f / (repair_mod > 0.0f ? repair_mod : 1.0f));
}

// Decides which divisions enter the reinforcement list. It also guarantees strength below
// max_strength, which ApplyReinforcementAndUpgrades relies on when it divides by a cost scaled
// with the missing share.
bool Country::NeedsReinforcement(const Division* d) const {
  if (!d || d->strength >= d->max_strength || d->type == kBrigadeOnlyType) return false;
  const Unit* unit = d->unit;
  // A division in the pool has no unit, so supply, base and retreat don't matter to it.
  if (!unit) return true;
  if (!UnitMayRefit(*unit) || !unit->canReinforce) return false;
  if (d->IsAirWing() && !AirUnitHasBase(*unit)) return false;
  if (d->IsShip()) {
    // A ship must lie in a land province with a naval base; at sea it gets nothing.
    const Province* here = unit->GetProvince();
    if (!here || here->IsSea() || !here->GetNavalBase()) return false;
  }
  return true;
}

bool Country::CanUpgrade(const Division* d) const {
  // The range check on type must stay ahead of the computer's filter below, which uses the type as
  // an index into can_upgrade_unit_type.
  if (!d || d->type == kBrigadeOnlyType || d->type < 0 || d->type >= kDivisionTypes) return false;
  if (const Unit* unit = d->unit) {
    if (!UnitMayRefit(*unit) || unit->GetController() != this || !unit->canUpgrade) return false;
    if (d->IsAirWing() && !AirUnitHasBase(*unit)) return false;
  }
  const int32_t brigade = d->GetBrigadeType();
  // A computer-led country keeps a division when either its type or its first brigade is allowed.
  // Brigade 0 or one out of range counts as not allowed and is never used as an index.
  if (IsComputerLed()) {
    const bool typeAllowed = can_upgrade_unit_type[d->type] != 0;
    const bool brigadeAllowed = brigade > 0 && brigade < kBrigadeTypes && can_upgrade_brigade_type[brigade] != 0;
    if (!typeAllowed && !brigadeAllowed) return false;
  }
  // A ship's own model isn't upgraded in place; only its brigades are. One brigade with a next
  // model is enough, and the spending loop later picks out which slots can move.
  if (d->IsShip()) {
    for (int32_t i = 0, n = d->GetBrigadeCount(); i < n; ++i)
      if (d->GetBrigadeTypeAt(i) != 0 && IsBrigadeModelAvailable(d->GetBrigadeTypeAt(i), d->GetBrigadeModelAt(i) + 1))
        return true;
    return false;
  }
  if (IsModelAvailable(d->type, d->model + 1)) return true;
  // ApplyReinforcementAndUpgrades repeats this test when it chooses the new type. The two must
  // agree, or a division would enter the list and then find nothing to upgrade.
  if (d->type == kLightArmorType && d->model == 2 && IsModelAvailable(kArmor, 2)) return true;
  return brigade != 0 && IsBrigadeModelAvailable(brigade, d->GetBrigadeModel() + 1);
}

void Country::ApplyReinforcementAndUpgrades(bool apply) {
  List<Division*> reinforce;
  List<Division*> upgrade;
  auto visit = [&](Division* d) {
    if (!d) return;
    if (NeedsReinforcement(d)) InsertByPriority(d, reinforce, 0);
    if (CanUpgrade(d)) InsertByPriority(d, upgrade, 1);
  };
  std::vector<Unit*> seen;
  auto visitUnit = [&](Unit* unit) {
    if (!unit || std::find(seen.begin(), seen.end(), unit) != seen.end()) return;
    seen.push_back(unit);
    for (ListNode<Division*>* n = unit->divisions.GetHead(); n; n = n->next)
      if (!n->deleted) visit(n->value);
  };
  for (ListNode<Unit*>* n = units.GetHead(); n; n = n->next)
    if (!n->deleted) visitUnit(n->value);
  // Another country's unit answers to this one only while this one lent it (a country's list
  // holds only units it owns): with no unit naming this index, every unit of the world is not
  // read once more each day for each country.
  if (UnitLender::CountNaming(GetIndex()) != 0)
    for (const Country* other : CountryTable)
      if (other && other != this)
        for (ListNode<Unit*>* n = other->units.GetHead(); n; n = n->next)
          if (!n->deleted && n->value && n->value->GetController() == this) visitUnit(n->value);
  for (ListNode<Division*>* n = division_pool.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && !n->value->locked) visit(n->value);

  const float transportRatio = std::min(1.0f, static_cast<float>(tc) / std::max(0.001f, static_cast<float>(tc_used)));
  const float experienceFactor = policy ? policy->GetExperienceFactor() : 1.0f;
  const float buildFactor = policy ? policy->GetProductionCostFactor() : 1.0f;
  const float upgradeFactor = policy ? policy->GetUpgradeCostFactor() : 1.0f;

  // Reinforcement.
  float budget = GameRules.production ? static_cast<float>(ic) * reinforcement : free.industrialCapacity;
  reinforcement_need = 0.0f;
  reinforcement_manpower_need = 0.0f;
  reinforcement_manpower_used = 0.0f;
  for (ListNode<Division*>* n = reinforce.GetHead(); n; n = n->next) {
    Division* d = n->deleted ? nullptr : n->value;
    if (!d || d->max_strength <= 0.0f) continue;
    const DivisionModel* model = GetUnitModel(d->type, d->model);
    const DivisionModel* bonus = GetDivisionValues(d->type);
    const auto modifier = static_cast<float>(GetDivisionBuildModifier(d->type));
    const float cost = std::max(1.0f, (Value(bonus, &DivisionModel::cost) + Value(model, &DivisionModel::cost)) *
                                          modifier * GetReinforcementICFactor());
    const float time = std::max(1.0f, (BuildTime(bonus) + BuildTime(model)) * modifier * GetReinforcementTimeFactor());
    const float men = std::max(0.1f, Value(bonus, &DivisionModel::manpower) + Value(model, &DivisionModel::manpower)) *
                      GetReinforcementManpowerFactor();
    const float missing = (d->max_strength - d->strength) / d->max_strength;
    const float perDay = men / time;
    float rate = (perDay > 0.0f ? std::min(1.0f, manpower / perDay) : 1.0f) * transportRatio * LandUnitFactor(*d);
    rate = d->max_strength * rate * 0.01f;
    const float stepCost = missing < 1.0f ? missing * cost : cost;
    const float manpowerNeed = missing * men;
    const float icNeed = rate * stepCost;
    reinforcement_manpower_need += manpowerNeed;
    reinforcement_need += icNeed;
    rate = std::max(0.0f, std::min(rate, budget / stepCost));
    float gain = rate * 100.0f / time;
    if (d->strength + gain >= d->max_strength) {
      gain = d->max_strength - d->strength;
      reinforcement_manpower_need -= manpowerNeed;
      reinforcement_need -= icNeed;
      rate = gain * time * 0.01f;
    }
    const float used = rate * perDay;
    if (apply) {
      ConsumeICResources(rate * stepCost);
      d->strength += gain;
      if (d->strength > 0.0f) {
        const float g = std::max(0.0f, gain / d->strength);
        d->experience = (1.0f - g) * d->experience + g * (experienceFactor - 1.0f) * 100.0f;
      }
      AddManpower(-used);
    }
    budget -= rate * stepCost;
    reinforcement_manpower_used += used;
  }

  // Upgrades.
  float upgradeBudget = static_cast<float>(ic) * upgrading;
  upgrade_need = 0.0f;
  upgrade_count = 0;
  brigade_upgrade_count = 0;
  for (ListNode<Division*>* n = upgrade.GetHead(); n; n = n->next) {
    Division* d = n->deleted ? nullptr : n->value;
    if (!d) continue;
    const Country* creatorOf = d->country != GetIndex() ? GetCountryByIndex(static_cast<int32_t>(d->country)) : nullptr;
    const float unitFactor = LandUnitFactor(*d);
    int32_t newType = d->type;
    int32_t newModel = d->model + 1;
    bool upgrades = !d->IsShip() && IsModelAvailable(d->type, newModel) &&
                    (!creatorOf || creatorOf->IsModelAvailable(d->type, newModel));
    if (!upgrades && !d->IsShip() && d->type == kLightArmorType && d->model == 2 && IsModelAvailable(kArmor, 2)) {
      newType = kArmor;
      newModel = 2;
      upgrades = true;
    }
    const DivisionModel* next = upgrades ? GetUnitModel(newType, newModel) : nullptr;
    if (next) {
      ++upgrade_count;
      const DivisionModel* bonus = GetDivisionValues(newType);
      const auto f = static_cast<float>(GetDivisionBuildModifier(d->type));
      const float cost = std::max(1.0f, GetMiscEconomy(25) * d->max_strength * 0.01f * next->upgrade_cost_factor *
                                            (f * (next->cost + Value(bonus, &DivisionModel::cost)) * upgradeFactor *
                                             buildFactor));
      float time = f * (BuildTime(next) + BuildTime(bonus)) * buildFactor * upgradeFactor * next->upgrade_time_factor;
      const int32_t steps = GetBestDivisionModel(newType) - d->model;
      if (steps > 1) time /= static_cast<float>(steps * steps);
      time = std::max(1.0f, time * GetMiscEconomy(26));
      float rate = transportRatio * unitFactor;
      const float need = rate * cost;
      upgrade_need += need;
      rate = std::max(0.0f, std::min(rate, upgradeBudget / cost));
      if (apply) {
        ConsumeICResources(rate * cost);
        d->divisionUpgradeProgress += rate / time;
        if (d->divisionUpgradeProgress >= 1.0f) {
          Refit(*d, *next, -1);
          // The number from the model list, whatever the record itself holds.
          d->type = newType;
          d->model = newModel;
          d->divisionUpgradeProgress = 0.0f;
          if (IsLocalPlayer() && CountryControllerTable[GetIndex()] == kHumanController) {
            NotifyPlayer(kMessageUpgraded, GetIndex(), GetModelName(d->type, d->model).c_str(), "", 0);
            PlaySoundEffect(kUpgradeSound);
            upgrade_need -= need;
          }
        }
      }
      upgradeBudget -= rate * cost;
    }
    for (int32_t slot = 0, count = d->GetBrigadeCount(); slot < count && slot < kMaxShipBrigades; ++slot) {
      const int32_t brigade = d->GetBrigadeTypeAt(slot);
      const int32_t brigadeModel = d->GetBrigadeModelAt(slot);
      if (brigade <= 0 || brigade >= kBrigadeTypes || !IsBrigadeModelAvailable(brigade, brigadeModel + 1)) continue;
      ++brigade_upgrade_count;
      const DivisionModel* record = GetBrigadeModelRecord(brigade, brigadeModel);
      const DivisionModel* bonus = GetBrigadeValues(brigade);
      const auto g = static_cast<float>(GetBrigadeBuildModifier(brigade));
      const float cost = std::max(1.0f, GetMiscEconomy(25) * Value(record, &DivisionModel::upgrade_cost_factor) *
                                            (g * (Value(record, &DivisionModel::cost) + Value(bonus, &DivisionModel::cost)) *
                                             upgradeFactor * buildFactor));
      float time = g * (BuildTime(record) + BuildTime(bonus)) * upgradeFactor * buildFactor *
                   Value(record, &DivisionModel::upgrade_time_factor);
      const int32_t steps = GetBestBrigadeModel(brigade) - brigadeModel;
      if (steps > 1) time /= static_cast<float>(steps * steps);
      time = std::max(1.0f, time * GetMiscEconomy(26));
      float rate = transportRatio * unitFactor;
      upgrade_need += rate * cost;
      rate = std::max(0.0f, std::min(rate, upgradeBudget / cost));
      if (apply) {
        ConsumeICResources(rate * cost);
        d->brigadeUpgradeProgress[slot] += rate / time;
        if (d->brigadeUpgradeProgress[slot] >= 1.0f) {
          if (const DivisionModel* own = GetUnitModel(d->type, d->model)) Refit(*d, *own, slot);
          d->brigadeUpgradeProgress[slot] = 0.0f;
          const std::string text = std::string(GetTextOrKey("UFIN_BRIG_STRING")) + " " + d->GetName();
          if (CountryControllerTable[GetIndex()] == kHumanController) {
            const std::string named =
                text + " " + GetBrigadeModelName(brigade, d->GetBrigadeModelAt(slot));
            NotifyPlayer(kMessageUpgraded, GetIndex(), named.c_str(), "", 0);
            // Heard by the player whose brigade it is, not by every player of the session.
            if (IsLocalPlayer()) PlaySoundEffect(kUpgradeSound);
          }
        }
      }
      upgradeBudget -= rate * cost;
    }
  }
}
