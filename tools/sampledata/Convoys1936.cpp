// Britain's convoy of 1936: the ships that bring an overseas port's goods home, on the sea
// route the game's own search finds between the two ports.
#include <stdexcept>
#include <vector>

#include "Scenario1936Internal.h"
#include "core/TypedId.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "rules/Convoy.h"
#include "world/Map.h"
#include "world/PathSearch.h"
#include "world/Province.h"

namespace sample {

namespace {

// The first pair of distinct ports, one from each list, between which the game's own search
// finds a sea route (over the province graph read beforehand) becomes a convoy of the country, under the number in its id block of
// other objects (after its orders and projects).
bool AddConvoy(Country* owner, const std::vector<Province*>& starts, const std::vector<Province*>& ends,
               uint32_t number) {
  const uint32_t index = owner->GetIndex();
  for (Province* start : starts)
    for (Province* end : ends) {
      if (start == end) continue;
      ConvoyPathStrategy search(index);
      if (!PathFinder::FindPath(search, nullptr, start, end)) continue;
      auto* convoy = new Convoy(index);
      convoy->SetId(TypedId(CountryIdType(index, 7), number));
      convoy->route.AddTail(start->GetId());
      for (auto* n = search.GetHead(); n; n = n->next) convoy->route.AddTail(n->value->GetId());
      convoy->start_province = start->GetId();
      convoy->end_province = end->GetId();
      convoy->transports = convoy->GetTransportsNeeded() + 2;
      convoy->escorts = 2;
      owner->convoys.AddTail(convoy);
      return true;
    }
  return false;
}

}  // namespace

void AddConvoys1936(const World1936& world) {
  const uint32_t index = FindCountryByTag("ENG");
  Country* britain = CountryTable[index];
  if (!britain) throw std::runtime_error("no country for the British convoy");
  Map map;
  if (!map.ReadAdjacency("map\\adjacent.tbl")) throw std::runtime_error("no province graph for the British convoy");
  // Home: the capital's region; overseas: another continent.
  const Province* capital = GetProvince(static_cast<uint32_t>(world.capital.at(index)));
  std::vector<Province*> homePorts, overseasPorts;
  for (uint32_t id = 1; id < world.owner.size() && id < kProvinceCount; ++id) {
    Province* p = GetProvince(id);
    if (world.owner[id] != index || p->port_sea_zone <= 0) continue;
    if (p->region == capital->region) homePorts.push_back(p);
    if (p->continent != capital->continent) overseasPorts.push_back(p);
  }
  if (!AddConvoy(britain, overseasPorts, homePorts, 30))
    throw std::runtime_error("no sea route between two British ports");

  // Germany's convoy between two of its ports, for the production screen's convoy list.
  const uint32_t german = FindCountryByTag("GER");
  Country* germany = CountryTable[german];
  if (!germany) throw std::runtime_error("no country for the German convoy");
  std::vector<Province*> germanPorts;
  for (uint32_t id = 1; id < world.owner.size() && id < kProvinceCount; ++id)
    if (world.owner[id] == german && GetProvince(id)->port_sea_zone > 0) germanPorts.push_back(GetProvince(id));
  std::vector<Province*> reversed(germanPorts.rbegin(), germanPorts.rend());
  if (!AddConvoy(germany, germanPorts, reversed, 31))
    throw std::runtime_error("no sea route between two German ports");
  // Ships in port for the convoy centre's new convoys.
  germany->transports = 12.0f;
  germany->escorts = 4.0f;
}

}  // namespace sample
