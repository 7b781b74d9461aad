// The ledger's production, resource, convoy, modifier, count and upkeep pages filled from a
// small country fixture on the sample world.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../PlayerWorldFixture.h"
#include "LedgerPageTexts.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "country/CountryTag.h"
#include "engine/Display.h"
#include "engine/PieChart.h"
#include "engine/WidgetList.h"
#include "events/ConsoleSwitches.h"
#include "rules/Convoy.h"
#include "rules/CountryGroup.h"
#include "rules/ProvinceImprovement.h"
#include "ui/ledger/EconomyPages.h"
#include "ui/ledger/LedgerCells.h"
#include "ui/ledger/LedgerRow.h"
#include "ui/ledger/MaintenancePages.h"
#include "ui/ledger/UnitCountPages.h"
#include "ui/ledger/UnitModifierPages.h"

namespace {

using ledgertest::Table;
using ledgertest::Texts;

// Returns one entry per row, with an empty string where a row is too short, so indexes still match
// the page's rows. The column must not be negative, since only the upper bound is checked.
std::vector<std::string> Column(const LedgerTablePage& page, int32_t column) {
  std::vector<std::string> out;
  for (const auto& row : Texts(page)) out.push_back(column < static_cast<int32_t>(row.size()) ? row[static_cast<size_t>(column)] : "");
  return out;
}

class LedgerEconomyPages : public playertest::PlayerWorldFixture {
 protected:
  void SetUp() override {
    PlayerWorldFixture::SetUp();
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
  }
  void TearDown() override {
    TheTextDatabase.ClearAll();
    for (uint32_t id : touched)
      for (int32_t kind : {kLandFort, kAntiAir, kInfrastructure}) GetProvince(id)->SetImprovement(kind, nullptr);
    touched.clear();
    for (Country* c : countries)
      if (c) c->alliance = nullptr;
    PlayerWorldFixture::TearDown();
  }
  void Level(uint32_t province, int32_t kind, float level) {
    auto* building = new ProvinceImprovement();
    building->SetKind(kind);
    building->baseLevel = building->currentLevel = level;
    GetProvince(province)->SetImprovement(kind, building);
    touched.push_back(province);
  }
  std::vector<uint32_t> Lands(size_t count) {
    std::vector<uint32_t> found;
    for (uint32_t id = 1; id < kProvinceCount && found.size() < count; ++id)
      if (GetProvince(id)->IsLand() && !GetProvince(id)->owner) found.push_back(id);
    return found;
  }
  // A division of the type in the player's force pool; with a destination it is on its way.
  Division* Pool(int32_t type, int32_t destination, uint8_t dormant = 0) {
    auto* d = IsNavalDivisionType(type)  ? static_cast<Division*>(new Ship(kNullId, player->GetCountry()))
              : IsAirDivisionType(type) ? static_cast<Division*>(new AirWing(kNullId, player->GetCountry()))
                                        : static_cast<Division*>(new ArmyDivision(kNullId, player->GetCountry()));
    d->type = type;
    d->redeployTarget = destination;
    d->dormant = dormant;
    player->GetCountry()->division_pool.AddTail(d);
    return d;
  }
  std::vector<uint32_t> touched;
};

TEST_F(LedgerEconomyPages, ProductionRowsShowEachOwnedProvinceAndTheTotalsAverageInfrastructure) {
  ProductionPage page;
  page.FillRows();
  EXPECT_EQ(page.rows->GetCount(), 0u) << "a country without provinces has no rows";
  ASSERT_TRUE(page.totalsRow);
  EXPECT_EQ(page.totalsRow->GetCellCount(), 0) << "and a totals row without cells";
  // The page is emptied before it is filled again, as the tests here do whenever they reuse a
  // page.
  page.Clear();

  const auto lands = Lands(2);
  ASSERT_EQ(lands.size(), 2u);
  struct Case {
    float landFort, antiAir, infrastructure;
    // Chosen so that cutting and rounding differ: a fort of 2.7 shows 2, anti-air of 2.7 shows 3.
    // Both anti-air levels show 3, which the sorting check at the end relies on.
    const char *fortShown, *antiAirShown, *infrastructureShown;
  } cases[] = {{2.7f, 2.7f, 0.8f, "2", "3", "80.0\\%"}, {1.2f, 2.9f, 0.4f, "1", "3", "40.0\\%"}};
  for (size_t i = 0; i < 2; ++i) {
    Hold(lands[i], kPlayer);
    Level(lands[i], kLandFort, cases[i].landFort);
    Level(lands[i], kAntiAir, cases[i].antiAir);
    Level(lands[i], kInfrastructure, cases[i].infrastructure);
  }
  page.FillRows();
  ASSERT_EQ(page.rows->GetCount(), 2u);
  for (auto* n = page.rows->GetHead(); n; n = n->next) {
    const auto* row = static_cast<const LedgerRow*>(n->value);
    ASSERT_EQ(row->GetCellCount(), 16);
    // The rows' order is not assumed; the province id stored in the row tells which case applies.
    const size_t i = row->value == lands[0] ? 0 : 1;
    EXPECT_EQ(row->value, lands[i]) << "a row names its province by id";
    EXPECT_STREQ(row->GetCell(0)->GetText(), GetProvince(lands[i])->GetName());
    EXPECT_STREQ(row->GetCell(10)->GetText(), cases[i].fortShown) << "a land fort is cut to whole levels";
    // The fort's sort value is cut like its text, 2.7 to 2, unlike the anti-air cell, which keeps
    // its full level.
    EXPECT_FLOAT_EQ(row->GetCell(10)->GetValue(), static_cast<float>(static_cast<int>(cases[i].landFort)));
    EXPECT_STREQ(row->GetCell(9)->GetText(), cases[i].antiAirShown) << "anti-aircraft rounds as shown";
    EXPECT_FLOAT_EQ(row->GetCell(9)->GetValue(), cases[i].antiAir) << "and sorts by its level";
    EXPECT_STREQ(row->GetCell(12)->GetText(), cases[i].infrastructureShown);
  }
  // (80 + 40) / 2 = 60, where a sum would give 120.
  EXPECT_STREQ(page.totalsRow->GetCell(12)->GetText(), "60.0\\%") << "the infrastructure total is the mean";
  // The fort total adds the cut levels, 2 + 1 = 3. The raw levels would give 3.9.
  EXPECT_STREQ(page.totalsRow->GetCell(10)->GetText(), "3.0");
  // Sorting by anti-aircraft orders by the level, not the rounded text.
  page.SortRows(9);
  EXPECT_EQ(static_cast<const LedgerRow*>(page.rows->GetHead()->value)->value, lands[1]);
}

TEST_F(LedgerEconomyPages, TheResourcePageHasTenRowsAndNegatesWhatFlowsOut) {
  ResourcesPage page;
  page.FillRows();
  ASSERT_EQ(page.rows->GetCount(), 10u) << "ten rows, also without trade";
  for (const auto& row : Texts(page)) {
    ASSERT_EQ(row.size(), 7u);
    for (size_t k = 1; k < 7; ++k) EXPECT_EQ(row[k], "0.0") << row[0];
  }
  page.Clear();
  player->GetCountry()->res_trade_out[0] = 3.5f;
  player->GetCountry()->res_produced[0] = 10.0f;
  player->GetCountry()->oil_used_own = 1.25f;
  page.FillRows();
  std::string tradeOut;
  for (const auto& row : Texts(page))
    if (row[0] == GetText("EYR_RES_TA")) tradeOut = row[1];
  EXPECT_EQ(tradeOut, "-3.5") << "a trade-out of 3.5 oil a day";
  ASSERT_TRUE(page.totalsRow);
  EXPECT_STREQ(page.totalsRow->GetCell(1)->GetText(), "5.2") << "the oil total is the sum of the ten rows";
}

TEST_F(LedgerEconomyPages, ConvoyRowsNameTheirConvoyAndOneGoneDoesNothing) {
  const auto ends = Lands(2);
  auto* convoy = new Convoy(kPlayer, ends[0], ends[1]);
  convoy->SetId(NewTypedId());
  convoy->transports = 4;
  convoy->lastCargo[0] = 2.0f;  // oil
  player->GetCountry()->convoys.AddTail(convoy);
  ConvoysPage page;
  page.FillRows();
  ASSERT_EQ(page.rows->GetCount(), 1u);
  EXPECT_EQ(Texts(page)[0], (std::vector<std::string>{GetProvince(ends[0])->GetName(), GetProvince(ends[1])->GetName(),
                                                      "4", "0", "0", "0", "0", "2", "0"}));
  auto* row = static_cast<LedgerRow*>(page.rows->GetHead()->value);
  EXPECT_EQ(row->subject, *convoy->GetTypedId());
  player->GetCountry()->convoys.RemoveAll();
  delete convoy;
  const int32_t panel = player->currentPanel;
  page.OnRowClicked(row);
  EXPECT_EQ(player->currentPanel, panel) << "a convoy gone changes nothing";
}

TEST_F(LedgerEconomyPages, ModifierPagesShowTheirTypesModifiersAndKeepModifierOrder) {
  player->GetCountry()->unit_values[kInfantry][0] = -20;
  player->GetCountry()->unit_values[1][0] = 15;
  struct Case {
    std::unique_ptr<UnitValuesPage> page;
    size_t rows, cells;
    std::vector<const char*> present, absent;
  } cases[] = {{std::make_unique<LandValuesPage>(), 45, 13, {"blizzard_attack", "urban_move"}, {}},
               {std::make_unique<NavyValuesPage>(), 21, 11, {"night_move", "storm_attack"}, {"desert_attack"}},
               {std::make_unique<AirValuesPage>(), 36, 10, {"night_attack"}, {"river_attack", "shore_attack", "hill_move"}}};
  for (Case& c : cases) {
    c.page->FillRows();
    const Table rows = Texts(*c.page);
    ASSERT_EQ(rows.size(), c.rows) << c.page->GetTitle();
    EXPECT_EQ(rows[0].size(), c.cells);
    const auto names = Column(*c.page, 0);
    for (const char* name : c.present) EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    for (const char* name : c.absent) EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  UnitValuesPage& land = *cases[0].page;
  EXPECT_EQ(Texts(land)[0][1], "-20.0\\%");
  EXPECT_EQ(Texts(land)[1][1], "0.0\\%");
  EXPECT_EQ(Texts(land)[0][2], "15.0\\%");
  land.SortRows(1);
  EXPECT_EQ(Column(land, 0).back(), "blizzard_attack") << "the infantry column sorts the largest first";
  land.Clear();
  land.FillRows();
  EXPECT_EQ(Column(land, 0).front(), "blizzard_attack") << "turning the page restores modifier order";
}

TEST_F(LedgerEconomyPages, CountPagesListWhomThePlayerMayCompareAndCountTheirTypes) {
  CountryGroup alliance(kNullId, CountryGroup::kAlliance);
  alliance.GetMembers().AddTail(kPlayer);
  alliance.GetMembers().AddTail(kAlly);
  player->GetCountry()->alliance = countries[kAlly]->alliance = &alliance;
  countries[kPuppet]->relations.master = kPlayer;
  const uint32_t port = Find([](const Province& p) { return p.IsLand(); });
  Add(kPlayer, kFleet, port, kCarrier, 2);
  Add(kPlayer, kFleet, port, kBattleship, 1);
  Add(kEnemy, kFleet, port, kDestroyer, 1);
  NavyCountsPage page;
  auto listed = [&] {
    std::vector<std::string> names = Column(page, 0);
    std::sort(names.begin(), names.end());
    return names;
  };
  page.FillRows();
  std::vector<std::string> expected = {GetCountryName(kPlayer), GetCountryName(kAlly), GetCountryName(kPuppet)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed(), expected) << "own, ally and puppet; the enemy and the others not with fog on";
  // The player's row as his pool grows: carriers (first column), battleships (third) and the
  // ships in all.
  const struct {
    const char* what;
    bool pooled;
    int32_t destination;
    uint8_t dormant;
    std::vector<std::string> shown;
  } steps[] = {
      {"two carriers and a battleship", false, 0, 0, {"2", "1", "3"}},
      {"a battleship waiting for its first deployment counts", true, 0, 0, {"2", "2", "4"}},
      {"a dormant one does not", true, 0, 1, {"2", "2", "4"}},
      {"nor a dormant one on its way", true, static_cast<int32_t>(port), 1, {"2", "2", "4"}},
      {"one on its way counts", true, static_cast<int32_t>(port), 0, {"2", "3", "5"}},
  };
  for (const auto& step : steps) {
    if (step.pooled) Pool(kBattleship, step.destination, step.dormant);
    page.Clear();
    page.FillRows();
    const Table rows = Texts(page);
    const auto own = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r[0] == GetCountryName(kPlayer); });
    ASSERT_NE(own, rows.end()) << step.what;
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r[0] == GetCountryName(kPlayer); }), 1);
    ASSERT_EQ(own->size(), 12u);
    EXPECT_EQ((std::vector<std::string>{(*own)[1], (*own)[3], (*own)[11]}), step.shown) << step.what;
    EXPECT_EQ((*own)[2], "0") << step.what << ": no escort carrier";
  }
  page.Clear();
  ConsoleSwitches.noFog = 1;
  page.FillRows();
  EXPECT_EQ(page.rows->GetCount(), 5u) << "every country in play without fog";
}

TEST_F(LedgerEconomyPages, UpkeepPiesSplitByTypeInTheirPageColours) {
  const uint32_t home = Find([](const Province& p) { return p.IsLand(); });
  Add(kPlayer, kArmy, home, kInfantry, 10);
  Add(kPlayer, kArmy, home, kArmor, 2);
  Add(kPlayer, kAirGroup, home, kTacticalBomber, 3);
  Add(kPlayer, kAirGroup, home, kMultiRole, 1);
  // A pooled division without a destination is left out of the upkeep. Its 100 would show up at
  // once in the supply pie if it were counted.
  Division* waiting = Pool(kInfantry, 0);  // a new division costs nothing yet
  waiting->supplyconsumption = 100.0f;
  // With a destination it does count: 10 on the map and this one make 11 infantry, and its 12.6 is
  // the infantry's whole supply figure below.
  Division* moving = Pool(kInfantry, static_cast<int32_t>(home));
  moving->supplyconsumption = 12.6f;
  ArmyMaintenancePage army;
  army.FillRows();
  ASSERT_EQ(army.groups.size(), 4u);
  for (const auto& g : army.groups) {
    ASSERT_EQ(g->entries.size(), 2u) << g->title << ": infantry and armour only";
    EXPECT_EQ(g->entries[0]->colour, RgbTo16(100, 100, 200));
    EXPECT_EQ(g->entries[1]->colour, RgbTo16(200, 200, 100));
  }
  EXPECT_EQ(army.groups[0]->entries[0]->text, std::string(GetText("EYR_INF")) + " 11") << "the moving one counts";
  std::vector<float> slices;
  for (auto* n = army.groups[0]->chart->segments.GetHead(); n; n = n->next) {
    const float slice = n->value->value;
    slices.push_back(slice);
  }
  // The slices follow the legend's order, infantry and then armour, and carry the plain counts.
  EXPECT_EQ(slices, (std::vector<float>{11.0f, 2.0f}));
  EXPECT_EQ(army.groups[1]->entries[0]->text, std::string(GetText("EYR_INF")) + " 13") << "12.6 shows 13";
  // The legend rounds to 13 while the chart keeps the exact value, so the pie's proportions do not
  // suffer from rounding.
  const float supplySlice = army.groups[1]->chart->segments.GetHead()->value->value;
  EXPECT_FLOAT_EQ(supplySlice, 12.6f) << "the slice keeps 12.6";

  NavyMaintenancePage navy;
  navy.FillRows();
  ASSERT_EQ(navy.groups.size(), 4u);
  for (const auto& g : navy.groups) EXPECT_TRUE(g->entries.empty()) << "no ships, no legend lines";
  MaintenancePage overview;
  overview.FillRows();
  ASSERT_EQ(overview.groups.size(), 4u);
  // Unlike the branch pages, which drop types without units, the overview has fixed places: army
  // 0, navy 1 and air force 2.
  EXPECT_EQ(overview.groups[0]->entries[1]->text, std::string(GetText("EYR_NAVY")) + " 0") << "the navy keeps its line";
  // 11 infantry and 2 armour make 13.
  EXPECT_EQ(overview.groups[0]->entries[0]->text, std::string(GetText("EYR_ARMY")) + " 13");
  EXPECT_EQ(overview.groups[0]->entries[2]->text, std::string(GetText("EYR_AIRFORCE")) + " 4");
  overview.Clear();
  EXPECT_TRUE(overview.groups.empty());

  AirMaintenancePage air;
  air.FillRows();
  ASSERT_EQ(air.groups.size(), 4u);
  ASSERT_EQ(air.groups[0]->entries.size(), 2u) << "multi-role and tactical bombers only";
  // The legend follows the page's order of types, not the order of adding: the tactical bombers
  // were added first but come second.
  EXPECT_EQ(air.groups[0]->entries[0]->text, std::string(GetText("EYR_MUL")) + " 1");
  EXPECT_EQ(air.groups[0]->entries[0]->colour, RgbTo16(100, 100, 200));
  EXPECT_EQ(air.groups[0]->entries[1]->text, std::string(GetText("EYR_TAC")) + " 3");
  // The colour belongs to the type and not to the line. By line, the second entry would have had
  // the 200, 200, 100 of the army page's armour.
  EXPECT_EQ(air.groups[0]->entries[1]->colour, RgbTo16(100, 200, 200)) << "the colour of the page's fourth type";

  // The foot of each page shows its number counted from 1.
  const struct {
    // References suffice, as the four pages are locals that live until the test ends. The overview
    // was cleared above and still keeps its number.
    const LedgerPage& page;
    int32_t shown;
  } feet[] = {{overview, 18}, {army, 19}, {navy, 20}, {air, 21}};
  // pageNumber counts from 0, so the overview shown as 18 holds 17.
  for (const auto& f : feet) EXPECT_EQ(f.page.pageNumber + 1, f.shown) << f.page.GetTitle();
}

}  // namespace
