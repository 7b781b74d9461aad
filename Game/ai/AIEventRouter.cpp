#include "ai/AIEventRouter.h"

#include "country/Country.h"
#include "world/Area.h"

// No agents subscribe yet.
void AIEventRouter::ReplayWars() {}

void AIEventRouter::Broadcast2(uint32_t /*kind*/, uint32_t /*first*/, uint32_t /*second*/) {}

namespace {

bool IsComputerRun(const Country* country) { return country && country->IsComputerControlled(); }

}  // namespace

// PENDING(king): the King's sea-area lists and the plans' targets; only computer-run
// countries are told.
void AIEventRouter::NotifySeaAreaAdded(CountryArea* area, SeaArea* sea) {
  if (!area || !sea || !IsComputerRun(area->GetController())) return;
}

void AIEventRouter::NotifySeaAreaRemoved(CountryArea* area, SeaArea* sea) {
  if (!area || !sea || !IsComputerRun(area->GetController())) return;
}

void AIEventRouter::NotifyTargetGone(Country* country, CountryArea* area) {
  if (!area || !IsComputerRun(country)) return;
}
