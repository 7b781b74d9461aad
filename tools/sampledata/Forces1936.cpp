// The majors' forces in 1936: two corps, a fleet in port and an air group each, on their own soil;
// Germany has a second fleet with its carriers and a battleship, Britain a transport fleet in its
// Channel port that can carry a corps across, Japan one in its home port for landings in China;
// Germany and Italy keep a few submarines in a flotilla of their own, for the convoy war.
// Italy's war in Ethiopia has a corps on the Eritrean coast with a depot, fed from home by sea.
// Czechoslovakia has a small army of its own; Poland's is larger, most of it on the German border.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Scenario1936Internal.h"
#include "core/TypedId.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "rules/ProvinceImprovement.h"
#include "world/Map.h"
#include "world/Province.h"

namespace sample {

namespace {

// The types of a country's id block by kind.
enum Slot : uint32_t { kLandUnitSlot = 1, kNavalUnitSlot, kAirUnitSlot, kLandDivisionSlot, kNavalDivisionSlot, kAirDivisionSlot };

TypedId IdOf(uint32_t country, Slot slot, uint32_t number) { return TypedId(CountryIdType(country, slot), number); }

struct OrderOfBattle {
  const char* tag;
  int corpsDivisions;      // infantry divisions in each of the two corps
  int armourDivisions;     // in the first corps
  int32_t ships[4];        // the fleet's ship types; -1 for none
  int wings;               // of the air group
};

constexpr OrderOfBattle kForces[] = {
    {"ENG", 3, 0, {kBattleship, kBattleship, kLightCruiser, kDestroyer}, 2},
    {"FRA", 4, 1, {kBattleship, kLightCruiser, kDestroyer, -1}, 2},
    {"GER", 3, 1, {kLightCruiser, kDestroyer, kDestroyer, -1}, 3},
    {"ITA", 3, 0, {kBattleship, kLightCruiser, kDestroyer, -1}, 2},
    {"SOV", 4, 1, {kLightCruiser, kDestroyer, -1, -1}, 2},
    {"JAP", 3, 0, {kBattleship, kCarrier, kLightCruiser, kDestroyer}, 2},
    {"USA", 2, 0, {kBattleship, kCarrier, kLightCruiser, kDestroyer}, 2},
};

// More fleets, in the home fleet's port, numbered after it in the order listed.
struct ExtraFleet {
  const char* tag;
  const char* name;
  int32_t ships[4];  // -1 for none
};

constexpr ExtraFleet kExtraFleets[] = {
    {"GER", "Carrier Fleet", {kCarrier, kCarrier, kBattleship, -1}},
    {"ENG", "Transport Fleet", {kTransport, kTransport, kTransport, kTransport}},
    {"JAP", "Transport Fleet", {kTransport, kTransport, kTransport, kTransport}},
    {"GER", "U-boat Flotilla", {kSubmarine, kSubmarine, kSubmarine, -1}},
    {"ITA", "Submarine Flotilla", {kSubmarine, kSubmarine, kSubmarine, kSubmarine}},
};

// The map wraps east to west: the shorter way round counts.
double Distance2(const Province* a, const Province* b) {
  double dx = std::abs(a->city_point.x - b->city_point.x);
  if (dx > kMapWidth / 2) dx = kMapWidth - dx;
  const double dy = a->city_point.y - b->city_point.y;
  return dx * dx + dy * dy;
}

// The country's own province nearest the capital that passes the test; the capital when none.
template <class Test>
uint32_t NearestOwned(const World1936& world, uint32_t country, uint32_t capital, Test test) {
  uint32_t best = 0;
  double bestDistance = 0;
  for (uint32_t id = 1; id < world.owner.size(); ++id) {
    if (world.owner[id] != country || world.controller[id] != country || !test(id)) continue;
    const double d = Distance2(GetProvince(id), GetProvince(capital));
    if (best == 0 || d < bestDistance) {
      best = id;
      bestDistance = d;
    }
  }
  return best ? best : capital;
}

template <class U>
U* NewUnit(Country* c, Slot slot, uint32_t number, const std::string& name, uint32_t location) {
  auto* unit = new U(IdOf(c->GetIndex(), slot, number), c);
  unit->SetOwner(c);
  unit->SetName(name.c_str());
  unit->location = location;
  if (slot != kLandUnitSlot) unit->base = location;
  c->units.AddTail(unit);
  return unit;
}

template <class D>
void AddDivision(Unit* unit, Slot slot, uint32_t& number, int32_t type, const std::string& name) {
  Country* c = unit->owner;
  auto* d = new D(IdOf(c->GetIndex(), slot, number++), c);
  d->type = type;
  d->SetName(name.c_str());
  d->country = c->GetIndex();
  d->location = static_cast<int32_t>(unit->location);
  d->organisation = 30.0f;
  d->experience = 0.0f;
  unit->divisions.AddTail(d);
}

// Italy's corps of the Ethiopian war, in its own port on the Ethiopian coast (the first such
// province): Eritrea, beyond the sea from Italy.
void AddEritreanCorps(const World1936& world) {
  const uint32_t italy = FindCountryByTag("ITA"), ethiopia = FindCountryByTag("ETH");
  Country* c = CountryTable[italy];
  if (!c || !world.capital.count(ethiopia)) throw std::runtime_error("no Italy or Ethiopian capital for the Eritrean corps");
  const Province* addis = GetProvince(static_cast<uint32_t>(world.capital.at(ethiopia)));
  uint32_t eritrea = 0;
  for (uint32_t id = 1; id < world.owner.size() && !eritrea; ++id) {
    const Province* p = GetProvince(id);
    if (world.owner[id] == italy && world.controller[id] == italy && p->region == addis->region && p->port_allowed)
      eritrea = id;
  }
  if (!eritrea) throw std::runtime_error("no Italian port on the Ethiopian coast");
  // The port's depot, some two weeks of the corps' needs (a division eats a tenth of a supply a
  // day): an area overseas supplies its units only from a stock of its own, which the convoy from
  // home keeps filled.
  GetProvince(eritrea)->supplypool = 5.0f;
  auto* unit = NewUnit<LandUnit>(c, kLandUnitSlot, 3, "Eritrean Army Corps", eritrea);
  uint32_t divisions = 60;
  for (int d = 0; d < 3; ++d)
    AddDivision<ArmyDivision>(unit, kLandDivisionSlot, divisions, kInfantry,
                              std::string(Ordinal(d)) + " Eritrean Infantry Division");
}

}  // namespace

void AddForces1936(const World1936& world) {
  for (const OrderOfBattle& f : kForces) {
    const uint32_t index = FindCountryByTag(f.tag);
    Country* c = CountryTable[index];
    if (!c) throw std::runtime_error(std::string("no country for the forces of ") + f.tag);
    const uint32_t capital = static_cast<uint32_t>(world.capital.at(index));
    uint32_t landDivisions = 1, ships = 1, wings = 1;
    // The second corps stands a province away from the capital, on the country's own soil.
    const uint32_t second = NearestOwned(world, index, capital, [&](uint32_t id) { return id != capital; });
    for (int corps = 0; corps < 2; ++corps) {
      auto* unit = NewUnit<LandUnit>(c, kLandUnitSlot, static_cast<uint32_t>(corps + 1),
                                     std::string(Ordinal(corps)) + " Army Corps", corps == 0 ? capital : second);
      for (int d = 0; d < f.corpsDivisions; ++d)
        AddDivision<ArmyDivision>(unit, kLandDivisionSlot, landDivisions, kInfantry,
                                  std::string(Ordinal(static_cast<int>(landDivisions) - 1)) + " Infantry Division");
      if (corps == 0)
        for (int d = 0; d < f.armourDivisions; ++d)
          AddDivision<ArmyDivision>(unit, kLandDivisionSlot, landDivisions, kArmor,
                                    std::string(Ordinal(d)) + " Armoured Division");
    }
    const uint32_t port = NearestOwned(world, index, capital, [](uint32_t id) { return GetProvince(id)->port_allowed != 0; });
    auto* fleet = NewUnit<NavalUnit>(c, kNavalUnitSlot, 1, "Home Fleet", port);
    for (int32_t type : f.ships)
      if (type >= 0) AddDivision<Ship>(fleet, kNavalDivisionSlot, ships, type, std::string("Ship ") + std::to_string(ships));
    uint32_t fleets = 1;
    for (const ExtraFleet& second : kExtraFleets) {
      if (std::string(second.tag) != f.tag) continue;
      auto* more = NewUnit<NavalUnit>(c, kNavalUnitSlot, ++fleets, second.name, port);
      for (int32_t type : second.ships)
        if (type >= 0)
          AddDivision<Ship>(more, kNavalDivisionSlot, ships, type, std::string("Ship ") + std::to_string(ships));
    }
    auto* air = NewUnit<AirUnit>(c, kAirUnitSlot, 1, "1st Air Group", capital);
    // The air group's home is an air base: its planners fly from bases only.
    AddImprovementAmount(*GetProvince(capital), kAirBase, 2.0f);
    for (int w = 0; w < f.wings; ++w)
      AddDivision<AirWing>(air, kAirDivisionSlot, wings, kMultiRole, std::string(Ordinal(w)) + " Fighter Wing");
  }
  AddEritreanCorps(world);
}

void AddBorderCorps1936(const World1936& world) {
  const uint32_t france = FindCountryByTag("FRA"), germany = FindCountryByTag("GER");
  Country* c = CountryTable[france];
  if (!c || !world.capital.count(germany)) throw std::runtime_error("no France or German capital for the border corps");
  const uint32_t berlin = static_cast<uint32_t>(world.capital.at(germany));
  // France's own province nearest Berlin: on the Rhine, across from German soil.
  const uint32_t border = NearestOwned(world, france, berlin, [](uint32_t) { return true; });
  auto* unit = NewUnit<LandUnit>(c, kLandUnitSlot, 3, "3rd Army Corps", border);
  uint32_t divisions = 50;
  for (int d = 0; d < 2; ++d)
    AddDivision<ArmyDivision>(unit, kLandDivisionSlot, divisions, kInfantry,
                              std::string(Ordinal(d)) + " Fortress Infantry Division");
}

void AddChineseArmy1936(const World1936& world) {
  const uint32_t china = FindCountryByTag("CHI"), manchukuo = FindCountryByTag("MAN");
  Country* chinese = CountryTable[china];
  if (!chinese || !world.capital.count(china) || !world.capital.count(manchukuo))
    throw std::runtime_error("no China or capitals for its central army");
  // China's central army: a corps at Nanjing and one facing Manchukuo.
  const uint32_t nanjing = static_cast<uint32_t>(world.capital.at(china));
  const uint32_t north = static_cast<uint32_t>(world.capital.at(manchukuo));
  const uint32_t facing = NearestOwned(world, china, north, [&](uint32_t id) { return id != nanjing; });
  std::vector<uint32_t> stations{nanjing, facing};
  // Two provincial armies stand at the great cities of the interior, Wuhan and Chongqing, so a
  // war with Japan does not end at Nanjing; more of them and Japan never takes a province.
  for (const auto& [lat, lon] : {std::pair{30.59, 114.30}, std::pair{29.56, 106.55}}) {
    const int id = world.landAt ? world.landAt(lat, lon) : 0;
    if (id <= 0 || id >= static_cast<int>(world.owner.size()) || world.owner[id] != china)
      throw std::runtime_error("a Chinese city of the provincial armies is not China's");
    stations.push_back(static_cast<uint32_t>(id));
  }
  uint32_t divisions = 1;
  for (size_t corps = 0; corps < stations.size(); ++corps) {
    auto* army = NewUnit<LandUnit>(chinese, kLandUnitSlot, static_cast<uint32_t>(corps + 1),
                                   "Army Corps " + std::to_string(corps + 1), stations[corps]);
    for (int d = 0; d < 3; ++d)
      AddDivision<ArmyDivision>(army, kLandDivisionSlot, divisions, kInfantry,
                                "Infantry Division " + std::to_string(divisions));
  }
}

void AddKwantungArmy1936(const World1936& world) {
  const uint32_t japan = FindCountryByTag("JAP"), manchukuo = FindCountryByTag("MAN"), china = FindCountryByTag("CHI");
  Country* c = CountryTable[japan];
  if (!c || !world.capital.count(china) || !world.capital.count(manchukuo))
    throw std::runtime_error("no Japan or capitals for its army in Manchukuo");
  // Japan's army in Manchukuo stands at the Great Wall, in the province of the puppet nearest
  // Peking: the one Japanese army with a land road into China.
  const int peking = world.landAt ? world.landAt(39.9, 116.4) : 0;
  if (peking <= 0 || peking >= static_cast<int>(world.owner.size()) || world.owner[peking] != china)
    throw std::runtime_error("Peking is not China's");
  const uint32_t wall = NearestOwned(world, manchukuo, static_cast<uint32_t>(peking), [](uint32_t) { return true; });
  auto* unit = NewUnit<LandUnit>(c, kLandUnitSlot, 3, "Kwantung Army", wall);
  uint32_t divisions = 50;
  for (int d = 0; d < 4; ++d)
    AddDivision<ArmyDivision>(unit, kLandDivisionSlot, divisions, kInfantry,
                              std::string(Ordinal(static_cast<int>(divisions) - 1)) + " Infantry Division");
}

void AddRedArmy1936(const World1936& world) {
  const uint32_t soviet = FindCountryByTag("SOV");
  Country* c = CountryTable[soviet];
  if (!c) throw std::runtime_error("no Soviet Union for its border armies");
  // The military districts facing Poland, Finland and Romania, each a corps on the border.
  uint32_t number = 3, divisions = 50;
  for (const char* neighbour : {"POL", "FIN", "ROM"}) {
    const uint32_t other = FindCountryByTag(neighbour);
    if (!world.capital.count(other)) throw std::runtime_error(std::string("no capital of ") + neighbour);
    const uint32_t toward = static_cast<uint32_t>(world.capital.at(other));
    const uint32_t border = NearestOwned(world, soviet, toward, [](uint32_t) { return true; });
    auto* unit = NewUnit<LandUnit>(c, kLandUnitSlot, number, std::string(Ordinal(static_cast<int>(number) - 1)) + " Army Corps",
                                   border);
    ++number;
    for (int d = 0; d < 4; ++d)
      AddDivision<ArmyDivision>(unit, kLandDivisionSlot, divisions, kInfantry,
                                std::string(Ordinal(static_cast<int>(divisions) - 1)) + " Rifle Division");
  }
}

namespace {

// Poland's army of some thirty divisions: besides its two small corps, eight corps of three
// infantry divisions stand on the German border, one to a border province in id order and round
// again. A Poland without them never holds its border well enough to think itself safe, and the
// war its preferences may wish is never asked for.
void AddPolishBorderArmy(const World1936& world) {
  const uint32_t poland = FindCountryByTag("POL"), germany = FindCountryByTag("GER");
  Country* c = CountryTable[poland];
  if (!c) throw std::runtime_error("no Poland for its border army");
  Map graph;
  if (!graph.ReadAdjacency("map\\adjacent.tbl")) throw std::runtime_error("no province graph for the Polish border army");
  std::vector<uint32_t> border;
  for (uint32_t id = 1; id < world.owner.size(); ++id) {
    if (world.owner[id] != poland || world.controller[id] != poland) continue;
    const Province* p = GetProvince(id);
    bool german = false;
    for (int32_t i = 0; p && i < p->neighbour_count && !german; ++i) {
      const auto n = static_cast<uint32_t>(p->neighbours[i].id);
      german = n < world.owner.size() && world.owner[n] == germany && world.controller[n] == germany;
    }
    if (german) border.push_back(id);
  }
  if (border.empty()) throw std::runtime_error("Poland has no German border");
  constexpr int kCorps = 8, kDivisionsEach = 3;
  // After the two corps and four divisions of the minor armies.
  uint32_t number = 3, divisions = 5;
  for (int k = 0; k < kCorps; ++k, ++number) {
    auto* unit = NewUnit<LandUnit>(c, kLandUnitSlot, number, Numbered(static_cast<int>(number)) + " Army Corps",
                                   border[static_cast<size_t>(k) % border.size()]);
    for (int d = 0; d < kDivisionsEach; ++d)
      AddDivision<ArmyDivision>(unit, kLandDivisionSlot, divisions, kInfantry,
                                Numbered(static_cast<int>(divisions)) + " Infantry Division");
  }
}

}  // namespace

void AddMinorArmies1936(const World1936& world) {
  const uint32_t germany = FindCountryByTag("GER");
  // Germany's two eastern neighbours, so a war on either meets an army on the border.
  for (const char* tag : {"CZE", "POL"}) {
    const uint32_t minor = FindCountryByTag(tag);
    Country* c = CountryTable[minor];
    if (!c || !world.capital.count(minor) || !world.capital.count(germany))
      throw std::runtime_error(std::string("no ") + tag + " or capitals for its army");
    const uint32_t capital = static_cast<uint32_t>(world.capital.at(minor));
    const uint32_t berlin = static_cast<uint32_t>(world.capital.at(germany));
    // One corps at the capital, one in the border province nearest Germany.
    const uint32_t border = NearestOwned(world, minor, berlin, [&](uint32_t id) { return id != capital; });
    uint32_t divisions = 1;
    for (int corps = 0; corps < 2; ++corps) {
      auto* unit = NewUnit<LandUnit>(c, kLandUnitSlot, static_cast<uint32_t>(corps + 1),
                                     std::string(Ordinal(corps)) + " Army Corps", corps == 0 ? capital : border);
      for (int d = 0; d < 2; ++d)
        AddDivision<ArmyDivision>(unit, kLandDivisionSlot, divisions, kInfantry,
                                  std::string(Ordinal(static_cast<int>(divisions) - 1)) + " Infantry Division");
    }
  }
  AddPolishBorderArmy(world);
}

}  // namespace sample
