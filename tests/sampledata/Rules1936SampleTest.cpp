// Rules a player of the 1936 sample game meets at once: where Germany may build, armies that
// are supplied and march at their slowest division's pace, and the sun over the time zone
// reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Scenario1936Fixture.h"
#include "data/UnitModelFiles.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "scenario/ScenarioReader.h"
#include "world/Area.h"
#include "world/Map.h"
#include "world/PathSearch.h"

namespace {

using sampletest::Scenario1936;

constexpr const char* kMajors[] = {"ENG", "FRA", "GER", "ITA", "SOV", "JAP", "USA"};

class Rules1936 : public Scenario1936 {
 protected:
  // The scenario read with its load tables, control areas and supply links, as a game starts.
  void Start() {
    // The province graph, from the map's tables.
    map = std::make_unique<Map>();
    ASSERT_TRUE(map->ReloadProvinces());
    // The static database's unit models, which the scenario's divisions take their values from.
    LoadUnitModelFiles();
    Read("scenarios\\1936.kqg");
    ReadGameLoadTables();
    ASSERT_TRUE(prompts.empty()) << prompts.front();
    BuildControlAreas();
    areasBuilt = true;
    for (uint32_t id = 1; id < kProvinceCount; ++id) GetProvince(id)->UpdateSupplyLink();
  }
  void TearDown() override {
    if (areasBuilt) DestroyControlAreas();
    Scenario1936::TearDown();
    Globals::ClearUnitModels();
    map.reset();
  }
  std::unique_ptr<Map> map;
  bool areasBuilt = false;
};

TEST_F(Rules1936, GermanyMayBuildThePlainBuildingsAtHomeAndTheResearchedOnesNotYet) {
  Start();
  const Country* ger = Tagged("GER");
  ASSERT_NE(ger, nullptr);
  const uint32_t capital = ger->GetCapital();
  const Province* berlin = GetProvince(capital);
  ASSERT_TRUE(berlin->CanBeSupplied(ger));
  ASSERT_GE(berlin->GetInfrastructure(), 0.33f);
  // A coastal German province for the coastal fort and the naval base.
  uint32_t coast = 0;
  for (const ListNode<uint32_t>* n = ger->controlled_provinces.GetHead(); n && !coast; n = n->next)
    if (GetProvince(n->value)->coastal && GetProvince(n->value)->CanBeSupplied(ger)) coast = n->value;
  ASSERT_GT(coast, 0u);
  struct Case {
    int32_t kind;
    bool anywhere, atCapital, onTheCoast;
  } cases[] = {
      {1, true, true, GetProvince(coast)->GetInfrastructure() >= 0.33f},  // industry
      {2, true, berlin->coastal != 0, true},                              // coastal fort
      {3, true, true, true},                                              // land fort
      {4, true, true, true},                                              // anti-aircraft
      {5, true, true, true},                                              // infrastructure
      {6, true, true, true},                                              // air base
      {7, true, berlin->coastal != 0, true},                              // naval base
      {8, false, false, false},                                           // radar: a technology away
      {9, false, false, false},                                           // reactor
      {10, false, false, false},                                          // rocket test site
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(ger->CanBuildBuilding(c.kind, 0), c.anywhere);
    EXPECT_EQ(ger->CanBuildBuilding(c.kind, capital), c.atCapital);
    EXPECT_EQ(ger->CanBuildBuilding(c.kind, coast), c.onTheCoast);
  }
}

}  // namespace
