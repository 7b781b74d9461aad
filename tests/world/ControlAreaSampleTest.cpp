// The control areas of the sample world, with one test country holding Britain and France and
// another Germany.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AreaWorld.h"
#include "WorldFiles.h"
#include "core/TextDatabase.h"
#include "rules/ProvinceImprovement.h"
#include "world/Geography.h"
#include "world/Map.h"

namespace {

// Checks control areas against the real sample world instead of a hand-made graph. Set-up loads
// the texts, then the provinces, and files each province under one of two test countries by the
// text of its region, so the texts must be in place first. Each test then calls BuildControlAreas
// itself, after any change it makes to a province, and reads the result from the countries' lists
// and the global sea and lake lists.
class SampleAreas : public worldtest::WorldFiles {
 protected:
  void SetUp() override {
    WorldFiles::SetUp();
    UseDataRoot(QOR_TEST_DATA_DIR);
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
    ASSERT_TRUE(map.ReloadProvinces());
    CountryTable[1] = &west;
    CountryTable[2] = &east;
    for (uint32_t id = 1; id < kProvinceCount; ++id) {
      Province* p = GetProvince(id);
      const std::string region = GetRegionText(p->region);
      if (region == "England" || region == "Scotland" || region == "France") Hold(*p, west);
      if (region == "Germany") Hold(*p, east);
    }
  }
  void TearDown() override {
    DestroyControlAreas();
    // The table holds bare pointers to the fixture's own members, so the entries are cleared
    // before those members die with the fixture.
    CountryTable[1] = CountryTable[2] = nullptr;
    ClearGeographyLists();
    WorldFiles::TearDown();
  }
  static void Hold(Province& p, Country& c) {
    p.owner = &c;
    p.SetController(&c, 0);
  }

  Map map;
  Country west{1};
  Country east{2};
};

TEST_F(SampleAreas, BritainAndFranceAreTwoAreasSeasAreCutByRegionAndLakesStayApart) {
  BuildControlAreas();
  EXPECT_EQ(worldtest::CheckAreas(), "");
  // Mainland Britain and France are two areas; the other pieces are single islands.
  uint32_t mainland = 0;
  for (auto* n = west.tracked_objects.GetHead(); n; n = n->next) {
    const Area* area = TrackedArea(n->value);
    const Province* first = area->GetFirstProvince();
    if (area->provinces.GetCount() == 1 && first->IsIsland()) continue;
    ++mainland;
    const std::string region = GetRegionText(first->region);
    for (auto* q = area->provinces.GetHead(); q; q = q->next) {
      // West holds only England, Scotland and France, so anything not French counts as British:
      // England and Scotland may share an area, but one mixing either with France fails.
      const bool british = std::string(GetRegionText(q->value->region)) != "France";
      EXPECT_EQ(british, region != "France") << q->value->GetId();
    }
  }
  EXPECT_EQ(mainland, 2u);
  EXPECT_GE(east.tracked_objects.GetCount(), 1u);
  for (auto* n = SeaAreaList.GetHead(); n; n = n->next) {
    const Province* first = n->value->GetFirstProvince();
    for (auto* q = n->value->provinces.GetHead(); q; q = q->next) {
      EXPECT_EQ(q->value->region, first->region);
      EXPECT_EQ(q->value->terrain == kTerrainOcean || q->value->area > kLakeArea, true);
    }
  }
  EXPECT_FALSE(SeaAreaList.IsEmpty());
  ASSERT_FALSE(LakeAreaList.IsEmpty());
  for (auto* n = LakeAreaList.GetHead(); n; n = n->next)
    for (auto* q = n->value->provinces.GetHead(); q; q = q->next) EXPECT_EQ(q->value->area, kLakeArea);
}

TEST_F(SampleAreas, APortWithCoastalFortTwoAndIndustryFiveScores20007) {
  Province* port = nullptr;
  for (uint32_t id = 1; id < kProvinceCount && !port; ++id)
    if (GetProvince(id)->GetPort() && GetProvince(id)->owner == &west) port = GetProvince(id);
  ASSERT_NE(port, nullptr);
  auto level = [](int32_t kind, float value) {
    auto* i = new ProvinceImprovement();
    i->SetKind(kind);
    i->baseLevel = i->currentLevel = value;
    return i;
  };
  port->SetImprovement(kCoastalFort, level(kCoastalFort, 2.0f));
  port->SetImprovement(kIndustry, level(kIndustry, 5.0f));
  // The score adds points and supplies, and the loaded province may bring its own, so both are
  // zeroed to leave exactly the port, fort and industry.
  port->points = 0;
  port->supplypool = 0.0f;
  EXPECT_EQ(GetHubScore(*port), 20007);
  BuildControlAreas();
  // The hub is kept as a province id, and it is this port only if nothing else in its area
  // outranks 20007.
  EXPECT_EQ(port->area_object->hub, static_cast<int32_t>(port->GetId()));
}

}  // namespace
