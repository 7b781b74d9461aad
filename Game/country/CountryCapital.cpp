// The capital and what hangs on it: redeployment times, the bomb programme's date, how well
// the country reaches every other one; the starting relations by government, the
// belligerence a declaration costs, the per-country counters and the ally flags.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "country/Country.h"
#include "country/ReachEpoch.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "rules/Treaty.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "world/PathSearch.h"
#include "world/Province.h"

// Most of the work here is UpdateReach, which gives every other country a share from 0 to 1 and
// tries the cheap answers first: peace, linked capital areas, a walk through areas of the same
// alliance, and last a sea route between port hubs, cut down by hostile fleets. Sea routes and the
// area walk are kept between calls, as searching is the costly part. Starting relations are
// written to both sides at once, so whichever country is handled first settles the pair. The
// per-country counters and flags ignore an index outside the table and answer 0 for it.
Province* Country::GetCapitalProvince() const { return GetProvince(capital); }

// The unit's own divisions are added to the transport load, and the share of that load the
// capacity covers stretches the time. With distance 100, tc 50, tc_used 90 and 10 divisions the
// share is 0.5, so at efficiency 1 the result is (60 + 8) / 0.5 = 136. Spare capacity gives no
// gain, as the share stops at 1, and a move within the same province still takes 8 or more.
int32_t Country::GetRedeployTime(const Unit* unit, uint32_t province) const {
  if (!unit) return 0;
  const double d = unit->location == province ? 0.0 : GetProvinceDistance(unit->location, province);
  const double demand = std::max(0.001, static_cast<double>(tc_used) + unit->divisions.GetCount());
  const double r = std::clamp(static_cast<double>(tc) / demand, 0.05, 1.0);
  // A mission efficiency of 0 would divide by zero; the event keeps it above 0.05 anyway.
  const double efficiency = std::max(0.05, static_cast<double>(task_efficiency[3]));
  return static_cast<int32_t>(std::lround(((d * 0.6 + 8.0) / r) / efficiency));
}

GameDate Country::GetNextNukeDate(GameDate& out) const {
  // Without the bomb's production the reactor does not matter: its search walks every province.
  if (abomb_production == 0) return out = GameDate();
  const int32_t reactor = GetNuclearReactorLevel();
  if (reactor < 6) return out = GameDate();
  // Counted from nukedate: level 6 waits 400 days and level 10 waits 80. Doubled production halves
  // it, so level 7 goes from 320 to 160.
  int32_t days = (11 - reactor) * 80;
  if (double_nuke_prod) days /= 2;
  out = nukedate;
  out.AddDays(days);
  return out;
}

namespace {

// The area search of the reach: areas whose first province's controller shares this
// country's alliance, two countries without one counting as the same.
class SameAllianceAreaCost : public AreaCostRule {
 public:
  using AreaCostRule::AreaCostRule;
  float GetCost(CountryArea& area) const override {
    // An area whose first province lacks an owner or controller gets the same -1 as one held by a
    // different alliance.
    const Province* first = area.GetFirstProvince();
    if (!first || !first->owner || !first->controller) return -1.0f;
    return first->controller->alliance == country->alliance ? 1.0f : -1.0f;
  }
};

// Null when the area's hub has no port; a sea route needs such a hub at both ends.
Province* PortHub(const Area* area) {
  Province* hub = area ? GetProvince(static_cast<uint32_t>(area->hub)) : nullptr;
  return hub && hub->GetPort() ? hub : nullptr;
}

bool IsHostileFleet(const Country* self, const Unit* unit) {
  if (!unit || !unit->IsNaval() || !unit->owner || unit->owner == self) return false;
  const uint32_t other = unit->owner->GetIndex();
  // Rebels are hostile to everyone and everyone to them, whatever the relations say. For the rest,
  // a war with warOverride set does not count.
  if (other == kRebelCountry || self->GetIndex() == kRebelCountry) return true;
  const Relation& r = self->relations.Get(other);
  return r.war != 0 && r.warOverride == 0;
}

// Notes a change of the country's factors when it leaves, whichever way the update ends: most
// days none changes, and the trade agreements' efficiencies need not be worked out again.
class ReachChangeNote {
 public:
  explicit ReachChangeNote(const float (&factors)[kCountryCount]) : factors_(factors) {
    std::memcpy(before_, factors, sizeof before_);
  }
  ~ReachChangeNote() {
    if (std::memcmp(before_, factors_, sizeof before_) != 0) NoteReachChanged();
  }
  ReachChangeNote(const ReachChangeNote&) = delete;
  ReachChangeNote& operator=(const ReachChangeNote&) = delete;

 private:
  const float (&factors_)[kCountryCount];
  float before_[kCountryCount];
};

}  // namespace

void Country::UpdateReach() {
  const ReachChangeNote note(per_country_factor);
  const Province* capitalProvince = GetProvince(GetSupplyCapital());
  Area* own = capitalProvince ? capitalProvince->area_object : nullptr;
  if (!own) {
    std::fill(std::begin(per_country_factor), std::end(per_country_factor), 0.0f);
    return;
  }
  Province* ownHub = PortHub(own);
  const bool atWar = IsAtWar();
  for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryCount); ++i) {
    float& factor = per_country_factor[i];
    factor = 0.0f;
    const Country* other = CountryTable[i];
    if (!other || !IsRegularCountryIndex(i) || IsAtWarWith(i)) continue;
    if (!atWar && !other->IsAtWar()) {
      factor = 1.0f;
      continue;
    }
    const Province* theirCapital = GetProvince(other->GetSupplyCapital());
    Area* theirs = theirCapital ? theirCapital->area_object : nullptr;
    if (!theirs) continue;
    if (own->FindLink(theirs)) {
      factor = 1.0f;
      continue;
    }
    // One walk of the areas answers for every capital, while no border or alliance changes.
    if (capital_reach.Get(own, *this, SameAllianceAreaCost(this)).Reaches(theirs)) {
      factor = 1.0f;
      continue;
    }
    Province* theirHub = PortHub(theirs);
    if (!ownHub || !theirHub) continue;
    // The route is kept from hub to hub, both ends included.
    List<uint32_t>& route = per_country_lists[i];
    const ListNode<uint32_t>* head = route.GetHead();
    const ListNode<uint32_t>* tail = route.GetTail();
    if (!head || !tail || head->value != ownHub->GetId() || tail->value != theirHub->GetId()) {
      route.RemoveAll();
      SeaRouteStrategy strategy;
      if (PathFinder::FindPath(strategy, nullptr, ownHub, theirHub)) {
        route.AddTail(ownHub->GetId());
        for (const ListNode<Province*>* n = strategy.GetHead(); n; n = n->next)
          if (!n->deleted && n->value) route.AddTail(n->value->GetId());
      }
    }
    // No route at all reaches nothing; this also keeps the shares below from dividing by 0.
    const auto length = static_cast<float>(route.GetCount());
    if (length <= 0.0f) continue;
    int32_t hostileDivisions = 0;
    int32_t guardedProvinces = 0;
    for (const ListNode<uint32_t>* n = route.GetHead(); n; n = n->next) {
      Province* p = n->deleted ? nullptr : GetProvince(n->value);
      if (!p || p->terrain != kTerrainOcean || !p->GetUnits()) continue;
      int32_t here = 0;
      for (const ListNode<Unit*>* u = p->GetUnits()->GetHead(); u; u = u->next)
        if (!u->deleted && IsHostileFleet(this, u->value)) here += u->value->divisions.GetCount();
      hostileDivisions += here;
      if (here > 0) ++guardedProvinces;
    }
    const auto capacity = static_cast<float>(
        std::max<int32_t>(2, static_cast<int32_t>(transports) / 10 + static_cast<int32_t>(port_count) / 6));
    const float strength = std::min(1.0f, std::max(1.0f, capacity / length) /
                                              std::max(1.0f, static_cast<float>(hostileDivisions)));
    factor = std::clamp(strength * (1.0f - static_cast<float>(guardedProvinces) / length), 0.0f, 1.0f);
  }
}

void Country::InitRelationValues() {
  for (Country* other : CountryTable)
    if (other) SetInitialRelation(other);
}

namespace {

// The starting value of a government category towards another; 0 leaves it as it is.
float CategoryRelation(int32_t own, int32_t other) {
  // The result depends on who asks: category 8 towards 4 gives -50, but 4 towards 8 gives -100.
  const bool otherRight = other <= 2, otherDemocratic = other >= 3 && other <= 6, otherLeft = other >= 7;
  switch (own) {
    case 0: return otherRight ? 0.0f : -150.0f;
    case 1: return otherRight ? 0.0f : -100.0f;
    case 2: return otherRight ? 0.0f : -50.0f;
    case 7: return otherDemocratic ? -25.0f : (otherLeft ? 0.0f : -50.0f);
    case 8: return otherDemocratic ? -50.0f : (otherLeft ? 0.0f : -100.0f);
    case 9: return otherDemocratic ? -100.0f : (otherLeft ? 0.0f : -150.0f);
    default: {
      // Used for own categories 3 to 6, indexed by the other's category.
      static constexpr float kTowards[10] = {-150, -100, -50, 0, 0, 0, 0, -25, -100, -150};
      return other >= 0 && other < 10 ? kTowards[other] : 0.0f;
    }
  }
}

}  // namespace

void Country::SetInitialRelation(Country* other) {
  if (!other || other == this) return;
  const uint32_t o = other->GetIndex();
  Relation& mine = relations.Get(o);
  // A value already set is kept, which also stops the second country of a pair from overwriting
  // what the first wrote to both.
  if (mine.value != 0.0f) return;
  float v = IsAtWarWith(o) ? -200.0f : 0.0f;
  const int32_t c = GetIdeologyCategory();
  const int32_t oc = other->GetIdeologyCategory();
  // The table replaces the -200 of a war, and equal categories replace both with 25. The -200
  // stands only between different categories for which the table gives 0.
  if (const float table = CategoryRelation(c, oc); table != 0.0f) v = table;
  if (c == oc) v = 25.0f;
  else if (v == 0.0f) return;
  mine.SetValue(v);
  other->relations.Get(GetIndex()).SetValue(v);
}

void Country::RaiseBelligerenceOnWar(uint32_t target) {
  const Country* other = GetCountryByIndex(static_cast<int32_t>(target));
  float add = other && other->IsMajorPower() ? 25.0f : 10.0f;
  if (IsSameParentNation(target)) add = 0.0f;
  // A democracy pays less the more belligerent its target is: against a major power at 18 it adds
  // 25 - 18 = 7, and against one at 25 or more nothing.
  if (IsDemocratic()) {
    add -= other ? other->belligerence : 0.0f;
    if (add <= 0.0f) add = 0.0f;
  }
  if (const List<Treaty*>* treaties = GetTreatyList())
    for (const ListNode<Treaty*>* n = treaties->GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value->type == Treaty::kPeace && n->value->Joins(GetIndex(), target)) {
        // Added after the democratic discount, so a peace treaty with the target costs its full 10
        // even where the rest came to 0. The break makes several such treaties count once.
        add += 10.0f;
        break;
      }
  belligerence = std::max(0.0f, belligerence + add);
}

uint32_t Country::GetPerCountryValue(uint32_t country) const {
  return country < static_cast<uint32_t>(kCountryCount) ? per_country_value[country] : 0;
}

uint32_t Country::IncrementPerCountryValue(uint32_t country) {
  if (country >= static_cast<uint32_t>(kCountryCount)) return 0;
  uint32_t& v = per_country_value[country];
  // The counter stops at 10, and the value after the step is returned.
  if (v < 10) ++v;
  return v;
}

uint32_t Country::DecrementPerCountryValue(uint32_t country) {
  if (country >= static_cast<uint32_t>(kCountryCount)) return 0;
  uint32_t& v = per_country_value[country];
  // The value is unsigned, so a step below 0 would wrap round to a huge count.
  if (v > 0) --v;
  return v;
}

void Country::SetAllyFlag(uint32_t country, uint8_t flag) {
  if (country < static_cast<uint32_t>(kCountryCount)) allies[country] = flag;
}

uint8_t Country::IsAllyFlagSet(uint32_t country) const {
  return country < static_cast<uint32_t>(kCountryCount) ? allies[country] : 0;
}

void Country::ClearAllyFlags() { std::fill(std::begin(allies), std::end(allies), uint8_t{0}); }
