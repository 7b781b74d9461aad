#include "country/AIEventRouter.h"

#include <algorithm>
#include <vector>

#include "country/Country.h"
#include "events/SessionState.h"
#include "world/Area.h"

namespace {

// One channel's subscribers.
template <class Notice>
std::vector<Notice>& Subscribers() {
  static std::vector<Notice> subscribers;
  return subscribers;
}

template <class Notice>
void Subscribe(Notice notice) {
  if (notice) Subscribers<Notice>().push_back(notice);
}

template <class Notice>
void Unsubscribe(Notice notice) {
  auto& subscribers = Subscribers<Notice>();
  auto it = std::find(subscribers.begin(), subscribers.end(), notice);
  if (it != subscribers.end()) subscribers.erase(it);
}

// A copy: a subscriber may unsubscribe while it is told.
template <class Notice, class... Args>
void Tell(Args... args) {
  const std::vector<Notice> subscribers = Subscribers<Notice>();
  for (Notice notice : subscribers) notice(args...);
}

// The deletion channel has the unit notices' signature: a type of its own keeps it apart.
struct DeletionNotice {
  AIEventRouter::UnitNotice notice;
  bool operator==(const DeletionNotice&) const = default;
  explicit operator bool() const { return notice != nullptr; }
  void operator()(uint32_t kind, Unit* unit) const { notice(kind, unit); }
};

bool IsComputerRun(const Country* country) { return country && country->IsComputerControlled(); }

}  // namespace

void AIEventRouter::SubscribeUnitNotices(UnitNotice notice) { Subscribe(notice); }
void AIEventRouter::UnsubscribeUnitNotices(UnitNotice notice) { Unsubscribe(notice); }

void AIEventRouter::BroadcastUnit(uint32_t kind, Unit* unit) {
  if (!unit || !IsAuthority()) return;
  Tell<UnitNotice>(kind, unit);
}

void AIEventRouter::SubscribeDeletionNotices(UnitNotice notice) { Subscribe(DeletionNotice{notice}); }
void AIEventRouter::UnsubscribeDeletionNotices(UnitNotice notice) { Unsubscribe(DeletionNotice{notice}); }

void AIEventRouter::NotifyDeleted(uint32_t kind, Unit* unit) {
  if (!unit || !IsAuthority()) return;
  Tell<DeletionNotice>(kind, unit);
}

void AIEventRouter::SubscribeValueNotices(ValueNotice notice) { Subscribe(notice); }
void AIEventRouter::UnsubscribeValueNotices(ValueNotice notice) { Unsubscribe(notice); }

void AIEventRouter::Broadcast2(uint32_t kind, uint32_t first, uint32_t second) {
  Tell<ValueNotice>(kind, first, second);
}

void AIEventRouter::SubscribeSeaAreaNotices(SeaAreaNotice notice) { Subscribe(notice); }
void AIEventRouter::UnsubscribeSeaAreaNotices(SeaAreaNotice notice) { Unsubscribe(notice); }

void AIEventRouter::NotifySeaAreaAdded(CountryArea* area, SeaArea* sea) {
  if (!area || !sea || !IsComputerRun(area->GetController())) return;
  Tell<SeaAreaNotice>(true, area, sea);
}

void AIEventRouter::NotifySeaAreaRemoved(CountryArea* area, SeaArea* sea) {
  if (!area || !sea || !IsComputerRun(area->GetController())) return;
  Tell<SeaAreaNotice>(false, area, sea);
}

void AIEventRouter::SubscribeTargetNotices(TargetNotice notice) { Subscribe(notice); }
void AIEventRouter::UnsubscribeTargetNotices(TargetNotice notice) { Unsubscribe(notice); }

void AIEventRouter::NotifyTargetGone(Country* country, CountryArea* area) {
  if (!area || !IsComputerRun(country)) return;
  Tell<TargetNotice>(country, area);
}

// PENDING(agents): no agent keeps a list of wars yet.
void AIEventRouter::ReplayWars() {}
