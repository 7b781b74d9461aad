#pragma once
// The production screen's ordering rules as plain functions: which models its list offers and
// in what order, how many brigades a division may take, the count and run counters, the costs
// of one order, the installation kinds and the trade agreements it lists.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/TypedId.h"
#include "rules/Development.h"
#include "rules/DevelopmentRequest.h"
#include "rules/OrderTerms.h"

class Country;
class Treaty;

inline constexpr int32_t kProductionBrigadeTypes = 27;
// Divisions on land, in the air and at sea; then brigades.
enum ProductionCategory : int32_t { kLandCategory = 0, kAirCategory = 1, kNavalCategory = 2, kBrigadeCategory = 3 };

// One line of the model list.
struct ModelChoice {
  int32_t type = 0;
  int32_t model = 0;
  bool brigade = false;
  bool operator==(const ModelChoice&) const = default;
};

// The division types in the model list's order: 0..20, then the larger ships last.
const std::array<int32_t, 31>& DivisionTypeListOrder();
// What the category offers the country: the types in list order, each type's available models
// from the highest number down.
std::vector<ModelChoice> ListModelChoices(const Country& country, int32_t category);

// The slot count a division type's pane shows; the extras it may have ticked are the model's
// BrigadeTickLimit (rules/OrderTerms.h).
int32_t BrigadeSlotsShown(int32_t divisionType);
// The ticked brigade types in increasing order from type 1 as b1..b5, 0 for a missing one.
std::array<int32_t, 5> SelectedBrigadeTypes(const uint8_t (&selected)[kProductionBrigadeTypes]);

// A counter's click: 5 with Shift, else 1; never below 1. The buttons: minus from 2, plus up
// to 98 (a Shift-plus from 98 passes 99; the unit pane's refresh takes it back).
int32_t StepCounter(int32_t value, bool plus, bool shift);
bool CounterMinusEnabled(int32_t value);
bool CounterPlusEnabled(int32_t value);
// The reactor's plus buttons stop once count × runs reaches the free allowance.
bool ReactorPlusEnabled(int32_t count, int32_t runs, int32_t freeAllowance);
// The unit pane keeps both counters in 1..99.
int32_t ClampUnitCounter(int32_t value);

// The installation pane's kinds: the picture, and the building kind (1..10) or convoy kind
// (0 transports, 1 escorts) it orders; -1 where it orders none of that.
struct InstallationKind {
  int32_t kind;
  const char* picture;
  int32_t building;
  int32_t convoy;
};
// Any other kind shows the air base and orders nothing.
InstallationKind GetInstallationKind(int32_t kind);

// The queue's reactor levels: the series counts of the country's reactor orders.
int32_t CountReactorsInQueue(const Country& country);

// The six amounts (oil, energy, metal, rare materials, money, supplies) as the player sees
// them: positive what he delivers.
std::array<float, 6> TradeAmountsSeenBy(const Treaty& treaty, uint32_t player);
// The count bar's frame of an amount: a quarter of it, 0..9.
int32_t ResourceBarFrame(float amount);

// The screens order through the one request class of the rules.
using OrderRequest = DevelopmentRequest;
