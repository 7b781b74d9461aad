/*
 * Builds the same small game on both machines before each test and gives the tests short ways to
 * make requests and objects in it. SetUp writes the cost files, reads them, fills the model tables
 * and only then starts the countries, whose callback lays out the map. The model tables are
 * global, so they are cleared before filling and again in TearDown. The helpers look things up
 * through the tables of the machine last chosen, so a test picks its machine first.
 */
#pragma once
// Two machines with a row of four provinces (1..3 land, A's, A's and B's; 4 sea), cost
// tables and a few unit models, for the production, division, people and reinforcement
// handlers. Country A is led by the host's player, B by the client's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../core/DataDirFixture.h"
#include "country/Country.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "military/Division.h"
#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "rules/CostTables.h"
#include "rules/Development.h"
#include "rules/ProvinceImprovement.h"
#include "support/TwoMachines.h"
#include "world/Province.h"

namespace countrytest {

inline constexpr uint32_t kA = 1, kB = 2;
inline const GameDate kProductionStart(0, 1, 0, 1936);

class ProductionWorld : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    Put("db/building_costs.txt",
        "ic = { cost = 45 buildtime = 300 manpower = 2 size = 1 }\n"
        "landfort = { cost = 10 buildtime = 150 manpower = 1 size = 1 }\n"
        "air_base = { cost = 5 buildtime = 100 manpower = 1 size = 1 }\n");
    Put("db/convoy_costs.txt",
        "transports = { cost = 2 buildtime = 60 manpower = 0.1 size = 5 }\n"
        "escorts = { cost = 3 buildtime = 90 manpower = 0.2 size = 4 }\n");
    // Both readers need the files put above to exist already.
    ReadBuildingCosts();
    LoadConvoyCosts();
    // Models are numbered by the order they are appended, so any left over would shift the numbers
    // used below.
    Globals::ClearUnitModels();
    // Infantry models 0 and 1, a destroyer, a transport, an artillery brigade.
    Model(kInfantry, 100, 5.0f, 2.0f);
    // Differs from model 0 in days and cost (120 and 6 against 100 and 5), so a result shows which
    // model was used.
    Model(kInfantry, 120, 6.0f, 2.0f);
    Model(kDestroyer, 200, 8.0f, 1.0f);
    Model(kTransport, 150, 4.0f, 1.0f);
    DivisionModel* brigade = NewBrigadeModelForType(kArtilleryBrigade);
    brigade->buildtime = 50;
    brigade->cost = 2.0f;
    brigade->manpower = 0.5f;
    Globals::AppendBrigadeTypeModel(kArtilleryBrigade, brigade);
    // The callback ignores the machine number it gets: both sides start with equal provinces,
    // manpower and models.
    world.StartTwoCountries(kProductionStart, kA, kB, 4, [&](int) {
      for (uint32_t id = 1; id <= 3; ++id) {
        Country* holder = CountryTable[id == 3 ? kB : kA];
        GetProvince(id)->owner = GetProvince(id)->controller = holder;
      }
      GetProvince(4)->terrain = kTerrainOcean;
      // A chain: province 1 has no link to 3, and only 3 is linked to the sea.
      TwoMachines::Link(1, 2);
      TwoMachines::Link(2, 3);
      TwoMachines::Link(3, 4);
      for (uint32_t c : {kA, kB}) {
        CountryTable[c]->manpower = 100.0f;
        // Only model 0 is given out here; infantry model 1 and both ship models are just in the
        // global tables.
        CountryTable[c]->AddDivisionModel(kInfantry, 0);
        CountryTable[c]->AddBrigadeModel(kArtilleryBrigade, 0);
      }
    });
  }
  void TearDown() override {
    Globals::ClearUnitModels();
    DataDirTest::TearDown();
  }
  static void Model(int32_t type, int32_t days, float cost, float manpower) {
    DivisionModel* m = NewDivisionModelForType(type);
    m->buildtime = days;
    m->cost = cost;
    m->manpower = manpower;
    m->upgrade_cost_factor = 1.0f;
    m->upgrade_time_factor = 1.0f;
    Globals::AppendUnitTypeModel(type, m);
  }

  // A start-of-production request of the current machine's country.
  static StartDevelopmentEvent* Start(uint32_t country, const TypedId& id, uint32_t kind, int32_t type, uint8_t size,
                                      uint16_t province = 0, float manpower = 0.0f, int32_t days = 30) {
    // The event is returned unposted, so the caller has to post it.
    auto* e = new StartDevelopmentEvent(CKQEVT_START_DEVELOPMENT, *CountryTable[country]->GetTypedId());
    auto& r = e->Record();
    r.country = *CountryTable[country]->GetTypedId();
    r.order = id;
    r.orderKind = kind;
    r.type = static_cast<uint8_t>(type);
    r.size = size;
    r.province = province;
    r.days = static_cast<uint32_t>(days);
    // Copies the float's bytes unconverted, so 0.5 is not cut to 0 on its way into the record.
    std::memcpy(&r.manpower, &manpower, sizeof manpower);
    const float cost = 2.0f;
    std::memcpy(&r.cost, &cost, sizeof cost);
    std::snprintf(r.name, sizeof r.name, "%s", "Order");
    return e;
  }
  static Development* Order(const TypedId& id) { return dynamic_cast<Development*>(FindObject(id)); }
  static Division* DivisionOf(const TypedId& id) { return dynamic_cast<Division*>(FindObject(id)); }
  static void SetImprovement(uint32_t province, int32_t kind, float level) {
    Province* p = GetProvince(province);
    ProvinceImprovement* record = p->GetImprovement(kind);
    // A record of kind 0 is replaced before any level is written, so the level lands on one of the
    // asked kind.
    if (record->GetKind() == 0) {
      record = NewImprovement(kind);
      record->SetKind(kind);
      p->SetImprovement(kind, record);
      record->province = province;
    }
    record->baseLevel = record->currentLevel = level;
  }
  // A pool division of the country on the current machine, under a fresh id.
  Division* PoolDivision(uint32_t country, int32_t type = kInfantry, float strength = 100.0f) {
    Country* c = CountryTable[country];
    // Two calls never share an id, even on different machines: the first gives 5001, the next
    // 5002.
    const TypedId id(4712, ++lastId);
    // The class follows the numeric order of the types: kBattleship and above become ships.
    Division* d = type >= kBattleship ? static_cast<Division*>(new Ship(id, c)) : new ArmyDivision(id, c);
    d->type = type;
    d->model = 0;
    d->strength = strength;
    d->country = country;
    c->division_pool.AddTail(d);
    return d;
  }
  // Draws on the same counter as PoolDivision, so their ids cannot clash.
  TypedId NextId() { return TypedId(4712, ++lastId); }

  TwoMachines world;
  uint32_t lastId = 5000;
};

}  // namespace countrytest
