#pragma once
// A small hand-made world for the control-area, group and supply tests, and the checker that
// recounts every area and link from the province borders.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "country/Country.h"
#include "rules/CountryGroup.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "world/GeographyNames.h"
#include "world/Province.h"

namespace worldtest {

// Every area of the running game.
inline std::vector<Area*> AllAreas() {
  std::vector<Area*> out;
  for (auto* n = SeaAreaList.GetHead(); n; n = n->next) out.push_back(n->value);
  for (auto* n = LakeAreaList.GetHead(); n; n = n->next) out.push_back(n->value);
  for (int32_t c = 0; c < kCountryCount; ++c)
    if (const Country* country = GetCountryByIndex(c))
      for (auto* n = country->tracked_objects.GetHead(); n; n = n->next) out.push_back(TrackedArea(n->value));
  return out;
}

inline std::vector<Province*> UsableNeighbours(const Province& p) {
  std::vector<Province*> out;
  for (int32_t i = 0; i < p.neighbour_count; ++i)
    if (Province* n = GetProvince(static_cast<uint32_t>(p.neighbours[i].id)); n && p.neighbours[i].id > 0)
      out.push_back(n);
  return out;
}

// Empty when the areas match the map: each land province with a controller lies in a country
// area of its controller that holds exactly its connected provinces of that controller, and
// every link count equals the borders between the two areas.
inline std::string CheckAreas() {
  std::ostringstream why;
  const std::vector<Area*> areas = AllAreas();
  const std::set<Area*> known(areas.begin(), areas.end());
  for (Area* a : areas) {
    std::map<Area*, int32_t> borders;
    for (auto* n = a->provinces.GetHead(); n; n = n->next) {
      Province* p = n->value;
      if (p->area_object != a) why << "province " << p->GetId() << " points elsewhere; ";
      for (Province* nb : UsableNeighbours(*p)) {
        if (nb->area_object && nb->area_object != a) ++borders[nb->area_object];
        if (a->AsCountryArea() && nb->IsLand() && nb->controller == p->controller && nb->area_object != a)
          why << "provinces " << p->GetId() << " and " << nb->GetId() << " are apart; ";
      }
    }
    for (auto* n = a->links.GetHead(); n; n = n->next) {
      if (!known.count(n->value->area)) why << "link to a destroyed area; ";
      if (n->value->count != borders[n->value->area])
        why << "link count " << n->value->count << " for " << borders[n->value->area] << " borders; ";
      borders.erase(n->value->area);
    }
    for (auto& [other, count] : borders)
      if (count > 0) why << "missing link of " << count << "; ";
    if (CountryArea* ca = a->AsCountryArea(); ca && ca->provinces.IsEmpty()) why << "empty country area; ";
  }
  for (uint32_t id = 1; id < kProvinceCount; ++id) {
    const Province* p = GetProvince(id);
    if (!p->IsLand() || !p->controller) continue;
    if (!p->area_object || !p->area_object->AsCountryArea() || p->area_object->GetController() != p->controller ||
        !known.count(p->area_object))
      why << "province " << id << " lacks its country area; ";
  }
  return why.str();
}

class AreaWorld : public ::testing::Test {
 protected:
  void SetUp() override { CreateProvinceArray(); }
  void TearDown() override {
    DestroyControlAreas();
    for (auto& c : countries) CountryTable[c->GetIndex()] = nullptr;
    countries.clear();
    DestroyProvinceArray();
  }

  Country& MakeCountry(uint32_t index) {
    countries.push_back(std::make_unique<Country>(index));
    CountryTable[index] = countries.back().get();
    return *countries.back();
  }
  // A land province of area 1, region 1, owned and held by the country (or nobody).
  Province* Land(uint32_t id, Country* holder) {
    Province* p = GetProvince(id);
    p->terrain = 0;
    p->area = 1;
    p->region = 1;
    Hold(id, holder);
    return p;
  }
  Province* Sea(uint32_t id, int32_t region, int32_t terrain = kTerrainOcean, int32_t area = 450) {
    Province* p = GetProvince(id);
    p->terrain = terrain;
    p->area = area;
    p->region = region;
    return p;
  }
  void Hold(uint32_t id, Country* holder) {
    Province* p = GetProvince(id);
    if (holder && !holder->owned_provinces.Contains(id)) holder->owned_provinces.AddTail(id);
    p->owner = holder;
    p->SetController(holder, 0);
  }
  void Connect(uint32_t a, uint32_t b) {
    graph[a].push_back(NeighbourEntry{static_cast<int32_t>(b), 0, 0});
    graph[b].push_back(NeighbourEntry{static_cast<int32_t>(a), 0, 0});
  }
  // A path a - a+1 - ... - b.
  void Chain(uint32_t a, uint32_t b) {
    for (uint32_t i = a; i < b; ++i) Connect(i, i + 1);
  }
  void FinishGraph() {
    for (auto& [id, entries] : graph) {
      GetProvince(id)->SetNeighbours(entries.data(), static_cast<int32_t>(entries.size()),
                                     static_cast<int32_t>(entries.size()));
      // The coastal flag as the map builds it: a land province next to the ocean.
      Province* p = GetProvince(id);
      if (p->IsLand())
        for (const NeighbourEntry& e : entries)
          if (GetProvince(static_cast<uint32_t>(e.id))->terrain == kTerrainOcean) p->coastal = 1;
    }
  }
  static Area* AreaOf(uint32_t id) { return GetProvince(id)->area_object; }
  static uint32_t AreaCount(const Country& c) { return c.tracked_objects.GetCount(); }
  // A fresh world for the next case of a table.
  void Restart() {
    TearDown();
    graph.clear();
    SetUp();
  }
  static void SetWar(Country& x, Country& y) {
    x.relations.Get(y.GetIndex()).war = 1;
    y.relations.Get(x.GetIndex()).war = 1;
    x.relations.UpdateAtWarFlag();
    y.relations.UpdateAtWarFlag();
  }

  std::vector<std::unique_ptr<Country>> countries;
  std::map<uint32_t, std::vector<NeighbourEntry>> graph;
};

// 1..6 A in a line with its capital at 1, 7-8 B (A's ally, capital 8), 9 C; 20 A's island
// beyond the sea 21. On any world fixture derived from AreaWorld.
template <class World = AreaWorld>
class AlliedLineWorld : public World {
 protected:
  void SetUpWorld() {
    a = &this->MakeCountry(1);
    b = &this->MakeCountry(2);
    c = &this->MakeCountry(3);
    alliance.GetMembers().AddTail(1);
    alliance.GetMembers().AddTail(2);
    a->SetAlliance(&alliance);
    b->SetAlliance(&alliance);
    for (uint32_t id = 1; id <= 6; ++id) this->Land(id, a);
    this->Land(7, b);
    this->Land(8, b);
    this->Land(9, c);
    this->Chain(1, 9);
    this->Land(20, a);
    this->Sea(21, 100);
    this->Connect(6, 21);
    this->Connect(21, 20);
    this->FinishGraph();
    a->capital = 1;
    b->capital = 8;
    c->capital = 9;
    BuildControlAreas();
    for (uint32_t id = 1; id <= 20; ++id) GetProvince(id)->UpdateSupplyLink();
  }

  Country* a = nullptr;
  Country* b = nullptr;
  Country* c = nullptr;
  CountryGroup alliance{TypedId(6, 901), CountryGroup::kAlliance};
};

}  // namespace worldtest
