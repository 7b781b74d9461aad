// How long and how much IC a day it takes a country to build divisions, brigades, buildings and
// convoy ships, and the manpower a division or brigade needs.
#include <algorithm>
#include <cmath>

#include "country/Country.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "military/DivisionModel.h"
#include "rules/CostTables.h"
#include "rules/ProvinceImprovement.h"

namespace {

constexpr int32_t kChiefOfArmy = 7;
constexpr int32_t kStaticDefenceDoctrine = 39;
constexpr int32_t kIndustryKind = 1, kLandFortKind = 3;

bool IsDivisionType(int32_t type) { return type >= 0 && type < kDivisionTypes; }
bool IsBrigadeType(int32_t type) { return type >= 0 && type < kBrigadeTypes; }

// Every further unit of a series takes a step less of one unit's days, down to a floor the
// professional-army slider raises; IC buildings get no discount.
int32_t SeriesDays(const Country& c, double t, int32_t count, bool discount) {
  double total = t;
  // Most asks are for one unit (the production pass asks every order's each hour).
  if (count > 1) {
    const double floor = GetMiscEconomy(4) + (1.0 - c.policy->GetFactorSlider4());
    const double step = GetMiscEconomy(5);
    for (int32_t i = 1; i < count; ++i) total += (discount ? std::max(1.0 - i * step, floor) : 1.0) * t;
  }
  return static_cast<int32_t>(std::lround(std::max(total, 1.0)));
}

// What a division's days and cost are made of: its type's and model's own figures, the
// policy's factor and the ministers' modifier, each asked once.
struct DivisionTerms {
  int32_t days = 0;
  float cost = 0.0f;
  double factor = 1.0;
  double modifier = 1.0;
};

// False for an unknown type or model, which takes no days and costs nothing.
bool DivisionTermsOf(const Country& c, int32_t type, int32_t model, DivisionTerms& out) {
  const DivisionModel* m = IsDivisionType(type) ? c.GetUnitModel(type, model) : nullptr;
  const DivisionModel* values = m ? c.division_values[type] : nullptr;
  if (!values) return false;
  out.days = values->buildtime + m->buildtime;
  out.cost = values->cost + m->cost;
  out.factor = c.policy->GetProductionCostFactor();
  out.modifier = c.GetDivisionBuildModifier(type);
  return true;
}

float UnitCost(const DivisionTerms& t) {
  return static_cast<float>(std::max(t.factor * (t.modifier * t.cost), 0.0));
}

}  // namespace

int32_t Country::GetUnitBuildDays(int32_t type, int32_t, int32_t model, int32_t, int32_t count) const {
  DivisionTerms t;
  if (!DivisionTermsOf(*this, type, model, t)) return 0;
  return SeriesDays(*this, t.factor * (t.days * t.modifier), count, true);
}

int32_t Country::GetBrigadeBuildDays(int32_t brigadeType, int32_t brigadeModel, int32_t count) const {
  const DivisionModel* m = IsBrigadeType(brigadeType) ? GetBrigadeModelRecord(brigadeType, brigadeModel) : nullptr;
  if (!m || !brigade_values[brigadeType]) return 0;
  const int32_t days = brigade_values[brigadeType]->buildtime + m->buildtime;
  const double t = policy->GetProductionCostFactor() * (days * GetBrigadeBuildModifier(brigadeType));
  return SeriesDays(*this, t, count, true);
}

int32_t Country::GetBuildingBuildDays(int32_t kind, int32_t count) const {
  if (kind < 1 || kind >= kBuildingKinds) return 0;
  double t = policy->GetProductionCostFactor() * (building_prod_mod[kind] * GetBuildingTime(kind));
  if (kind == kLandFortKind && GetCabinetPersonality(kChiefOfArmy) == kStaticDefenceDoctrine) t *= 0.9;
  return SeriesDays(*this, t, count, kind != kIndustryKind);
}

int32_t Country::GetConvoyBuildDays(int32_t kind, int32_t count) const {
  if (kind < 0 || kind > 1) return 0;
  const float factor = kind == 0 ? convoy_prod_mod : escort_prod_mod;
  const double t = policy->GetProductionCostFactor() * (factor * GetConvoyCostEntry(kind).buildtime);
  return SeriesDays(*this, t, count, true);
}

float Country::GetUnitBuildCost(int32_t type, int32_t, int32_t model, int32_t) const {
  DivisionTerms t;
  return DivisionTermsOf(*this, type, model, t) ? UnitCost(t) : 0.0f;
}

void Country::GetUnitBuildFigures(int32_t type, int32_t model, int32_t& days, float& cost) const {
  DivisionTerms t;
  if (!DivisionTermsOf(*this, type, model, t)) {
    days = 0;
    cost = 0.0f;
    return;
  }
  days = SeriesDays(*this, t.factor * (t.days * t.modifier), 1, true);
  cost = UnitCost(t);
}

float Country::GetBrigadeBuildCost(int32_t brigadeType, int32_t brigadeModel) const {
  const DivisionModel* m = IsBrigadeType(brigadeType) ? GetBrigadeModelRecord(brigadeType, brigadeModel) : nullptr;
  if (!m || !brigade_values[brigadeType]) return 0.0f;
  const double cost = policy->GetProductionCostFactor() *
                      (GetBrigadeBuildModifier(brigadeType) * (brigade_values[brigadeType]->cost + m->cost));
  return static_cast<float>(std::max(cost, 0.0));
}

float Country::GetDivisionDailyCost(int32_t type, int32_t brigade1, int32_t model, int32_t brigadeModel1,
                                    int32_t brigade2, int32_t brigadeModel2, int32_t brigade3, int32_t brigadeModel3,
                                    int32_t brigade4, int32_t brigadeModel4) const {
  const DivisionModel* m = IsDivisionType(type) ? GetUnitModel(type, model) : nullptr;
  if (!m || !division_values[type]) return 0.0f;
  const double factor = policy->GetProductionCostFactor();
  const double base = GetDivisionBuildModifier(type) * (division_values[type]->cost + m->cost);
  double brigades = 0.0;
  if (CountryControllerTable[GetIndex()] != 0) {
    // A brigade built with the division costs its own IC spread over the division's days.
    const double divisionDays = std::max(GetUnitBuildDays(type, 0, model, 0, 1), 1);
    const int32_t types[4] = {brigade1, brigade2, brigade3, brigade4};
    const int32_t models[4] = {brigadeModel1, brigadeModel2, brigadeModel3, brigadeModel4};
    for (int i = 0; i < 4; ++i) {
      const DivisionModel* b = types[i] != 0 && IsBrigadeType(types[i]) ? GetBrigadeModelRecord(types[i], models[i]) : nullptr;
      if (!b || !brigade_values[types[i]]) continue;
      const double cost = factor * GetBrigadeBuildModifier(types[i]) * (brigade_values[types[i]]->cost + b->cost);
      brigades += std::max(cost, 0.0) * GetBrigadeBuildDays(types[i], models[i], 1) / divisionDays;
    }
  }
  return static_cast<float>(std::max(factor * (base + brigades), 0.0));
}

float Country::GetUnitManpower(int32_t type, int32_t brigadeType, int32_t model, int32_t brigadeModel) const {
  const DivisionModel* m = IsDivisionType(type) ? GetUnitModel(type, model) : nullptr;
  if (!m || !division_values[type]) return 0.0f;
  float men = std::max(0.1f, division_values[type]->manpower + m->manpower);
  if (brigadeType != 0) men += GetBrigadeManpower(brigadeType, brigadeModel);
  return men;
}

float Country::GetBrigadeManpower(int32_t brigadeType, int32_t brigadeModel) const {
  const DivisionModel* m = IsBrigadeType(brigadeType) ? GetBrigadeModelRecord(brigadeType, brigadeModel) : nullptr;
  if (!m || !brigade_values[brigadeType]) return 0.0f;
  return brigade_values[brigadeType]->manpower + m->manpower;
}
