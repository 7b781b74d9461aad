#include "country/AIEventRouter.h"

#include <vector>

#include "country/Country.h"
#include "events/SessionState.h"
#include "world/Area.h"

namespace {
std::vector<AIEventRouter::UnitNotice>& UnitSubscribers() {
  static std::vector<AIEventRouter::UnitNotice> subscribers;
  return subscribers;
}
}  // namespace

void AIEventRouter::SubscribeUnitNotices(UnitNotice notice) {
  if (notice) UnitSubscribers().push_back(notice);
}

void AIEventRouter::UnsubscribeUnitNotices(UnitNotice notice) {
  auto& subscribers = UnitSubscribers();
  for (auto it = subscribers.begin(); it != subscribers.end(); ++it)
    if (*it == notice) {
      subscribers.erase(it);
      return;
    }
}

void AIEventRouter::BroadcastUnit(uint32_t kind, Unit* unit) {
  if (!unit || !IsAuthority()) return;
  // A copy: a subscriber may unsubscribe while it is told.
  const std::vector<UnitNotice> subscribers = UnitSubscribers();
  for (UnitNotice notice : subscribers) notice(kind, unit);
}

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
