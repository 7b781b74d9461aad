#pragma once
// A small world for convoys on top of the request world.
#include <memory>
#include <vector>

#include "country/Country.h"
#include "rules/Convoy.h"
#include "rules/RequestWorld.h"
#include "world/Area.h"
#include "world/Province.h"

// A's home area holds 1 (the capital) and 2, its area overseas 10 and 11; C, A's puppet,
// has its home area at 12; the sea 4 to 7 lies between them.
class ConvoyWorld : public RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    Place(home, {1, 2}, &A());
    Place(overseas, {10, 11}, &A());
    Place(puppetHome, {12}, &C());
    for (uint32_t id : {4u, 5u, 6u, 7u}) GetProvince(id)->terrain = kTerrainOcean;
    A().capital = 1;
    C().capital = 12;
    C().relations.master = kA;
  }
  void TearDown() override {
    // The fixture's convoys, not the country's.
    for (auto& c : convoys) A().convoys.Remove(c.get());
    convoys.clear();
    for (uint32_t id = 0; id < 16; ++id) GetProvince(id)->area_object = nullptr;
    RequestWorld::TearDown();
  }
  static void Place(CountryArea& area, std::initializer_list<uint32_t> ids, Country* holder) {
    for (uint32_t id : ids) {
      Province* p = GetProvince(id);
      p->owner = p->controller = holder;
      p->area_object = &area;
      area.AddProvince(p);
    }
  }
  // A convoy of A on the route, in A's list.
  Convoy& Make(std::initializer_list<uint32_t> route, int32_t transports) {
    convoys.push_back(std::make_unique<Convoy>(kA));
    Convoy& c = *convoys.back();
    c.AssignNewId();
    for (uint32_t id : route) c.route.AddTail(id);
    c.start_province = c.route.GetHead()->value;
    c.end_province = c.route.GetTail()->value;
    c.transports = transports;
    A().convoys.AddTail(&c);
    return c;
  }
  void SetWar(uint32_t a, uint32_t b) {
    countries[a]->relations.Get(b).war = 1;
    countries[b]->relations.Get(a).war = 1;
  }

  CountryArea home, overseas, puppetHome;
  std::vector<std::unique_ptr<Convoy>> convoys;
};
