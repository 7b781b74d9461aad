// The province list, its plates and the neighbour rows on the sample world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../PlayerWorldFixture.h"
#include "core/TextDatabase.h"
#include "engine/WidgetList.h"
#include "ui/economy/AdjacencyListItem.h"
#include "ui/economy/ProvinceListPanel.h"

namespace {

using playertest::PlayerWorldFixture;

// Checks how the province list orders its lines, how large its plates are and what the neighbour
// rows say and measure. SetUp brings up the base fixture's world first, because it then walks that
// world for the four land provinces of lowest id that go into lands, which the tests rename, fill
// with divisions or list. TearDown goes the other way round: the texts are cleared before the base
// fixture is torn down.
class ProvinceListTest : public PlayerWorldFixture {
 protected:
  void SetUp() override {
    PlayerWorldFixture::SetUp();
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
    for (uint32_t id = 1; id < kProvinceCount && lands.size() < 4; ++id)
      if (GetProvince(id)->IsLand()) lands.push_back(id);
    ASSERT_EQ(lands.size(), 4u);
  }
  void TearDown() override {
    TheTextDatabase.ClearAll();
    PlayerWorldFixture::TearDown();
  }
  // Reads the ids in list order. The cast is unchecked, so the list must hold nothing but
  // ProvinceListItem rows.
  static std::vector<int32_t> Listed(const ProvinceListPanel& panel) {
    std::vector<int32_t> ids;
    for (auto* n = panel.list->GetHead(); n; n = n->next) ids.push_back(static_cast<ProvinceListItem*>(n->value)->province);
    return ids;
  }
  std::vector<uint32_t> lands;
};

TEST_F(ProvinceListTest, NameSortsIgnoreCaseAndKeepTiesInListOrder) {
  const char* names[] = {"beta", "Alpha", "alpha", "ALPHA"};
  for (size_t i = 0; i < lands.size(); ++i) {
    GetProvince(lands[i])->SetName(names[i]);
    player->GetCountry()->controlled_provinces.AddTail(lands[i]);
  }
  // Ids outside 1..2607 are no provinces: they get no line.
  player->GetCountry()->controlled_provinces.AddTail(0);
  player->GetCountry()->controlled_provinces.AddTail(5000);
  ProvinceListPanel panel(player);
  panel.RebuildList();
  EXPECT_EQ(Listed(panel), (std::vector<int32_t>{static_cast<int32_t>(lands[1]), static_cast<int32_t>(lands[2]),
                                                 static_cast<int32_t>(lands[3]), static_cast<int32_t>(lands[0])}));
}

TEST_F(ProvinceListTest, ThePrecedenceOfEachSortMode) {
  Province& p = *GetProvince(lands[0]);
  Province& q = *GetProvince(lands[1]);
  Add(kPlayer, kArmy, lands[0], kInfantry, 3);
  Add(kPlayer, kArmy, lands[1], kInfantry, 1);
  // Three divisions against one: the province with more comes first.
  EXPECT_TRUE(ProvinceListPanel::Precedes(ProvinceListPanel::kByDivisions, p, q));
  EXPECT_FALSE(ProvinceListPanel::Precedes(ProvinceListPanel::kByDivisions, q, p));
  EXPECT_FALSE(ProvinceListPanel::Precedes(ProvinceListPanel::kBattlesFirst, p, q)) << "no battle on either side";
  EXPECT_EQ(CountLandDivisionsIn(p), 3);
}

TEST_F(ProvinceListTest, APlateIs224WideAndTwentyHighWhenCompact) {
  ProvinceListItem normal(static_cast<int32_t>(lands[0]), false);
  ProvinceListItem compact(static_cast<int32_t>(lands[0]), true);
  EXPECT_EQ(normal.GetHeight(), 24);
  EXPECT_EQ(compact.GetHeight(), 20);
  EXPECT_EQ(normal.GetWidth(), 224);
  EXPECT_EQ(compact.GetWidth(), 224);
}

TEST_F(ProvinceListTest, NeighbourRowsAreWiderInTheSeaPanelAndNameTheirBorder) {
  const uint32_t s = lands[0], n = lands[1];
  GetProvince(s)->SetName("Selected");
  GetProvince(n)->SetName("Neighbour");
  // The tooltips name the selected province, so the selection has to stand before they are asked
  // for.
  map.SelectProvince(static_cast<int32_t>(s));
  AdjacencyListItem river(static_cast<int32_t>(n), 1);
  AdjacencyListItem impassable(static_cast<int32_t>(n), 4);
  AdjacencyListItem unknown(static_cast<int32_t>(n), 7);
  EXPECT_EQ(std::string(river.GetTooltip(0, 0)), "A river runs between Selected and Neighbour");
  EXPECT_EQ(std::string(impassable.GetTooltip(0, 0)), "Neighbour cannot be entered from Selected");
  EXPECT_EQ(unknown.GetTooltip(0, 0), nullptr);
  EXPECT_EQ(river.GetHeight(), 14);
  // One row answers for the three panels, so its width follows currentPanel at the time of the
  // call: 196 in panel 1, 76 in panels 4 and 9.
  for (const auto& [panel, width] : std::vector<std::pair<int32_t, int32_t>>{{1, 196}, {4, 76}, {9, 76}}) {
    player->currentPanel = panel;
    EXPECT_EQ(river.GetWidth(), width) << "panel " << panel;
  }
}

TEST_F(ProvinceListTest, ANeighbourOutsideThePlayableIdsIsNamedByNothing) {
  EXPECT_STREQ(ProvinceNameOf(0), "");
  EXPECT_STREQ(ProvinceNameOf(2608), "");
  EXPECT_STREQ(ProvinceNameOf(-3), "");
  AdjacencyListItem far(9000, 0);
  EXPECT_EQ(far.HandleEvent(dialogtest::Mouse(CKQEVT_MOUSELBUP, 5, 5).get()), 0);
}

}  // namespace
