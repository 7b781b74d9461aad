// The Admiral's convoy war: sea areas where its convoys sail and are attacked are scored and
// guarded by ASW plans; wolfpacks raid where enemy convoys sail and few enemy escorts hunt.
#include <algorithm>
#include <cmath>

#include "ai/agents/Admiral.h"
#include "ai/agents/AdmiralShared.h"
#include "ai/agents/King.h"
#include "ai/plans/NavalAswPlan.h"
#include "core/Log.h"
#include "country/WarRecord.h"
#include "events/SessionState.h"
#include "platform/GameRandom.h"
#include "world/Geography.h"

using namespace admiral;

namespace {

constexpr int32_t kRaidingDays = 14;

GameDate EndOfTime() { return GameDate(1, 1, 1, 9999); }

Province* FirstProvince(int32_t area) {
  if (area < 0 || area >= kAreaCount) return nullptr;
  const ListNode<Province*>* n = AreaProvinces[area].GetHead();
  while (n && (n->deleted || !n->value)) n = n->next;
  return n ? n->value : nullptr;
}

// The sea areas' province lists as an index over them was built: taken again when an area's
// list or the sea layout (which also moves with the provinces the map leaves out) changes.
// The filing epoch answers first; only when some province list changed are the areas' own
// versions read.
class SeaAreaStamp {
 public:
  bool IsCurrent() const {
    if (areaVersions.empty() || layout != Province::GetSeaLayoutEpoch()) return false;
    if (filing == ProvinceFiling::GetEpoch()) return true;
    for (int32_t area = kFirstSeaArea; area < kAreaCount; ++area)
      if (AreaProvinces[area].GetVersion() != areaVersions[static_cast<size_t>(area - kFirstSeaArea)])
        return false;
    filing = ProvinceFiling::GetEpoch();  // another list changed, not a sea area's
    return true;
  }
  void Take() {
    areaVersions.clear();
    for (int32_t area = kFirstSeaArea; area < kAreaCount; ++area)
      areaVersions.push_back(AreaProvinces[area].GetVersion());
    layout = Province::GetSeaLayoutEpoch();
    filing = ProvinceFiling::GetEpoch();
  }

 private:
  std::vector<uint64_t> areaVersions;
  uint32_t layout = 0;
  mutable uint64_t filing = 0;
};

// The convoy countries listed in the provinces of each sea area, each once, in the order first
// met: once of the shown provinces, once of all of them. Convoy lists are filled as a game is
// read and only a few sea provinces have one: the wolfpacks' and the ASW areas' scoring weigh
// these instead of reading every sea province for each country at war. Besides, each area's
// latest convoy date. Taken again when the sea areas, the convoy lists or (the dates) a convoy
// date change.
class SeaConvoyIndex {
 public:
  // Current as to the convoy lists; the dates may be old.
  static const SeaConvoyIndex& Current() { return Refreshed(false); }
  // Current as to the lists and the dates.
  static const SeaConvoyIndex& CurrentWithDates() { return Refreshed(true); }

  // The sea areas whose shown provinces list a convoy country, in area order.
  const std::vector<int32_t>& ListingAreas() const { return listingAreas; }

  // Whether a country of the area's convoy lists is at war with the country.
  bool ListsEnemyOf(const Country& country, int32_t area) const {
    const auto at = static_cast<size_t>(area - kFirstSeaArea);
    for (uint32_t i = shown.first[at]; i < shown.first[at + 1]; ++i)
      if (IsAtWarRecord(country, shown.countries[i])) return true;
    return false;
  }

  // Whether the area's ASW score may be above 0 for the country: a province lists the country
  // or one it shares an alliance with, or had a convoy event less than 5 days before today.
  bool MayNeedAsw(const Country& country, int32_t area, const GameDate& today) const {
    const auto at = static_cast<size_t>(area - kFirstSeaArea);
    if (5 - (DayCount(today) - latest[at]) > 0) return true;
    const uint32_t self = country.GetIndex();
    for (uint32_t i = all.first[at]; i < all.first[at + 1]; ++i)
      if (all.countries[i] == self || country.GetRelationFlag37(all.countries[i])) return true;
    return false;
  }

 private:
  struct Lists {
    std::vector<uint32_t> first;  // each sea area's first entry, and the end
    std::vector<uint32_t> countries;
  };

  static SeaConvoyIndex& Refreshed(bool dates) {
    static SeaConvoyIndex index;
    if (!index.stamp.IsCurrent()) {
      index.stamp.Take();
      index.BuildLists();
      index.BuildDates();
    } else {
      if (index.convoyEpoch != Province::GetConvoyCountriesEpoch()) index.BuildLists();
      if (dates && index.dateEpoch != Province::GetConvoyDateEpoch()) index.BuildDates();
    }
    return index;
  }

  static int32_t DayCount(const GameDate& date) { return date.day + 30 * (date.month + 12 * date.year); }

  static void Add(std::vector<uint32_t>& countries, size_t start, const Province& p) {
    for (const ListNode<uint32_t>* c = p.convoy_countries.GetHead(); c; c = c->next)
      if (!c->deleted && std::find(countries.begin() + static_cast<std::ptrdiff_t>(start), countries.end(),
                                   c->value) == countries.end())
        countries.push_back(c->value);
  }

  void BuildLists() {
    shown = {};
    all = {};
    listingAreas.clear();
    for (int32_t area = kFirstSeaArea; area < kAreaCount; ++area) {
      const auto shownStart = shown.countries.size();
      const auto allStart = all.countries.size();
      shown.first.push_back(static_cast<uint32_t>(shownStart));
      all.first.push_back(static_cast<uint32_t>(allStart));
      for (const ListNode<Province*>* n = AreaProvinces[area].GetHead(); n; n = n->next) {
        const Province* p = n->deleted ? nullptr : n->value;
        if (!p) continue;
        if (!p->hidden) Add(shown.countries, shownStart, *p);
        Add(all.countries, allStart, *p);
      }
      if (shown.countries.size() > shownStart) listingAreas.push_back(area);
    }
    shown.first.push_back(static_cast<uint32_t>(shown.countries.size()));
    all.first.push_back(static_cast<uint32_t>(all.countries.size()));
    convoyEpoch = Province::GetConvoyCountriesEpoch();
  }

  void BuildDates() {
    latest.assign(static_cast<size_t>(kAreaCount - kFirstSeaArea), INT32_MIN / 2);
    for (int32_t area = kFirstSeaArea; area < kAreaCount; ++area) {
      int32_t& day = latest[static_cast<size_t>(area - kFirstSeaArea)];
      for (const ListNode<Province*>* n = AreaProvinces[area].GetHead(); n; n = n->next)
        if (const Province* p = n->deleted ? nullptr : n->value) day = std::max(day, DayCount(p->convoy));
    }
    dateEpoch = Province::GetConvoyDateEpoch();
  }

  SeaAreaStamp stamp;
  Lists shown;
  Lists all;
  std::vector<int32_t> listingAreas;
  std::vector<int32_t> latest;  // of each sea area's convoy dates, as a day count
  uint32_t convoyEpoch = 0;
  uint32_t dateEpoch = 0;
};

}  // namespace

float Admiral::GetAswAreaScore(int32_t area) const {
  if (!country || area < 0 || area >= kAreaCount) return 0.0f;
  const GameDate today = GetGameDate();
  const uint32_t self = country->GetIndex();
  float s = 0.0f;
  for (const ListNode<Province*>* n = AreaProvinces[area].GetHead(); n; n = n->next) {
    Province* p = n->deleted ? nullptr : n->value;
    if (!p) continue;
    for (const ListNode<uint32_t>* c = p->convoy_countries.GetHead(); c; c = c->next) {
      if (c->deleted) continue;
      if (c->value == self)
        s += 5.0f;
      else if (country->GetRelationFlag37(c->value))
        s += 1.0f;
    }
    if (s > 0.0f)
      ForUnitsIn(p, [&](Unit& unit) {
        if (unit.mission.GetKind() == MISSION_CONVOY_RAIDING && unit.owner &&
            country->IsAtWarWith(unit.owner->GetIndex()))
          s += static_cast<float>(ShipCount(unit));
      });
    const int32_t d = 5 - DaysBetween(p->convoy, today);
    if (d > 0) s += 4.0f * static_cast<float>(d);
  }
  return s;
}

void Admiral::AddAswArea(int32_t area) {
  const float s = GetAswAreaScore(area);
  if (s <= 0.0f) return;
  for (const ListNode<CAIAgent*>* n = children.GetHead(); n; n = n->next) {
    auto* plan = n->deleted ? nullptr : dynamic_cast<NavalAswPlan*>(n->value);
    if (plan && plan->GetTargetProvince() && plan->GetTargetProvince()->area == area) return;
  }
  for (const AswArea& record : aswAreas)
    if (record.area == area) return;
  auto at = std::find_if(aswAreas.begin(), aswAreas.end(), [s](const AswArea& r) { return r.score < s; });
  aswAreas.insert(at, AswArea{area, s});
}

void Admiral::CollectAswAreas() {
  aswAreas.clear();
  if (!country || !country->GetCapitalArea()) return;
  const SeaConvoyIndex& convoys = SeaConvoyIndex::CurrentWithDates();
  const GameDate today = GetGameDate();
  for (int32_t area = kFirstSeaArea; area < kAreaCount; ++area)
    if (convoys.MayNeedAsw(*country, area, today) && !IgnoresArea(area) && !AreaProvinces[area].IsEmpty())
      AddAswArea(area);
}

void Admiral::NotifyConvoyAttacked(Country* convoyOwner, Province* province) {
  (void)convoyOwner;
  if (active && province) AddAswArea(province->area);
}

void Admiral::ReviewAswPlan(NavalAswPlan* plan) {
  if (!plan || !plan->GetTargetProvince()) return;
  const int32_t current = plan->GetTargetProvince()->area;
  const float s = GetAswAreaScore(current);
  if (aswAreas.empty()) {
    if (s == 0.0f) plan->Cancel();
    return;
  }
  const AswArea best = aswAreas.front();
  Province* first = FirstProvince(best.area);
  if (s < best.score && first) {
    AILog("NAVAL: ASW - %s switches from defending %s to now defending %s.", country->GetName(), GetAreaText(current),
          GetAreaText(best.area));
    plan->SetTarget(first, nullptr);
    plan->SetPriority(best.score);
  }
}

void Admiral::LaunchAswPatrols() {
  if (!country) return;
  std::vector<NavalUnit*> ready;
  for (NavalUnit* fleet : Snapshot(aswFleets)) {
    const int32_t n = ShipCount(*fleet);
    if (n >= 2 && n <= 4 && !NeedsRefit(*fleet)) ready.push_back(fleet);
  }
  if (!ready.empty()) {
    std::vector<AswArea> records = aswAreas;
    for (const AswArea& record : records) {
      if (ready.empty()) break;
      if (record.score <= 0.0f) continue;
      Province* t = FirstProvince(record.area);
      NavalUnit* chosen = nullptr;
      float best = 1.0e11f;
      for (NavalUnit* fleet : ready) {
        const float d = t ? GetProvinceDistance(t->GetId(), fleet->location) : best;
        if (d < best) {
          best = d;
          chosen = fleet;
        }
      }
      if (chosen && Commands(chosen)) {
        auto* plan = new NavalAswPlan(GetOwner());
        plan->SetParent(this);
        plan->SetTarget(t, nullptr);
        plan->Activate();
        AddChild(plan);
        plan->SetPriority(record.score);
        plan->ReceiveFleet(chosen);
        AILog("NAVAL: %s starts a defensive plan for the seas around %s using %s.", country->GetName(),
              GetAreaText(record.area), chosen->GetName());
        ready.erase(std::find(ready.begin(), ready.end(), chosen));
        --aswFleetTarget;
      }
      aswAreas.erase(std::remove_if(aswAreas.begin(), aswAreas.end(),
                                    [&](const AswArea& r) { return r.area == record.area; }),
                     aswAreas.end());
    }
  }
  while (aswFleets.GetCount() > 1) {
    NavalUnit* first = aswFleets.GetHead()->value;
    aswFleets.RemoveNode(aswFleets.GetHead());
    if (first && !attackFleets.Contains(first)) attackFleets.AddTail(first);
  }
}

void Admiral::AssignWolfpacks() {
  if (!country) return;
  if (subFleets.GetCount() < homePorts.size())
    for (uint32_t port : homePorts) {
      NavalUnit* made = CreateFleet(port);
      if (!made) continue;
      AILog("NAVAL: %s -  Constructing a new WOLFPACK in %s", country->GetName(), GetProvince(port)->GetName());
      ReceiveFleet(made);
      if (!Commands(made)) continue;
      RemoveFromRoles(made);
      subFleets.AddTail(made);
      AILog("NAVAL: %s -  Reassigned WOLFPACK(%s)", country->GetName(), made->GetName());
    }
  if (!country->IsAtWar()) return;
  const uint32_t self = country->GetIndex();
  const SeaConvoyIndex& convoyLists = SeaConvoyIndex::Current();
  // Only sea areas may score: the others are never chosen.
  // Only enemy convoys score; the hunters there take away. An area without any never scores
  // above 0 and is left out unread, as is any other that does not score above 0: such an area
  // is never chosen nor kept. The others are listed in area order.
  std::vector<AswArea>& scores = wolfpackScores;
  scores.clear();
  for (int32_t area : convoyLists.ListingAreas()) {
    float s = 0.0f;
    if (convoyLists.ListsEnemyOf(*country, area))
      for (const ListNode<Province*>* n = AreaProvinces[area].GetHead(); n; n = n->next) {
        Province* p = n->deleted ? nullptr : n->value;
        // Off the scenario's map is what counts, not whether a local player's map draws it:
        // a game without one (a server, a headless run) raids as well.
        if (!p || p->hidden) continue;
        for (const ListNode<uint32_t>* c = p->convoy_countries.GetHead(); c; c = c->next)
          if (!c->deleted && country->IsAtWarWith(c->value)) s += 2.0f;
        ForUnitsIn(p, [&](Unit& unit) {
          if (unit.mission.GetKind() == MISSION_ASW && unit.owner && unit.owner->IsAtWarWith(self))
            s -= 0.8f * static_cast<float>(ShipCount(unit));
        });
      }
    // An area without a positive score is never chosen, ignored or not: only the others ask.
    if (s > 0.0f) {
      s += static_cast<float>(platform::AuthorityRand() % (static_cast<int32_t>(s) + 1));
      if (IgnoresArea(area)) s = -1.0f;
    }
    if (s > 0.0f) scores.push_back(AswArea{area, s});
  }
  const GameDate today = GetGameDate();
  std::vector<NavalUnit*>& candidates = scratch.wolfpackCandidates;
  candidates.clear();
  for (NavalUnit* w : scratch.wolfpacks.Live(subFleets)) {
    const Province* target = GetProvince(w->mission.target);
    const int32_t a = target ? target->area : 0;
    // An area once kept no longer answers to its index.
    const auto at = std::find_if(scores.begin(), scores.end(), [a](const AswArea& r) { return r.area == a; });
    AswArea* record = at != scores.end() && a > kNoArea ? &*at : nullptr;
    const bool areaScores = record && record->score > 0.0f;
    if (!NeedsRefit(*w)) {
      if (w->mission.GetKind() == MISSION_CONVOY_RAIDING && DaysBetween(w->mission.startdate, today) < kRaidingDays &&
          areaScores) {
        record->area = kNoArea;
      } else {
        candidates.push_back(w);
      }
    } else if (IsSeaProvince(w->GetProvince())) {
      if (w->mission.GetKind() == MISSION_CONVOY_RAIDING) w->mission.IssueNoMission(w);
      const Province* base = GetProvince(w->base);
      if (Commands(w) && !w->IsMoving() && base && base->GetNavalBase()) Send(w, w->base);
    }
  }
  const auto usable = [](const AswArea& r) {
    return r.score > 0.0f && r.area > kNoArea && !AreaProvinces[r.area].IsEmpty();
  };
  // Only usable areas are ever chosen, and an area once chosen is marked unusable: the few
  // usable ones alone are ranked. Whole scores rank them; ties keep their index order on
  // every machine.
  std::erase_if(scores, [&](const AswArea& r) { return !usable(r); });
  std::stable_sort(scores.begin(), scores.end(), [](const AswArea& x, const AswArea& y) {
    return std::trunc(x.score) > std::trunc(y.score);
  });
  const auto order = [&](NavalUnit* w, uint32_t kind, uint32_t targetId, bool byDay, bool byNight) {
    w->mission.IssueOrder(w, kind, targetId, 0.2f, byDay ? 1 : 0, byNight ? 1 : 0, today, EndOfTime(), 1);
  };
  std::vector<NavalUnit*>& remaining = scratch.wolfpacksLeft;
  remaining.clear();
  for (NavalUnit* w : candidates) {
    if (!Commands(w) || w->mission.GetKind() == MISSION_REBASE || w->divisions.IsEmpty()) {
      remaining.push_back(w);
      continue;
    }
    AswArea* found = nullptr;
    for (AswArea& r : scores) {
      if (!usable(r)) continue;
      const Province* t = FirstProvince(r.area);
      if (t && w->IsProvinceInRange(t->GetId(), MISSION_CONVOY_RAIDING)) {
        found = &r;
        break;
      }
    }
    if (!found) {
      remaining.push_back(w);
      continue;
    }
    const Province* t = FirstProvince(found->area);
    AILog("NAVAL: %s assigns %s(%d ships) on wolfpack duty in %s.", country->GetName(), w->GetName(), ShipCount(*w),
          GetAreaText(found->area));
    order(w, MISSION_CONVOY_RAIDING, t->GetId(), false, true);
    found->area = kNoArea;
  }
  for (NavalUnit* w : remaining) {
    if (!Commands(w) || w->mission.GetKind() == MISSION_REBASE || w->divisions.IsEmpty()) continue;
    AswArea* found = nullptr;
    for (AswArea& r : scores)
      if (usable(r)) {
        found = &r;
        break;
      }
    const Province* t = found ? FirstProvince(found->area) : nullptr;
    if (!t) break;
    float best = 999999.0f;
    uint32_t port = 0;
    for (uint32_t home : homePorts) {
      const Province* p = GetProvince(home);
      const float d = p ? p->GetNavalDistance(t->GetId()) : best;
      if (d < best) {
        best = d;
        port = home;
      }
    }
    // Without a home port there is nowhere to rebase to: no order for province 0.
    if (port == 0) continue;
    if (port == w->base) {
      AILog("NAVAL: %s assigns %s(%d ships) on wolfpack duty in %s. (CHEAT ON RANGE)", country->GetName(),
            w->GetName(), ShipCount(*w), GetAreaText(found->area));
      order(w, MISSION_CONVOY_RAIDING, t->GetId(), false, true);
    } else {
      AILog("NAVAL: %s rebases %s(%d ships) to %s for future wolfpack duty from %s.)", country->GetName(),
            w->GetName(), ShipCount(*w), GetProvince(port)->GetName(), GetAreaText(found->area));
      order(w, MISSION_REBASE, port, true, false);
    }
    found->area = kNoArea;
  }
}
