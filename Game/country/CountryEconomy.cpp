// A country's economy: its IC and TC, the day's flow of goods into and out of its stockpiles,
// manpower, supplies and money made from IC shares, and the daily change of dissent.
#include <algorithm>
#include <cmath>

#include "core/UserSettings.h"
#include "country/Country.h"
#include "country/CountryController.h"
#include "country/UnitGroup.h"
#include "data/Difficulty.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "rules/Development.h"
#include "world/Area.h"
#include "world/HubPick.h"
#include "world/Province.h"

namespace {

// These index the res_ arrays. The four-element arrays from Output use another order, with metal
// before energy, so the two must not be mixed.
constexpr int32_t kOil = 0, kEnergy = 1, kMetal = 2, kRare = 3, kMoney = 4, kSupplies = 5;
// Applied when the daily gain is added in UpdateStockpiles; AddManpower itself has no upper limit.
constexpr float kManpowerCap = 9999.0f;
// Cabinet positions and personalities the economy reads.
constexpr int32_t kHeadOfState = 0, kSecurity = 4, kChiefOfStaff = 6;
constexpr int32_t kCompassionateGentleman = 21, kPrinceOfTerror = 23, kManOfThePeople = 25,
                  kEfficientSociopath = 26, kSchoolOfMassCombat = 35;

float Misc(int32_t index) { return GetMiscEconomy(index); }

// With the rule off, UpdateDailyIC leaves out the free IC, UpdateStockpiles makes no goods but
// still forwards the province pools, and GetDissentChange returns 0.
bool ProductionRuleOn() { return GameRules.production != 0; }

// Deleted nodes stay linked with a flag, so they have to be skipped. The callback cannot end the
// walk; callers that are finished early set a flag of their own and return at once.
template <class T, class F>
void ForEachLive(const List<T>& list, F each) {
  for (const ListNode<T>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted) each(n->value);
}

template <class F>
void ForEachProvince(const List<uint32_t>& ids, F each) {
  ForEachLive(ids, [&](uint32_t id) {
    if (Province* p = GetProvince(id)) each(*p);
  });
}

template <class F>
void ForEachDivision(const Unit& unit, F each) {
  ForEachLive(unit.divisions, [&](Division* d) {
    if (d) each(*d);
  });
}

float DailyNeeds(const Division& d) { return d.GetDailyFuelConsumption() + d.GetDailySupplyConsumption(); }

// The supply capital's control area: connected provinces trade through it.
const Area* SupplyArea(const Country& c) {
  const Province* p = GetProvince(c.GetSupplyCapital());
  return p ? p->area_object : nullptr;
}

// A province counts if it lies in the supply capital's area or draws its supply from there.
// Without a capital area none is connected.
bool IsConnected(const Country& c, const Province& p, const Area* capitalArea) {
  if (!capitalArea) return false;
  if (p.area_object == capitalArea) return true;
  // A negative result is raised to 0, and province 0 is rejected on the next line.
  const Province* source = GetProvince(static_cast<uint32_t>(std::max(p.FindSupplySource(&c), 0)));
  return source && source->GetId() != 0 && source->area_object == capitalArea;
}

// The province's day of output, in the order oil, metal, energy, rare materials.
void Output(const Province& p, float out[4]) {
  out[0] = p.GetOilProduction();
  out[1] = p.GetMetalProduction();
  out[2] = p.GetEnergyProduction();
  out[3] = p.GetRareMaterialsProduction();
}

void MovePools(Province& from, Province& to, const float output[4]) {
  to.AddSupplyPool(from.supplypool);
  to.AddOilPool(from.oilpool + output[0], false);
  to.AddMetalPool(from.metalpool + output[1], false);
  to.AddEnergyPool(from.energypool + output[2], false);
  to.AddRareMaterialsPool(from.rarematerialspool + output[3], false);
  const bool hadSupplies = from.supplypool != 0.0f;
  from.supplypool = from.oilpool = from.metalpool = from.energypool = from.rarematerialspool = 0.0f;
  if (hadSupplies) RepickHubAt(from.GetId());
}

float Positive(float v) { return v > 0.0f ? v : 0.0f; }

}  // namespace

// ---- IC

void Country::UpdateDailyIC() {
  // Sums the IC of the controlled provinces, adds the modifiers, converts energy into oil and last
  // cuts the IC to what the resources allow. Modifiers are shares of the same base and do not
  // compound: on a base of 100, +10% and +5% give 115, not 115.5.
  for (int32_t k = 0; k < kResourceKinds; ++k) res_converted[k] = res_ic_planned[k] = 0.0f;
  ic = 0;
  ic_minister_part = ic_dissent_part = ic_policy_part = ic_resource_part = ic_tech_part = ic_difficulty_part = 0.0f;

  float net = ProductionRuleOn() ? free.industrialCapacity : 0.0f;
  float gross = net;
  const bool fullEfficiency = TheUserSettings && TheUserSettings->icTakeover != 0;
  float securityBonus = 0.0f;
  if (GetMinister(kSecurity)) {
    const int32_t personality = GetCabinetPersonality(kSecurity);
    if (personality == kCompassionateGentleman) securityBonus = 0.05f;
    if (personality == kPrinceOfTerror) securityBonus = 0.15f;
    if (personality == kEfficientSociopath) securityBonus = 0.1f;
  }
  ForEachProvince(controlled_provinces, [&](Province& p) {
    float pic = p.GetIndustry();
    // National provinces count in full. Others are scaled by one factor if owned and another if
    // merely controlled, plus the security minister's bonus: a factor of 0.2 and a bonus of 0.1
    // leave 15 of 50 IC.
    if (!fullEfficiency && !HasNationalProvince(p.GetId()))
      pic *= Misc(p.owner == this ? 6 : 7) + securityBonus;
    gross += pic;
    // Revolt risk is a percentage, so a risk of 20 on 10 IC gives -2. The gross figure keeps the
    // 10, the net gets 8.
    const float r = static_cast<float>(p.UpdateRevoltRisk()) * pic * -0.01f;
    ic_dissent_part += r;
    net += pic + r;
  });
  net_province_ic = net;
  gross_ic = static_cast<int32_t>(std::lround(gross));
  const float base = net;
  float total = base;
  // Dissent lowers the IC just where the controller entry is not 0: 20 dissent on a base of 100
  // costs 20.
  if (CountryControllerTable[GetIndex()] != 0) {
    ic_dissent_part = dissent * base * -0.01f;
    total += ic_dissent_part;
  }
  // Kept as a difference from the base, so a modifier of 1.1 on 100 is stored as 10.
  ic_minister_part = static_cast<float>(GetMinisterModifier(1)) * base - base;
  ic_tech_part = (industrial_modifier - 1.0f) * base;
  ic_policy_part = policy->GetIcFactor() * base - base;
  // The difficulty modifier is already a share, not a factor around 1, so the base is not
  // subtracted.
  ic_difficulty_part = GetDifficultyModifier(this, 0) * base;
  total += ic_minister_part + ic_tech_part + ic_policy_part + ic_difficulty_part;
  if (!IsAtWar()) {
    ic_peacetime_part = peacetime_ic_mod * base - base;
    total += ic_peacetime_part;
  }
  // Heavy penalties can push the sum below zero; the IC stops at 0.
  ic = static_cast<int32_t>(std::lround(std::max(total, 0.0f)));

  // Energy is turned into oil until energy stands at twice the oil.
  const float r = energy_to_oil;
  const float fic = static_cast<float>(ic);
  // Two energy for each IC is held back, so the conversion does not eat what industry needs for
  // the day.
  const float energyLeft = energy - 2.0f * fic;
  const float cap = std::max(1.0f, 0.1f * fic);
  // The same sum as GetResourceIncome without the converted part, which is still being decided
  // here.
  const auto inflow = [&](int32_t k) {
    return res_produced[k] + res_convoy_in[k] + res_from_puppets[k] + res_trade_in[k] + Positive(free.GetAmount(k));
  };
  const float energyNet = inflow(kEnergy) - GetResourceExpense(kEnergy);
  const float oilNet = inflow(kOil) - GetOilDemand();
  // Solves energy - x = 2 * (oil + r * x) for the energy x to spend, with the day's net flows
  // included. With 1000 energy, 200 oil and r = 0.5, x = 600 / 2 = 300, leaving 700 energy and 350
  // oil.
  float x = ((energyNet + energy) - 2.0f * oil - 2.0f * oilNet) / (2.0f * r + 1.0f);
  // The test for r also protects the division by r below.
  if (x > 0.0f && r > 0.0f) {
    // Limits the day's conversion. At 200 IC the cap is 20: with r = 0.5 up to 40 energy becomes
    // 20 oil, while with r = 2 up to 20 energy becomes 40 oil.
    x = std::min(x, std::max(1.0f, 1.0f / r) * cap);
    // The reserve may already be short, which makes this negative; that is why x is tested again.
    x = std::min(x, energyLeft);
    if (x > 0.0f) {
      oil = std::max(oil + r * x, 0.0f);
      energy = std::max(energy - x, 0.0f);
      // Booked with signs: the income methods count the positive oil entry, the expense methods
      // the negative energy entry.
      res_converted[kEnergy] -= x;
      res_converted[kOil] += r * x;
    }
  }

  // Planned needs follow the IC before the resource cut, so they show what full output would take:
  // 100 IC plans 100 metal, 200 energy and 50 rare materials.
  res_ic_planned[kMetal] = fic;
  res_ic_planned[kEnergy] = 2.0f * fic;
  res_ic_planned[kRare] = 0.5f * fic;
  const int32_t limit = static_cast<int32_t>(GetResourceLimitedIC());
  // The shortfall is stored as a negative part: a limit of 80 against 100 IC gives -20.
  if (limit < ic) {
    ic_resource_part = static_cast<float>(limit - ic);
    ic = limit;
  }
}

// ---- TC

void Country::UpdateTransportCapacity() {
  // Computes the capacity from the current IC, then the load on it, part by part. The IC has to be
  // up to date before this runs.
  const double hos = GetTransportCapacityModifier();
  // The share from IC is at least 10, so a country without industry still has some capacity. With
  // a factor of 1.5, 100 IC, 20 extra and neutral modifiers the result is 170.
  tc = static_cast<int32_t>(std::lround(
      hos * (static_cast<double>(extra_tc) + std::max(Misc(0) * static_cast<float>(ic), 10.0f)) * tc_mod));

  tc_supply_part = tc_occupied_part = tc_undeployed_part = tc_partisans_part = tc_bases_part =
      tc_developments_part = 0.0f;
  const auto factor = [](const Division& d) { return Misc(d.IsShip() ? 12 : d.IsAirWing() ? 11 : 10); };
  ForEachLive(units, [&](Unit* u) {
    if (!u) return;
    ForEachDivision(*u, [&](const Division& d) {
      // A division on the offensive weighs more by a further factor; divisions in the pool, below,
      // do not get it.
      const float f = d.IsOnOffensive() ? factor(d) * Misc(14) : factor(d);
      tc_supply_part += f * DailyNeeds(d);
    });
  });
  ForEachLive(division_pool, [&](Division* d) {
    if (!d) return;
    tc_supply_part += factor(*d) * DailyNeeds(*d);
    // On top of its needs, each pool entry pays a flat charge. Type kDivisionTypes, one past the
    // last valid type, has that charge scaled, and RecountDivisions leaves such entries out.
    tc_undeployed_part += d->type == kDivisionTypes ? Misc(8) * Misc(30) : Misc(8);
  });
  ForEachProvince(controlled_provinces, [&](Province& p) {
    if (p.owner != this) tc_occupied_part += Misc(9);
    tc_partisans_part += Misc(13) * static_cast<float>(p.UpdateRevoltRisk()) * 0.01f;
  });
  // A saved game may carry 0; it divides as the smallest factor the technologies give.
  tc_occupied_part /= std::max(tc_occupied_mod, 0.01f);
  ForEachLive(developments, [&](Development* order) {
    const auto* building = dynamic_cast<const ProvinceDevelopment*>(order);
    // An order is charged once however many levels remain: 5 ordered with 2 done costs the same as
    // 5 with 4 done. Finished orders cost nothing.
    if (!building || building->size - building->done < 1) return;
    if (building->kind == 6 || building->kind == 7)
      tc_bases_part += Misc(16);
    else if (building->kind >= 1 && building->kind <= 10)
      tc_developments_part += Misc(15);
  });
  tc_used = static_cast<int32_t>(std::lround(tc_partisans_part + tc_supply_part + tc_bases_part + tc_undeployed_part +
                                             tc_occupied_part + tc_developments_part));
}

// ---- The day's flow

void Country::UpdateStockpiles() {
  for (int32_t k = 0; k < kResourceKinds; ++k) {
    const float inflow = res_produced[k] + res_convoy_in[k] + res_from_puppets[k] + res_trade_in[k] +
                         Positive(free.GetAmount(k)) + Positive(res_converted[k]);
    inflow_history[k].Add(inflow);
  }
  for (float& r : res_produced) r = 0.0f;
  const float before[7] = {oil, metal, energy, rare_materials, supplies, money, manpower};
  std::copy(std::begin(before), std::end(before), previous_stockpiles);

  for (int32_t k : {kSupplies, kOil, kRare, kMetal, kEnergy, kMoney}) AddToStockpile(k, free.GetAmount(k));
  transports += 2.0f * free.transports;
  escorts += 2.0f * free.escorts;

  const Area* capitalArea = SupplyArea(*this);
  if (!ProductionRuleOn()) {
    const float none[4] = {};
    ForEachProvince(controlled_provinces, [&](Province& p) {
      if (capitalArea && p.area_object == capitalArea) return;
      Province* linked = GetProvince(static_cast<uint32_t>(std::max(p.GetSupplyLinkId(), 0)));
      if (linked && linked != &p && linked->GetId() != 0) MovePools(p, *linked, none);
    });
  } else {
    const float made = GetSuppliesProduction(supply, true);
    AddSupplies(made);
    res_produced[kSupplies] += made;

    manpower = std::min(manpower + GetDailyManpowerGain(), kManpowerCap);

    for (float& r : raw_production) r = 0.0f;
    ForEachProvince(controlled_provinces, [&](Province& p) {
      float out[4];
      Output(p, out);
      for (int i = 0; i < 4; ++i) raw_production[i] += out[i];
      if (IsConnected(*this, p, capitalArea)) {
        const int32_t kinds[4] = {kOil, kMetal, kEnergy, kRare};
        for (int i = 0; i < 4; ++i) {
          AddToStockpile(kinds[i], out[i]);
          res_produced[kinds[i]] += out[i];
        }
        AddSupplies(p.supplypool);
        AddOil(p.oilpool);
        AddMetal(p.metalpool);
        AddRareMaterials(p.rarematerialspool);
        AddEnergy(p.energypool);
        const bool hadSupplies = p.supplypool != 0.0f;
        p.supplypool = p.oilpool = p.metalpool = p.rarematerialspool = p.energypool = 0.0f;
        if (hadSupplies) RepickHubAt(p.GetId());
        return;
      }
      const int32_t link = p.GetSupplyLinkId();
      if (link == static_cast<int32_t>(p.GetId())) {
        p.AddOilPool(out[0], false);
        p.AddMetalPool(out[1], false);
        p.AddEnergyPool(out[2], false);
        p.AddRareMaterialsPool(out[3], false);
      } else if (Province* linked = link > 0 ? GetProvince(static_cast<uint32_t>(link)) : nullptr) {
        MovePools(p, *linked, out);
      }
    });

    // A puppet hands its master what it holds above 1000 of each raw material, through the
    // links of its capital's area (held or not), not of the supply capital it falls back on.
    if (Country* master = GetCountryByIndex(static_cast<int32_t>(relations.master)); master && master != this) {
      bool direct = false;
      Province* destination = nullptr;
      const Province* home = GetProvince(capital);
      if (const Area* homeArea = home ? home->area_object : nullptr)
        ForEachLive(homeArea->links, [&](AreaLink* link) {
          if (direct || !link || !link->area || link->area->GetController() != master) return;
          if (link->area == master->GetCapitalArea())
            direct = true;
          else
            destination = GetProvince(static_cast<uint32_t>(link->area->hub));
        });
      if (direct || destination)
        for (int32_t k : {kEnergy, kOil, kRare, kMetal}) {
          const float excess = GetStockpile(k) - 1000.0f;
          if (excess <= 0.0f) continue;
          AddToStockpile(k, -excess);
          res_to_master[k] -= excess;
          if (direct) {
            master->AddToStockpile(k, excess);
            master->res_from_puppets[k] += excess;
          } else if (k == kEnergy) {
            destination->AddEnergyPool(excess, false);
          } else if (k == kOil) {
            destination->AddOilPool(excess, false);
          } else if (k == kRare) {
            destination->AddRareMaterialsPool(excess, false);
          } else {
            destination->AddMetalPool(excess, false);
          }
        }
    }
  }

  // What the units drew today, at home and for the allies fed from here.
  supplies_used_home = oil_used_home = supplies_used_own = oil_used_own = supplies_used_allied = oil_used_allied = 0.0f;
  List<uint32_t> fed;
  if (alliance)
    ForEachLive(alliance->GetMembers(), [&](uint32_t m) { fed.AddTail(m); });
  else
    fed.AddTail(GetIndex());
  if (relations.master != 0 && !fed.Contains(relations.master)) fed.AddTail(relations.master);
  const uint32_t capital = GetSupplyCapital();
  ForEachLive(fed, [&](uint32_t index) {
    const Country* c = GetCountryByIndex(static_cast<int32_t>(index));
    if (!c) return;
    const bool own = c == this;
    ForEachLive(c->units, [&](Unit* u) {
      if (!u || u->location == 0) return;
      const Province* at = GetProvince(u->location);
      bool counted = false;
      if (u->IsNaval())
        counted = own;
      else if (at)
        counted = capital != 0 && at->FindSupplySource(c) == static_cast<int32_t>(capital);
      const bool home = own || (!u->IsNaval() && at && at->controller == this);
      ForEachDivision(*u, [&](const Division& d) {
        const float s = d.GetDailySupplyConsumption(), f = d.GetDailyFuelConsumption();
        if (counted) {
          (own ? supplies_used_own : supplies_used_allied) += s;
          (own ? oil_used_own : oil_used_allied) += f;
        }
        if (home) {
          supplies_used_home += s;
          oil_used_home += f;
        }
      });
    });
  });
  const float drawn = supplies_consumed - supplies_used_allied;
  if (std::fabs(drawn - supplies_used_own) > 0.001f) supplies_used_own = std::max(drawn, 0.0f);
  supplies_consumed = 0.0f;

  if (ProductionRuleOn()) {
    const float made = GetMoneyProduction(consumer);
    AddMoney(made);
    res_produced[kMoney] += made;
  }
}

void Country::AddManpower(float amount) {
  const float before = manpower;
  manpower = std::max(manpower + amount, 0.0f);
  if (controller_ && manpower > before) controller_->OnManpowerAdded(manpower - before);
}

float Country::GetDailyManpowerGain() const {
  const Province* capitalProvince = GetProvince(capital);
  const Area* capitalArea = capitalProvince ? capitalProvince->area_object : nullptr;
  const Area* supplyArea = SupplyArea(*this);
  const bool atWar = IsAtWar();
  const int32_t security = GetCabinetPersonality(kSecurity);
  float gain = 0.0f;
  ForEachProvince(controlled_provinces, [&](Province& p) {
    // At war, provinces outside the supply capital's area give no men.
    if (atWar && p.area_object != supplyArea) return;
    float f = 1.0f;
    // The area first: most provinces share the capital's, and the continent lies on another cache line.
    if (capitalProvince && p.area_object != capitalArea && p.continent != capitalProvince->continent)
      f = Misc(19);
    const float men = static_cast<float>(p.manpower) * f;
    if (HasNationalProvince(p.GetId())) {
      gain += Misc(17) * men;
      return;
    }
    gain += Misc(18) * men;
    // The minister's bonus in foreign provinces is a share of the national rate. With rates of
    // 0.02 and 0.005, 100 men give 0.5 + 2 * 0.05 = 0.6.
    if (security == kCompassionateGentleman) gain += Misc(17) * men * 0.05f;
    if (security == kManOfThePeople) gain += Misc(17) * men * 0.1f;
  });
  if (GetCabinetPersonality(kChiefOfStaff) == kSchoolOfMassCombat) gain *= 1.25f;
  if (security == kEfficientSociopath) gain *= 0.9f;
  if (security == kManOfThePeople) gain *= 1.1f;
  // Free manpower is added after the factors, so policy and difficulty do not scale it.
  return (1.0f + GetDifficultyModifier(this, 2)) * (policy->GetManpowerFactor() * gain) * relative_manpower +
         free.manpower;
}

// ---- Supplies, money and consumer goods

float Country::GetSuppliesProduction(float share) const {
  // Only calculates, so it can be called for any share as a forecast. The supply modifier is a
  // percentage: 20 gives a factor of 1.2.
  const float x = static_cast<float>(ic) * share;
  return static_cast<float>(GetMinisterModifier(2)) * Misc(1) * (1.0f + 0.01f * supply_modifier) * x;
}

float Country::GetSuppliesProduction(float share, bool spend) {
  if (spend) ConsumeICResources(static_cast<float>(ic) * share);
  // The cast picks the const overload, which does the calculation without spending.
  return static_cast<const Country*>(this)->GetSuppliesProduction(share);
}

float Country::GetMoneyProduction(float share) const {
  return Misc(3) * share * static_cast<float>(GetResourceProductionModifier(kMoney)) * policy->GetCgmFactor() *
         static_cast<float>(ic);
}

float Country::GetNeededConsumerGoodsShare() const {
  float v = policy->GetCgDemandFactor() * (IsAtWar() ? 0.1f : 0.2f);
  // The ratio comes from misc.txt; a 0 there asks for the most.
  const float ratio = Misc(2);
  // With neutral modifiers and a ratio of 0.5 the share is 0.2 / 0.5 = 0.4 in peace and 0.2 at
  // war.
  v = ratio != 0.0f ? (1.0f - GetDifficultyModifier(this, 7)) * v / ratio : 0.9f;
  v = static_cast<float>(GetMinisterModifier(0)) * v;
  // The upper bound leaves at least a tenth of the IC for other uses, which GetDissentChange
  // relies on when it works out the supplies that could be made.
  return std::clamp(v, 0.01f, 0.9f);
}

// A positive result raises dissent, a negative one lowers it. The surplus or lack of consumer
// goods decides, made worse by a shortage of supplies.
float Country::GetDissentChange(float share) const {
  if (!ProductionRuleOn()) return 0.0f;
  const float needed = GetNeededConsumerGoodsShare();
  float d = Misc(2) * share - needed;
  const float income = res_trade_in[kSupplies] + res_trade_out[kSupplies] + GetSuppliesProduction(supply);
  // Both the stock and the income must fall short of the need, so a country living off a large
  // stock is not punished.
  if (supplies_need > supplies && supplies_need > income) {
    const float full = GetSuppliesProduction(1.0f - needed);
    // Compared with putting all the IC left after consumer goods into supplies. An income at half
    // of that takes 0.25 off.
    if (income < full && full > 0.0f) d -= (1.0f - income / full) * 0.5f;
  }
  const float factor = policy->GetDissentGrowthFactor() * static_cast<float>(GetSuppliesModifier());
  if (d < 0.0f) return -d * factor;
  // Dissent falls at a quarter of the speed it rises, and the factor works the other way here:
  // with a factor of 2, a lack of 0.2 adds 0.4, while a surplus of 0.2 removes 0.025.
  return factor != 0.0f ? -(d * 0.25f) / factor : 0.0f;
}

// ---- Income and expense

float Country::GetResourceIncome(int32_t kind) const {
  if (kind < 0 || kind >= kResourceKinds) return 0.0f;
  // The same sum that UpdateStockpiles writes to the history; the two must stay alike, or the
  // average and the current income would not compare.
  return res_produced[kind] + res_convoy_in[kind] + res_from_puppets[kind] + res_trade_in[kind] +
         Positive(free.GetAmount(kind)) + Positive(res_converted[kind]);
}

float Country::GetAverageResourceIncome(int32_t kind) const {
  if (kind < 0 || kind >= kResourceKinds) return 0.0f;
  const auto& history = inflow_history[kind];
  // Before the first day is recorded the current income stands in for the mean.
  return history.GetCount() ? history.Mean() : GetResourceIncome(kind);
}

namespace {

// The outflow besides the IC's and the units' use; master is +1 for the planned form.
float CommonExpense(const Country& c, int32_t k, float masterSign) {
  // Converted and free amounts carry signs: the part below zero counts here and the part above
  // zero as income, so -20 energy converted adds 20 to the expense.
  return c.res_trade_out[k] + masterSign * c.res_to_master[k] + c.res_convoy_out[k] - std::min(c.res_converted[k], 0.0f) -
         std::min(c.free.GetAmount(k), 0.0f);
}

float UnitsExpense(const Country& c, int32_t k) {
  if (k == kOil) return c.oil_used_allied + c.oil_used_own;
  if (k == kSupplies) return c.supplies_used_allied + c.supplies_used_own;
  if (k == kMoney) return c.money_on_research;
  return 0.0f;
}

}  // namespace

float Country::GetResourceExpense(int32_t kind) const {
  if (kind < 0 || kind >= kResourceKinds) return 0.0f;
  const float icUse = kind == kEnergy ? ic_energy_used : kind == kMetal ? ic_metal_used : kind == kRare ? ic_rare_used : 0.0f;
  return CommonExpense(*this, kind, -1.0f) + icUse + UnitsExpense(*this, kind);
}

// Differs from GetResourceExpense in taking the IC's planned needs instead of what it really used,
// and in the sign for the master's share.
float Country::GetPlannedResourceExpense(int32_t kind) const {
  if (kind < 0 || kind >= kResourceKinds) return 0.0f;
  const bool icKind = kind == kEnergy || kind == kMetal || kind == kRare;
  return CommonExpense(*this, kind, 1.0f) + (icKind ? res_ic_planned[kind] : 0.0f) + UnitsExpense(*this, kind);
}

float Country::GetOilDemand() const {
  // Swaps the use by own units and fed allies for the use at home: an expense of 100 with 30 of
  // the first and 40 of the second gives 110.
  return GetResourceExpense(kOil) - (oil_used_allied + oil_used_own) + oil_used_home;
}

float Country::GetSuppliesDemand() const {
  return supplies_need - (supplies_used_allied + supplies_used_own) + supplies_used_home;
}

// ---- Divisions and the stock an offensive needs

void Country::RecountDivisions() {
  // Counts divisions in units, in the pool and still on order, starting from zero each time.
  for (uint32_t& n : division_count) n = 0;
  const auto count = [&](int32_t type, uint32_t n) {
    // Types outside the array are dropped, so an odd type cannot write past its end.
    if (type >= 0 && type < kDivisionTypes) division_count[type] += n;
  };
  ForEachLive(units, [&](Unit* u) {
    if (u) ForEachDivision(*u, [&](const Division& d) { count(d.type, 1); });
  });
  ForEachLive(division_pool, [&](Division* d) {
    if (d && d->type != kDivisionTypes) count(d->type, 1);
  });
  ForEachLive(developments, [&](Development* order) {
    // Counts what is still to be built: 5 ordered with 2 done adds 3. The floor keeps a done count
    // above the size from wrapping to a huge unsigned number.
    if (order && order->IsDivisionDevelopment())
      count(order->type, static_cast<uint32_t>(std::max(static_cast<int32_t>(order->size) - order->done, 0)));
  });
}

namespace {

// A ratio below this would ask for endless stock: a country without TC yet still plans.
constexpr float kLeastEfficiency = 0.01f;

float Efficiency(const Division& d) { return std::max(d.GetSupplyEfficiency(true), kLeastEfficiency); }

template <class Need>
float SumOverDivisions(const List<Unit*>& list, Need need) {
  float total = 0.0f;
  ForEachLive(list, [&](Unit* u) {
    if (u) ForEachDivision(*u, [&](const Division& d) { total += need(d); });
  });
  return total;
}

}  // namespace

float Country::GetSupplyNeed(const List<Unit*>& list) const {
  // Sixty times the daily use, raised by poor efficiency: 2 a day at an efficiency of 0.5 needs
  // 240 in stock.
  return 60.0f * SumOverDivisions(list, [](const Division& d) { return d.GetDailySupplyConsumption() / Efficiency(d); });
}

float Country::GetFuelNeed(const List<Unit*>& list) const {
  return 60.0f * SumOverDivisions(list, [](const Division& d) {
           // Fuel follows strength, so a division at half strength needs half. A maximum of 0
           // gives no need instead of a division by zero.
           const float share = d.max_strength > 0.0f ? d.strength / d.max_strength : 0.0f;
           return d.GetFuelUse() * share / Efficiency(d);
         });
}

// True if the stocks cover the group's needs and its units are fit to start. A group that needs no
// stock passes before its units are looked at.
bool Country::HasStockForUnits(const UnitGroup* group) const {
  if (!group) return false;
  if (group->NeedsNoStock()) return true;
  // Supplies and oil must each cover the need with 100 to spare, so even a group without units
  // needs 100 of both.
  if (supplies < 100.0f + GetSupplyNeed(group->units)) return false;
  if (oil < GetFuelNeed(group->units) + 100.0f) return false;
  bool fit = true;
  ForEachLive(group->units, [&](Unit* u) {
    // The walk cannot be broken off, so once a unit has failed the rest are passed over.
    if (!fit) return;
    if (!u || u->owner != this || !u->IsLand() || !u->IsInSupply() || u->retreat) {
      fit = false;
      return;
    }
    // A division already on an offensive rules out the whole group.
    ForEachDivision(*u, [&](const Division& d) { fit = fit && !d.IsOnOffensive(); });
  });
  return fit;
}
