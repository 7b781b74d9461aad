// The statistics the diplomacy and the planners read: borders, coasts and bases, the capitals'
// distances, and the capital a country falls back on while its own is occupied.
#include <algorithm>
#include <cmath>

#include "country/Country.h"
#include "world/Area.h"
#include "world/PathSearch.h"
#include "world/Province.h"

namespace {

constexpr float kNoDistance = 9999.0f;

bool IsRegularCountry(uint32_t index) { return index != 0 && index != 163 && index != kRebelCountry; }

// Deleted nodes and ids that resolve to no province are skipped, so the callbacks need no checks
// of their own.
template <class F>
void ForEachProvinceOf(const List<uint32_t>& ids, F each) {
  for (const ListNode<uint32_t>* n = ids.GetHead(); n; n = n->next)
    if (const Province* p = n->deleted ? nullptr : GetProvince(n->value)) each(*p);
}

}  // namespace

// Each link from an owned province to a foreign one counts separately, so a foreign province
// touching two of ours adds two. With 3 links to one country and 1 to another, the shares become
// 0.75 and 0.25.
void Country::RecomputeBorderStatistics() {
  for (int32_t i = 0; i < kCountryCount; ++i) {
    claims[i] = neighbours[i] = 0;
    border_share[i] = 0.0f;
  }
  ForEachProvinceOf(national_provinces, [&](const Province& p) {
    if (p.owner && p.owner != this) claims[p.owner->GetIndex()] = 1;
  });
  port_count = naval_base_count = air_base_count = 0;
  coastal_ratio = 0.0f;
  const Province* capitalProvince = GetProvince(GetSupplyCapital());
  float total = 0.0f;
  uint32_t owned = 0;
  ForEachProvinceOf(owned_provinces, [&](const Province& p) {
    ++owned;
    // coastal_ratio is a running count here; it becomes a fraction after the walk, when it is
    // divided by the number of owned provinces.
    const Province* sea = p.coastal ? GetProvince(static_cast<uint32_t>(p.port_sea_zone)) : nullptr;
    if (sea && sea->GetId() != 0 && sea->terrain == kTerrainOcean) coastal_ratio += 1.0f;
    // A port counts only if it shares the supply capital's area or continent, while naval and air
    // bases count wherever they lie.
    if (p.GetPort() && capitalProvince &&
        ((p.area_object && p.area_object == capitalProvince->area_object) || p.continent == capitalProvince->continent))
      ++port_count;
    naval_base_count += p.GetNavalBase() ? 1 : 0;
    air_base_count += p.GetAirBase() ? 1 : 0;
    for (int32_t i = 0; p.neighbours && i < p.neighbour_count; ++i) {
      const Province* n = p.neighbours[i].id > 0 ? GetProvince(static_cast<uint32_t>(p.neighbours[i].id)) : nullptr;
      if (!n || !n->owner || n->owner == this) continue;
      const uint32_t other = n->owner->GetIndex();
      neighbours[other] = 1;
      border_share[other] += 1.0f;
      total += 1.0f;
    }
  });
  if (owned) coastal_ratio /= static_cast<float>(owned);
  if (total > 0.0f)
    for (float& share : border_share) share /= total;
  // Taken last, once the arrays are filled: UpdateBorderStatistics skips the rebuild while this
  // stamp is current.
  border_stamp.Take(*this);
}

void Country::UpdateBorderStatistics() {
  if (!border_stamp.IsCurrent(*this)) RecomputeBorderStatistics();
}

void Country::ComputeCapitalDistances() {
  for (int32_t i = 0; i < kCountryCount; ++i) {
    capital_distance[i] = kNoDistance;
    const Country* other = GetCountryByIndex(i);
    if (!other || capital == 0 || other->capital == 0) continue;
    capital_distance[i] = capital == other->capital ? 0.0f : GetProvinceDistance(capital, other->capital);
  }
}

bool Country::ChooseReplacementCapital() {
  const Province* own = GetProvince(capital);
  if (!IsRegularCountry(GetIndex()) || !own || !own->controller || own->controller == this) return false;
  const Province* current = GetProvince(current_capital);
  if (current && current->controller == this) return false;
  // Stands as the answer when the country controls no province at all.
  current_capital = capital;
  int32_t best = 0;
  ForEachProvinceOf(controlled_provinces, [&](const Province& p) {
    double score = std::trunc(p.GetBaseIndustry() * 0.2);
    if (HasNationalProvince(p.GetId())) score += 100.0;
    score += p.points;
    if (p.area_object) score += p.area_object->provinces.GetCount();
    if (p.GetId() != capital) score -= GetProvinceDistance(capital, p.GetId());
    // The floor of 1 lets even a remote province beat the starting best of 0; equal scores keep
    // the earlier one. Base industry 12 gives 2, a national province 100, 5 points and 4 provinces
    // in the area 9; at distance 30 the score is 81.
    const int32_t value = std::max(static_cast<int32_t>(score), 1);
    if (value > best) {
      best = value;
      current_capital = p.GetId();
    }
  });
  return true;
}

// Compares areas, not paths: the province must lie in our capital's area, or in its owner's
// capital area when that owner is another country not at war with us.
bool Country::IsConnectedToCapital(uint32_t province) const {
  const Province* p = GetProvince(province);
  if (!p) return false;
  const Area* mine = GetCapitalArea();
  if (mine && p->area_object == mine) return true;
  const Country* owner = p->owner;
  if (!owner || owner == this || owner->IsAtWarWith(GetIndex())) return false;
  const Area* theirs = owner->GetCapitalArea();
  return theirs && p->area_object == theirs;
}
