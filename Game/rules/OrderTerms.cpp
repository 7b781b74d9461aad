/*
 * Works out the days, cost and manpower of unit, brigade, building and convoy orders from the
 * country's tables, and checks a requested order against them. OrderRefusal ties it together: it
 * decodes the request, tests that the country may build the thing, calls the terms function for
 * that kind and compares the result with what the request names. The functions keep no state
 * between calls. Whoever fills an order should use the same terms functions, because the
 * comparison is exact.
 */
#include "rules/OrderTerms.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "country/Country.h"
#include "events/EventPayloads.h"
#include "military/DivisionModel.h"
#include "rules/CostTables.h"
#include "rules/ProvinceImprovement.h"
#include "rules/RequestHelpers.h"
#include "world/Province.h"

namespace {

constexpr int32_t kFirstBuildingKind = 1;
constexpr int32_t kLastBuildingKind = 10;
// The one division type that takes an extra without showing a slot for it.
constexpr int32_t kOneExtraType = 27;

// Copying the bytes is the well-defined way to read a float's bits; a pointer cast would break the
// aliasing rules.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// The terms as the request carries them, compared bit for bit.
bool SameTerms(const StartDevelopmentPayload& p, const OrderTerms& t) {
  // There is no tolerance: a cost that differs only in its last bit is refused.
  return p.days == static_cast<uint32_t>(t.days) && p.cost == Bits(t.cost) && p.manpower == Bits(t.manpower);
}

// Bytes from 128 up turn negative, 255 becoming -1, so the range tests in OrderRefusal catch them.
int32_t Signed(uint8_t byte) { return static_cast<int8_t>(byte); }

}  // namespace

// A brigade costing 2 a day for 50 days, on a division that takes 100, adds 2 * 50 / 100 = 1 a
// day.
float ExtraBrigadeCost(float brigadeCost, int32_t brigadeDays, int32_t divisionDays) {
  if (divisionDays == 0) return 0.0f;
  return brigadeCost * static_cast<float>(brigadeDays) / static_cast<float>(divisionDays);
}

int32_t BrigadeTickLimit(int32_t divisionType) {
  if (divisionType == kOneExtraType) return 1;
  // Types out of range take no brigades and never reach the table lookup.
  if (divisionType < 0 || divisionType >= kDivisionTypes) return 0;
  return Country::MapUnitKindToSlotGroup(divisionType);
}

OrderTerms UnitOrderTerms(const Country& country, int32_t type, int32_t model,
                          std::span<const int32_t> brigades, int32_t count) {
  OrderTerms terms;
  float extraCost = 0.0f, extraManpower = 0.0f;
  // These are the days of a single division, so a longer series does not thin out the brigades'
  // daily cost.
  const int32_t divisionDays = country.GetUnitBuildDays(type, 0, model, 0, 1);
  for (const int32_t t : brigades) {
    if (t == 0) continue;
    const int32_t m = country.GetBestBrigadeModel(t);
    extraCost += ExtraBrigadeCost(country.GetBrigadeBuildCost(t, m), country.GetBrigadeBuildDays(t, m, 1),
                                  divisionDays);
    extraManpower += country.GetBrigadeManpower(t, m);
  }
  // Only the division sets the time; attached brigades add cost and manpower but no days.
  terms.days = std::max(0, country.GetUnitBuildDays(type, 0, model, 0, count));
  terms.cost = country.GetUnitBuildCost(type, 0, model, 0) + extraCost;
  terms.manpower = country.GetUnitManpower(type, 0, model, 0) + extraManpower;
  return terms;
}

OrderTerms BrigadeOrderTerms(const Country& country, int32_t type, int32_t model, int32_t count) {
  // The count affects the days alone; cost and manpower are those of one part.
  return {std::max(0, country.GetBrigadeBuildDays(type, model, count)),
          country.GetBrigadeBuildCost(type, model), country.GetBrigadeManpower(type, model)};
}

OrderTerms BuildingOrderTerms(const Country& country, int32_t kind, int32_t count) {
  return {country.GetBuildingBuildDays(kind, count), GetBuildingCost(kind), GetBuildingManpower(kind)};
}

OrderTerms ConvoyOrderTerms(const Country& country, int32_t kind, int32_t count) {
  return {country.GetConvoyBuildDays(kind, count), GetConvoyCost(kind), GetConvoyManpower(kind)};
}

bool MayOrderBuildingIn(const Country& country, int32_t kind, uint32_t province) {
  if (kind < kFirstBuildingKind || kind > kLastBuildingKind) return false;
  // Province 0 skips the ownership test, but the country's own rules are still asked below.
  if (province != 0) {
    const Province* p = GetProvince(province);
    if (!p || (p->owner != &country && p->controller != &country)) return false;
  }
  return country.CanBuildBuilding(kind, province);
}

// Each case tests type and model before it asks for terms, so the tables are not read with
// unchecked numbers. The reasons are string literals, which the caller must not free.
const char* OrderRefusal(const Country& country, const StartDevelopmentPayload& p) {
  if (p.size < 1) return "a series of no parts";
  const int32_t count = p.size;
  OrderTerms terms;
  switch (p.orderKind) {
    case kOrderUnit: {
      const int32_t type = Signed(p.type);
      const int32_t model = Signed(p.model);
      if (type < 0 || type >= kDivisionTypes || !country.IsModelAvailable(type, model))
        return "a model the country does not have";
      const uint8_t types[5] = {p.extra, p.extras[0], p.extras[1], p.extras[2], p.extras[3]};
      const uint8_t models[5] = {p.brigadeModel, p.brigadeModels[0], p.brigadeModels[1], p.brigadeModels[2],
                                 p.brigadeModels[3]};
      std::vector<int32_t> brigades;
      for (size_t i = 0; i < 5; ++i) {
        const int32_t t = Signed(types[i]);
        // Empty slots may lie between filled ones; only filled ones count towards the limit below.
        if (t == 0) continue;
        // The model must be exactly the country's best, because UnitOrderTerms prices that one
        // whatever the request says. A negative type gets -1 and is refused without a lookup.
        const int16_t best = t > 0 ? country.GetBestBrigadeModel(t) : -1;
        if (best < 0 || Signed(models[i]) != best || !IsBrigadeAllowedForDivision(t, type))
          return "a brigade the division may not take";
        brigades.push_back(t);
      }
      if (static_cast<int32_t>(brigades.size()) > BrigadeTickLimit(type))
        return "more brigades than the division takes";
      terms = UnitOrderTerms(country, type, model, brigades, count);
      break;
    }
    case kOrderBrigade: {
      const int32_t type = Signed(p.extra);
      // A brigade order carries its type in the extra field, not in type.
      const int32_t model = Signed(p.model);
      if (type <= 0 || !country.IsBrigadeModelAvailable(type, model))
        return "a model the country does not have";
      terms = BrigadeOrderTerms(country, type, model, count);
      break;
    }
    case kOrderBuilding:
      if (!MayOrderBuildingIn(country, Signed(p.type), p.province))
        return "a building the country may not order there";
      terms = BuildingOrderTerms(country, Signed(p.type), count);
      break;
    default:
      // Every other order kind ends up here as a convoy. The type is read unsigned, so this one
      // test leaves only 0 and 1.
      if (p.type > 1) return "no such convoy";
      if (p.type == 1 && !country.CanBuildEscorts()) return "escorts the country may not build";
      terms = ConvoyOrderTerms(country, p.type, count);
      break;
  }
  return SameTerms(p, terms) ? nullptr : "terms that are not the country's";
}
