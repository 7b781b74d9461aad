/*
 * Holds the rules behind the production orders: which models can be chosen, how the counters step
 * and stop, and how installations and trades are presented. The functions keep no state; they work
 * from their arguments, constant tables and the game's data. Several use -1 or 0 to mean "none",
 * which callers must tell apart from real values.
 */
#include "ui/economy/ProductionOrders.h"

#include <algorithm>
#include <cmath>

#include "country/Country.h"
#include "data/Globals.h"
#include "military/DivisionTypes.h"
#include "rules/Development.h"
#include "rules/Treaty.h"
#include "world/Province.h"

namespace {

// The brigade category falls to the default and matches no division type; ListModelChoices deals
// with it before coming here.
bool InCategory(int32_t type, int32_t category) {
  switch (category) {
    case kLandCategory: return IsLandDivisionType(type);
    case kAirCategory: return IsAirDivisionType(type);
    case kNavalCategory: return IsNavalDivisionType(type);
    default: return false;
  }
}

}  // namespace

// Holds each type from 0 to 30 once. Only 21 to 27 leave numeric order: 26 and 27 come first, then
// 21, 24, 23, 22, 25.
const std::array<int32_t, 31>& DivisionTypeListOrder() {
  static constexpr std::array<int32_t, 31> kOrder = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                                     16, 17, 18, 19, 20, 26, 27, 21, 24, 23, 22, 25, 28, 29, 30};
  return kOrder;
}

// Within a type the highest available model comes first. A type with no models starts its loop at
// -1 and adds nothing.
std::vector<ModelChoice> ListModelChoices(const Country& country, int32_t category) {
  std::vector<ModelChoice> out;
  if (category == kBrigadeCategory) {
    for (int32_t type = 1; type < kProductionBrigadeTypes; ++type)
      for (int32_t model = Globals::GetBrigadeTypeListCount(type) - 1; model >= 0; --model)
        if (country.IsBrigadeModelAvailable(type, model)) out.push_back({type, model, true});
    return out;
  }
  for (const int32_t type : DivisionTypeListOrder()) {
    if (!InCategory(type, category)) continue;
    for (int32_t model = Globals::GetUnitTypeListCount(type) - 1; model >= 0; --model)
      if (country.IsModelAvailable(type, model)) out.push_back({type, model, false});
  }
  return out;
}

// The range check comes first so that only valid division types reach the mapping.
int32_t BrigadeSlotsShown(int32_t divisionType) {
  if (divisionType < 0 || divisionType >= kDivisionTypes) return 0;
  return Country::MapUnitKindToSlotGroup(divisionType);
}

// Type 0 is never collected, so 0 marks an unused place: flags 3 and 7 give {3, 7, 0, 0, 0}. Past
// five flags the higher types are dropped.
std::array<int32_t, 5> SelectedBrigadeTypes(const uint8_t (&selected)[kProductionBrigadeTypes]) {
  std::array<int32_t, 5> out{};
  size_t n = 0;
  for (int32_t type = 1; type < kProductionBrigadeTypes && n < out.size(); ++type)
    if (selected[type]) out[n++] = type;
  return out;
}

// Only the lower bound is kept here: 3 minus a shift step gives 1, but 98 plus one gives 103. The
// limit of 99 is in ClampUnitCounter.
int32_t StepCounter(int32_t value, bool plus, bool shift) {
  const int32_t step = shift ? 5 : 1;
  return std::max(1, plus ? value + step : value - step);
}

bool CounterMinusEnabled(int32_t value) { return value >= 2; }
bool CounterPlusEnabled(int32_t value) { return value <= 98; }

// Multiplies in 64 bits so that large counts cannot overflow. The allowance must exceed the
// product: 2 reactors in 3 runs need at least 7.
bool ReactorPlusEnabled(int32_t count, int32_t runs, int32_t freeAllowance) {
  return static_cast<int64_t>(count) * runs < freeAllowance;
}

int32_t ClampUnitCounter(int32_t value) { return std::clamp(value, 1, 99); }

// Rows 14 and 15 name no building and use the last field instead, 1 for escorts and 0 for convoys.
// An unlisted kind keeps its number and gets the airbase picture with -1 in both fields.
InstallationKind GetInstallationKind(int32_t kind) {
  static constexpr InstallationKind kKinds[] = {
      {3, "ill_inst_navalbase.bmp", kNavalBase, -1}, {5, "ill_inst_airbase.bmp", kAirBase, -1},
      {6, "ill_inst_factory.bmp", kIndustry, -1},    {7, "ill_inst_aa.bmp", kAntiAir, -1},
      {8, "ill_inst_lfort.bmp", kLandFort, -1},      {9, "ill_inst_cfort.bmp", kCoastalFort, -1},
      {10, "ill_inst_radar.bmp", kRadarStation, -1}, {11, "ill_inst_nuclear.bmp", kNuclearReactor, -1},
      {12, "ill_inst_rocket.bmp", kRocketTest, -1},  {13, "ill_inst_infra.bmp", kInfrastructure, -1},
      {14, "ill_inst_escort.bmp", -1, 1},            {15, "ill_inst_convoy.bmp", -1, 0}};
  for (const InstallationKind& k : kKinds)
    if (k.kind == kind) return k;
  return {kind, "ill_inst_airbase.bmp", -1, -1};
}

int32_t CountReactorsInQueue(const Country& country) { return country.GetQueuedBuildingLevels(kNuclearReactor); }

// Amounts are negated for the treaty's first country and left as stored for anyone else. The order
// is oil, energy, metal, rare materials, money, supplies.
std::array<float, 6> TradeAmountsSeenBy(const Treaty& treaty, uint32_t player) {
  std::array<float, 6> amounts = {treaty.oil,   treaty.energy, treaty.metal,
                                  treaty.rareMaterials, treaty.money, treaty.supplies};
  if (treaty.first == player)
    for (float& a : amounts) a = -a;
  return amounts;
}

// One frame per 4 units: 10 gives frame 2, and 36 or more gives 9. The negated test also sends NaN
// to frame 0, and the cap is applied before the cast so huge amounts never reach it.
int32_t ResourceBarFrame(float amount) {
  const float quarter = std::trunc(amount * 0.25f);
  if (!(quarter > 0.0f)) return 0;
  return quarter >= 9.0f ? 9 : static_cast<int32_t>(quarter);
}
