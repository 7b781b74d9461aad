// The clock's upkeep of a province: tallies and control every hour; regrowth, repair, supply,
// revolt and the loss of empty provinces every day; the revolt decay every month.
#include <algorithm>

#include "events/SessionState.h"
#include "rules/ProvinceImprovement.h"
#include "world/Province.h"

namespace {

void RecountAirBase(ProvinceImprovement* slot) {
  if (slot && slot->IsAirBase()) static_cast<AirBase*>(slot)->UpdateStationedWings();
}

}  // namespace

void Province::OnHour() {
  if (GetGameDate().GetHour() == 0) fuel_delivered_today = supply_delivered_today = 0.0f;
  if (!owner) return;
  CheckControlHourly();
  RecountAirBase(airBaseSlot);
}

void Province::OnDay() {
  if (IsSea()) return;
  const float g = (GetInfrastructure() + 0.1f) * 0.33f;
  oil = std::min(oil + g, max_oil);
  energy = std::min(energy + g, max_energy);
  rare_materials = std::min(rare_materials + g, max_rare_materials);
  metal = std::min(metal + g, max_metal);
  RepairImprovements();
  if (GetGameDate().GetDay() % 7 == 0) UpdateSupplyLink();
  UpdateRevoltRisk();
  CheckEmptyProvinceDaily();
}

void Province::OnMonth() {
  DecayRevoltRisk();
  UpdateBorderValue();
}

// Plain field writes: the countries' lists were filled by the scenario.
void Province::OnGameStarted() {
  if ((owner && !controller) || (controller && !owner)) NoteBorderChanged();
  if (owner && !controller) controller = owner;
  if (controller && !owner) owner = controller;
  UpdateBorderValue();
  RecountAirBase(airBaseSlot);
}
