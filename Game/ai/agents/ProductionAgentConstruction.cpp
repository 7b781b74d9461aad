// The production agent's construction: a budget from the production share, wishes for new
// improvement levels from the preferences, convoys ordered at once, and the wishes ordered in
// random order until the budget is spent. Only the ids of the provinces held are kept between
// calls.
#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstddef>
#include <vector>

#include "ai/agents/ProductionAgent.h"
#include "core/Identity.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "events/SessionState.h"
#include "platform/GameRandom.h"
#include "rules/CostTables.h"
#include "rules/Development.h"
#include "rules/DevelopmentRequest.h"
#include "rules/ProvinceImprovement.h"
#include "world/Province.h"

namespace {

constexpr int32_t kKinds = 11;
enum : int32_t {
  kIndustryKind = 1, kCoastalKind = 2, kLandFortKind = 3, kAntiAirKind = 4, kAirBaseKind = 6,
  kNavalBaseKind = 7, kRadarKind = 8, kReactorKind = 9, kRocketKind = 10,
};

struct ConstructionWish {
  int32_t kind = 0;
  float levels = 0.0f;
  int32_t province = 0;
};

struct Candidate {
  float score = 0.0f;
  uint32_t province = 0;
};

bool Listed(const std::vector<int32_t>& list, uint32_t id) {
  return std::find(list.begin(), list.end(), static_cast<int32_t>(id)) != list.end();
}

float BaseLevel(const Province& p, int32_t kind) {
  const ProvinceImprovement* improvement = p.GetImprovement(kind);
  return improvement ? improvement->baseLevel : 0.0f;
}

// Sorted downwards; a candidate goes before the first with a strictly lower score, so equal
// scores keep the order they came in (a stable sort gives exactly that).
// Short lists are sorted in place, without the stable sort's buffer.
void SortDown(std::vector<Candidate>& list) {
  if (list.size() > 48) {
    std::stable_sort(list.begin(), list.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    return;
  }
  for (size_t i = 1; i < list.size(); ++i) {
    const Candidate x = list[i];
    size_t j = i;
    for (; j > 0 && list[j - 1].score < x.score; --j) list[j] = list[j - 1];
    list[j] = x;
  }
}

}  // namespace

int32_t ProductionAgent::GetMaxLevelsPerOrder(int32_t ic) { return std::clamp(ic / 50, 1, 10); }

int32_t ProductionAgent::GetLevelsByBuildTime(int32_t days) { return std::max(days > 0 ? 360 / days : 1, 1); }

void ProductionAgent::PlanConstruction() {
  if (!country || !country->ai_preferences) return;
  Country& c = *country;
  const ConstructionPrefs& prefs = c.ai_preferences->construction;
  const MilitaryPrefs& military = c.ai_preferences->military;
  const bool atWar = c.IsAtWar();
  const int32_t ic = c.GetIC();
  const float budget = static_cast<float>(ic) * (c.production + 0.05f) * prefs.max_factor;
  float used = 0.0f;
  int32_t inProgress[kKinds] = {};
  int32_t transportsInProduction = 0, escortsInProduction = 0;
  // Unfinished construction of a kind in one province. The orders stand still until the wishes
  // are placed, so they are gathered once, not once for each province asked about.
  struct Building {
    int32_t kind;
    uint32_t province;
    int32_t size;
  };
  std::vector<Building> buildings;
  for (const ProductionPassIndex::Entry& e : liveOrders.Of(c.developments)) {
    const Development* d = e.order;
    const BuildKind kind = e.kind;
    if (kind == BuildKind::kBuilding) {
      const auto* building = static_cast<const ProvinceDevelopment*>(d);
      if (d->IsSeriesFinished()) continue;
      used += d->cost;
      if (building->kind < static_cast<uint32_t>(kKinds))
        inProgress[building->kind] += static_cast<int32_t>(d->size) - d->done;
      buildings.push_back(
          {static_cast<int32_t>(building->kind), static_cast<uint32_t>(building->province), d->size});
    } else if (kind == BuildKind::kConvoy) {
      const auto* convoy = static_cast<const ConvoyDevelopment*>(d);
      const auto amount = static_cast<int32_t>(GetConvoyCostEntry(static_cast<int32_t>(convoy->kind)).size *
                                               static_cast<float>(d->size));
      (convoy->kind == 0 ? transportsInProduction : escortsInProduction) += amount;
    }
  }
  const float free = budget - used;
  if (free <= 0.0f) return;
  const int32_t maxPerOrder = GetMaxLevelsPerOrder(ic);
  int32_t cap[kKinds];
  for (int32_t k = 0; k < kKinds; ++k) cap[k] = GetLevelsByBuildTime(GetBuildingTime(k));
  const auto wanted = [&](int32_t mode, int32_t kind) {
    const bool when = mode == kBuildAlways || (mode == kBuildAtWar && atWar) || (mode == kBuildNotAtWar && !atWar);
    return when && c.allowed_buildings[kind] != 0;
  };
  const auto built = [&](int32_t kind, uint32_t province) {
    int32_t sum = 0;
    for (const Building& b : buildings)
      if (b.kind == kind && b.province == province) sum += b.size;
    return sum;
  };
  std::vector<ConstructionWish> wishes;

  // Reactor and test site: one place for the whole country. The level walks every owned
  // province: it is asked only of a kind that is wanted and not under way.
  const auto single = [&](int32_t kind, int32_t mode, int32_t (Country::*level)() const, int32_t maxLevel,
                          int32_t place) {
    if (!wanted(mode, kind) || inProgress[kind] >= 1) return;
    const int32_t current = (c.*level)() + inProgress[kind];
    const int32_t want = std::min(maxLevel, 10) - current;
    if (want <= 0) return;
    int32_t province = place;
    if (current - inProgress[kind] > 0) {
      for (const ListNode<uint32_t>* n = c.owned_provinces.GetHead(); n; n = n->next)
        if (const Province* p = n->deleted ? nullptr : GetProvince(n->value); p && BaseLevel(*p, kind) > 0.0f) {
          province = static_cast<int32_t>(p->GetId());
          break;
        }
    } else if (place < 1) {
      province = static_cast<int32_t>(c.GetCapital());
    }
    const int32_t levels = std::min({cap[kind], maxPerOrder, want, 10 - current});
    if (levels > 0) wishes.push_back({kind, static_cast<float>(levels), province});
  };
  single(kReactorKind, prefs.nuclear_reactor, &Country::GetNuclearReactorLevel, prefs.max_nuclear,
         prefs.nuclear_reactor_prov);
  single(kRocketKind, prefs.rocket_test, &Country::GetRocketTestSiteLevel, prefs.max_rocket,
         prefs.rocket_test_prov);

  // Industry.
  {
    int32_t w = std::min({static_cast<int32_t>(0.5f * (c.GetResourceIncome(1) - c.GetResourceExpense(1))),
                          static_cast<int32_t>(c.GetResourceIncome(2) - c.GetResourceExpense(2)),
                          static_cast<int32_t>(2.0f * (c.GetResourceIncome(3) - c.GetResourceExpense(3)))});
    const int32_t year = GetGameDate().year;
    if (year < prefs.force_ic_until) w = std::max(ic / 10, 1);
    if (c.manpower < 20.0f || year > prefs.ic_end_year) w = 0;
    w -= inProgress[kIndustryKind];
    if (!c.allowed_buildings[kIndustryKind]) w = 0;
    const float cost = GetBuildingCost(kIndustryKind);
    // Free industry is bounded by the wish alone.
    int32_t affordable = cost > 0.0f ? static_cast<int32_t>(std::lround(free / cost)) : w;
    // A budget that buys no level takes no candidate: the provinces are not walked for one.
    if (w > 0 && affordable > 0 && (!atWar || prefs.ic_at_war)) {
      std::vector<Candidate> list;
      for (const uint32_t id : controlledIds.Live(c.controlled_provinces)) {
        const Province* p = GetProvince(id);
        if (!p) continue;
        // The listed id is the record's own: its first line is not read for it.
        float score = -p->GetBaseIndustry();
        if (Listed(prefs.IC_provs, id)) score += 1000.0f;
        if (p->IsNationalOf(&c)) score += 200.0f;
        if (built(kIndustryKind, id) > 0) score -= 1300.0f;
        if (score > 0.0f) list.push_back({score, id});
      }
      SortDown(list);
      const int32_t capIC = std::min(cap[kIndustryKind], maxPerOrder);
      for (const Candidate& candidate : list) {
        if (w <= 0 || affordable <= 0) break;
        const Province* p = GetProvince(candidate.province);
        const int32_t levels = std::min({capIC, static_cast<int32_t>(100.0f - (p ? p->GetBaseIndustry() : 0.0f)), w});
        if (levels <= 0) continue;
        wishes.push_back({kIndustryKind, static_cast<float>(levels), static_cast<int32_t>(candidate.province)});
        w -= levels;
        affordable -= levels;
      }
    }
  }

  // Anti-aircraft in the best industrial provinces.
  if (wanted(prefs.AA_batteries, kAntiAirKind)) {
    std::vector<Candidate> list;
    for (const uint32_t id : controlledIds.Live(c.controlled_provinces)) {
      const Province* p = GetProvince(id);
      if (!p || BaseLevel(*p, kAntiAirKind) >= 10.0f) continue;
      float score = p->GetBaseIndustry() - p->GetAntiAirLevel();
      if (Listed(prefs.IC_provs, id)) score += 1000.0f;
      if (p->IsNationalOf(&c)) score += 200.0f;
      if (score > 200.0f) list.push_back({score, id});
    }
    SortDown(list);
    const int32_t capAA = std::min(cap[kAntiAirKind], maxPerOrder);
    const size_t take = std::min(list.size(), std::max<size_t>(1, list.size() / 3));
    for (size_t i = 0; i < take; ++i) {
      const Province* p = GetProvince(list[i].province);
      const int32_t levels = std::min(capAA, static_cast<int32_t>(10.0f - (p ? BaseLevel(*p, kAntiAirKind) : 0.0f)));
      if (levels > 0) wishes.push_back({kAntiAirKind, static_cast<float>(levels), static_cast<int32_t>(list[i].province)});
    }
  }

  // Forts, radar and bases, province by province. A kind wished for only in listed provinces
  // asks nothing of the others: when no kind looks at the province itself, only the listed
  // ones are read, and none at all when nothing is listed.
  const bool landForts = wanted(prefs.land_fort, kLandFortKind);
  const bool coastalForts = wanted(prefs.coastal_fort, kCoastalKind);
  const bool radars = wanted(prefs.radar_station, kRadarKind) && !prefs.radar_provs.empty();
  const bool airBases = wanted(prefs.air_base, kAirBaseKind) && !prefs.air_base_provs.empty();
  const bool navalBases = wanted(prefs.naval_base, kNavalBaseKind) && !prefs.naval_base_provs.empty();
  const bool everyProvince = coastalForts || (landForts && !prefs.fort_borders.empty());
  const auto listed = [&](uint32_t id) {
    return (landForts && Listed(prefs.fort_provs, id)) || (radars && Listed(prefs.radar_provs, id)) ||
           (airBases && Listed(prefs.air_base_provs, id)) ||
           (navalBases && Listed(prefs.naval_base_provs, id));
  };
  const bool anyListed = (landForts && !prefs.fort_provs.empty()) || radars || airBases || navalBases;
  // The listed provinces of the map as bits: a province held is tested once, not against each
  // list; an id beyond the map is asked of the lists.
  std::bitset<kProvinceCount> listedBits;
  if (!everyProvince && anyListed) {
    const auto mark = [&](bool asked, const std::vector<int32_t>& list) {
      if (asked)
        for (int32_t id : list)
          if (id >= 0 && static_cast<uint32_t>(id) < kProvinceCount) listedBits.set(static_cast<size_t>(id));
    };
    mark(landForts, prefs.fort_provs);
    mark(radars, prefs.radar_provs);
    mark(airBases, prefs.air_base_provs);
    mark(navalBases, prefs.naval_base_provs);
  }
  static const std::vector<uint32_t> kNone;
  for (const uint32_t held :
       everyProvince || anyListed ? controlledIds.Live(c.controlled_provinces) : kNone) {
    if (!everyProvince && !(held < kProvinceCount ? listedBits.test(held) : listed(held))) continue;
    const Province* p = GetProvince(held);
    if (!p || p->HasNoInfrastructure()) continue;
    const uint32_t id = p->GetId();
    const auto add = [&](int32_t kind, int32_t want) {
      if (want > 0) wishes.push_back({kind, static_cast<float>(std::min(cap[kind], want)), static_cast<int32_t>(id)});
    };
    if (landForts) {
      bool qualifies = false;
      for (int32_t i = 0; !prefs.fort_borders.empty() && i < p->neighbour_count && !qualifies; ++i)
        if (const Province* next = GetProvince(static_cast<uint32_t>(p->neighbours[i].id)); next && next->controller)
          qualifies = std::find(prefs.fort_borders.begin(), prefs.fort_borders.end(), next->controller->GetIndex()) !=
                      prefs.fort_borders.end();
      if (!qualifies) qualifies = Listed(prefs.fort_provs, id);
      if (qualifies)
        add(kLandFortKind, std::min(prefs.max_land_level, 10) -
                               static_cast<int32_t>(p->GetLandFortLevel() + static_cast<float>(built(kLandFortKind, id))));
    }
    if (coastalForts && p->coastal) {
      const bool qualifies = prefs.coastal_fort_provs.empty() ? p->beaches > 0 : Listed(prefs.coastal_fort_provs, id);
      if (qualifies)
        add(kCoastalKind, std::min(prefs.max_coastal_level, 10) -
                              static_cast<int32_t>(p->GetCoastalFortLevel() + static_cast<float>(built(kCoastalKind, id))));
    }
    const auto byList = [&](int32_t kind, int32_t mode, const std::vector<int32_t>& list, int32_t maxLevel) {
      if (wanted(mode, kind) && Listed(list, id))
        add(kind, std::min(maxLevel, 10) - static_cast<int32_t>(BaseLevel(*p, kind) + static_cast<float>(built(kind, id))));
    };
    byList(kRadarKind, prefs.radar_station, prefs.radar_provs, prefs.max_radar);
    byList(kAirBaseKind, prefs.air_base, prefs.air_base_provs, prefs.max_air_base);
    byList(kNavalBaseKind, prefs.naval_base, prefs.naval_base_provs, prefs.max_naval_base);
  }

  // Convoys, outside the budget.
  if (c.port_count > 0 && c.tracked_objects.GetCount() > 1) {
    const int32_t have = static_cast<int32_t>(c.transports) + transportsInProduction;
    const float extra = atWar ? military.extra_convoys_war : military.extra_convoys_peace;
    const auto base = static_cast<float>(c.transports_in_use);
    const float need = base * extra + base - static_cast<float>(have);
    const float transportSize = GetConvoyCostEntry(0).size, escortSize = GetConvoyCostEntry(1).size;
    // A convoy that counts for nothing is never ordered.
    const int32_t transports = transportSize > 0.0f ? static_cast<int32_t>(std::lround(need / transportSize)) : 0;
    const int32_t escorts = escortSize > 0.0f ? static_cast<int32_t>(std::lround(need * 0.25f / escortSize)) : 0;
    const int32_t batch = atWar ? military.max_batch_war : military.max_batch_peace;
    int32_t runs = 1, count = transports;
    // The days depend on the country's tables alone, which nothing here changes: each asked once.
    const int32_t oneDays = c.GetConvoyBuildDays(0, 1);
    const int32_t allDays = c.GetConvoyBuildDays(0, transports);
    if (allDays > batch) {
      count = batch / (oneDays + 1);
      runs = batch > 0 ? std::max(1, allDays / batch) : 1;
    }
    if ((count == transports ? allDays : c.GetConvoyBuildDays(0, count)) > batch)
      count = batch / (oneDays + 1);
    const auto order = [&](int32_t kind, int32_t number) {
      DevelopmentRequest request(NewTypedId());
      request.type = static_cast<int8_t>(kind);
      request.size = static_cast<uint8_t>(std::clamp(number, 1, 255));
      request.days = c.GetConvoyBuildDays(kind, number);
      request.cost = GetConvoyCost(kind);
      request.manpower = GetConvoyManpower(kind);
      c.PostStartConvoyDevelopment(request);
    };
    if (count > 0 && transportsInProduction < 40)
      for (int32_t r = 0; r < runs; ++r) order(0, count);
    if (escorts > 0 && escortsInProduction < 20) order(1, escorts);
  }

  // The wishes, in random order, while the budget lasts.
  while (used < budget && !wishes.empty()) {
    const size_t at = static_cast<size_t>(platform::AuthorityRand()) % wishes.size();
    const ConstructionWish wish = wishes[at];
    wishes.erase(wishes.begin() + static_cast<std::ptrdiff_t>(at));
    const Province* p = GetProvince(static_cast<uint32_t>(wish.province));
    float total = (p ? BaseLevel(*p, wish.kind) : 0.0f) + wish.levels;
    // Placed orders may have joined the list: the index follows it.
    for (const ProductionPassIndex::Entry& e : liveOrders.Of(c.developments))
      if (const auto* b =
              e.kind == BuildKind::kBuilding ? static_cast<const ProvinceDevelopment*>(e.order) : nullptr;
          b && static_cast<int32_t>(b->kind) == wish.kind &&
          static_cast<int32_t>(b->province) == wish.province)
        total += static_cast<float>(b->size);
    if (total > GetImprovementMaxLevel(wish.kind)) continue;
    const auto levels = static_cast<int32_t>(std::trunc(wish.levels));
    DevelopmentRequest request(NewTypedId());
    request.type = static_cast<int8_t>(wish.kind);
    request.province = static_cast<uint16_t>(wish.province);
    request.size = static_cast<uint8_t>(std::clamp(levels, 1, 255));
    request.days = c.GetBuildingBuildDays(wish.kind, levels);
    request.cost = GetBuildingCost(wish.kind);
    request.manpower = GetBuildingManpower(wish.kind);
    c.PostStartBuildingDevelopment(request);
    used += GetBuildingCost(wish.kind);
  }
}
