// The convoys of 1936: Britain's ships that bring an overseas port's goods home, Italy's that
// carry supplies from home to its corps in Eritrea, each on the sea route the game's own search
// finds between the two ports.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "Scenario1936Internal.h"
#include "core/TypedId.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "military/Unit.h"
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
               uint32_t number, bool supplies = false) {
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
      if (supplies) convoy->MakeSupplyConvoy();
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

  // Italy's supply convoy from the home port nearest Rome to the port where its corps overseas
  // stands; the convoy's end is that area's hub.
  const uint32_t italian = FindCountryByTag("ITA");
  Country* italy = CountryTable[italian];
  if (!italy || !world.capital.count(italian)) throw std::runtime_error("no Italy for the Eritrean convoy");
  const Province* rome = GetProvince(static_cast<uint32_t>(world.capital.at(italian)));
  std::vector<Province*> italianPorts, corpsPorts;
  for (uint32_t id = 1; id < world.owner.size() && id < kProvinceCount; ++id) {
    Province* p = GetProvince(id);
    if (world.owner[id] == italian && p->region == rome->region && p->port_sea_zone > 0) italianPorts.push_back(p);
  }
  const auto distance = [rome](const Province* p) {
    const double dx = p->city_point.x - rome->city_point.x, dy = p->city_point.y - rome->city_point.y;
    return dx * dx + dy * dy;
  };
  std::stable_sort(italianPorts.begin(), italianPorts.end(),
                   [&](const Province* a, const Province* b) { return distance(a) < distance(b); });
  for (const ListNode<Unit*>* n = italy->units.GetHead(); n; n = n->next) {
    Province* at = n->value->IsLand() ? GetProvince(n->value->location) : nullptr;
    if (at && at->continent != rome->continent && at->port_sea_zone > 0) corpsPorts.push_back(at);
  }
  if (corpsPorts.empty()) throw std::runtime_error("no Italian corps in a port overseas");
  if (!AddConvoy(italy, italianPorts, corpsPorts, 32, true))
    throw std::runtime_error("no sea route from Italy to its corps overseas");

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

  // Japan's islands and Korea have no land road to Tokyo: without convoys their metal and coal
  // pile up where they are mined, and the home islands' industry runs dry within the year.
  const uint32_t japanese = FindCountryByTag("JAP");
  Country* japan = CountryTable[japanese];
  if (!japan) throw std::runtime_error("no country for the Japanese convoys");
  const Province* tokyo = GetProvince(static_cast<uint32_t>(world.capital.at(japanese)));
  std::vector<Province*> homeIsland;
  for (uint32_t id = 1; id < world.owner.size() && id < kProvinceCount; ++id)
    if (world.owner[id] == japanese && GetProvince(id)->port_sea_zone > 0 && GetProvince(id)->area == tokyo->area)
      homeIsland.push_back(GetProvince(id));
  uint32_t number = 32;
  for (const char* area : {"Kyushu_Shikoku", "Hokkaido", "Seoul", "Pyongyang", "Taiwan"}) {
    std::vector<Province*> ports;
    for (const ProvinceRow& r : world.provinces)
      if (r.land && r.area == area && r.id < static_cast<int>(world.owner.size()) && world.owner[r.id] == japanese &&
          GetProvince(static_cast<uint32_t>(r.id))->port_sea_zone > 0)
        ports.push_back(GetProvince(static_cast<uint32_t>(r.id)));
    if (AddConvoy(japan, ports, homeIsland, number)) ++number;
  }
  if (number == 32) throw std::runtime_error("no sea route from Japan's islands to Tokyo");
}

}  // namespace sample
