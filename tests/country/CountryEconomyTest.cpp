// A country's IC and TC, the day's flow of goods, manpower, the puppet's tribute, the
// conversion of energy into oil, the division count and the breakdown texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EconomyWorld.h"
#include "core/DataDirFixture.h"
#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/UnitGroup.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "rules/Development.h"
#include "rules/ProvinceImprovement.h"

using countrytest::EconomyWorld;

namespace {

// Builds small chains of provinces and runs the daily updates on them directly. The puppet and
// master pointers are set by PuppetWorld alone, and have to be set again after each Restart.
class CountryEconomyTest : public EconomyWorld {
 protected:
  // 1-2 a puppet (capital 1), 3 its master, 4 a third country, 5 the master again.
  void PuppetWorld(uint32_t masterCapital) {
    puppet = &MakeCountry(1);
    master = &MakeCountry(2);
    Country& third = MakeCountry(3);
    Land(1, puppet);
    Land(2, puppet);
    Land(3, master);
    Land(4, &third);
    Land(5, master);
    Chain(1, 5);
    FinishGraph();
    puppet->capital = 1;
    // The chain runs 1 to 5 and the third country's province 4 cuts the master's land in two. With
    // its capital in 3 the master's main area borders the puppet; with the capital in 5 that area
    // is out of reach, and province 3 is a separate area.
    master->capital = masterCapital;
    third.capital = 4;
    BuildControlAreas();
    for (uint32_t id = 1; id <= 5; ++id) GetProvince(id)->UpdateSupplyLink();
    puppet->relations.master = 2;
  }
  // Country 1 with province 1 national and province 2 owned only, ten IC each, no revolt risk.
  Country& Industry() {
    Country& c = MakeCountry(1);
    Land(1, &c);
    Land(2, &c);
    Chain(1, 2);
    FinishGraph();
    c.capital = 1;
    c.national_provinces.AddTail(1);
    c.revolt_modifier = -1.0f;
    for (uint32_t id : {1u, 2u}) AddImprovementAmount(*GetProvince(id), 1, 10.0f);
    // Stocks this large keep resources from limiting the IC, unless a case lowers one of them.
    c.energy = c.metal = c.rare_materials = 1000.0f;
    return c;
  }

  Country* puppet = nullptr;
  Country* master = nullptr;
};

TEST_F(CountryEconomyTest, APuppetSendsWhatItHoldsAbove1000ToItsMaster) {
  struct Case {
    uint32_t masterCapital;
    bool direct;
  };
  for (const Case c : {Case{3, true}, Case{5, false}}) {
    SCOPED_TRACE(c.masterCapital);
    // PuppetWorld makes countries 1 to 3 anew, so each case needs an empty world.
    Restart();
    PuppetWorld(c.masterCapital);
    puppet->energy = 1500.0f;
    puppet->oil = 1200.0f;
    puppet->metal = 900.0f;
    puppet->UpdateStockpiles();
    EXPECT_FLOAT_EQ(puppet->energy, 1000.0f);
    EXPECT_FLOAT_EQ(puppet->oil, 1000.0f);
    EXPECT_FLOAT_EQ(puppet->metal, 900.0f);
    // What is sent is booked as a negative amount with the puppet and a positive one with the
    // master. The index is the goods kind: 0 oil, 1 energy, 2 metal.
    EXPECT_FLOAT_EQ(puppet->res_to_master[1], -500.0f);
    EXPECT_FLOAT_EQ(puppet->res_to_master[0], -200.0f);
    EXPECT_FLOAT_EQ(puppet->res_to_master[2], 0.0f);
    // Straight into the master's stock, or into the hub of the master's area next door.
    EXPECT_FLOAT_EQ(master->energy, c.direct ? 500.0f : 0.0f);
    EXPECT_FLOAT_EQ(master->res_from_puppets[1], c.direct ? 500.0f : 0.0f);
    EXPECT_FLOAT_EQ(GetProvince(3)->energypool, c.direct ? 0.0f : 500.0f);
    EXPECT_FLOAT_EQ(GetProvince(3)->oilpool, c.direct ? 0.0f : 200.0f);
    // This array has an order of its own: energy is at 2 here but at 1 in res_to_master. It holds
    // the stock from before the tribute.
    EXPECT_FLOAT_EQ(puppet->previous_stockpiles[2], 1500.0f);
  }
}

// The puppet's capital 1 is held by a third country next to the master's capital 2; its
// supply capital 5 lies among third-country land. The tribute leaves through the capital's area.
TEST_F(CountryEconomyTest, ThePuppetsTributeLeavesThroughItsCapitalsArea) {
  puppet = &MakeCountry(1);
  master = &MakeCountry(2);
  Country& third = MakeCountry(3);
  Land(1, puppet);
  GetProvince(1)->SetController(&third, 0);
  Land(2, master);
  Land(3, &third);
  Land(4, puppet);
  Land(5, puppet);
  Land(6, &third);
  Chain(1, 6);
  FinishGraph();
  puppet->capital = 1;
  puppet->current_capital = 5;
  master->capital = 2;
  third.capital = 3;
  BuildControlAreas();
  for (uint32_t id = 1; id <= 6; ++id) GetProvince(id)->UpdateSupplyLink();
  puppet->relations.master = 2;
  ASSERT_EQ(puppet->GetSupplyCapital(), 5u);
  puppet->energy = 1500.0f;
  puppet->UpdateStockpiles();
  EXPECT_FLOAT_EQ(puppet->energy, 1000.0f);
  EXPECT_FLOAT_EQ(puppet->res_to_master[1], -500.0f);
  EXPECT_FLOAT_EQ(master->energy, 500.0f);
  EXPECT_FLOAT_EQ(master->res_from_puppets[1], 500.0f);
}

TEST_F(CountryEconomyTest, MoneyMayFallBelowZeroOtherStocksNot) {
  struct Case {
    int32_t kind;
    float add, expected;
  };
  Country& c = MakeCountry(1);
  // Each stock starts at 10. Kind 3 less 11 stops at 0, while money, kind 4, goes to 10 - 500 =
  // -490. Kinds 6 and -1 do not exist: adding to them does nothing and reading them gives 0.
  for (const Case k : {Case{0, -50, 0}, Case{1, -50, 0}, Case{2, 5, 15}, Case{3, -11, 0}, Case{4, -500, -490},
                       Case{5, -10, 0}, Case{6, 5, 0}, Case{-1, 5, 0}}) {
    SCOPED_TRACE(k.kind);
    c.oil = c.energy = c.metal = c.rare_materials = c.money = c.supplies = 10.0f;
    c.AddToStockpile(k.kind, k.add);
    EXPECT_FLOAT_EQ(c.GetStockpile(k.kind), k.expected);
    // Nothing else moved.
    float others = 0.0f;
    for (int32_t kind = 0; kind < 6; ++kind)
      if (kind != k.kind) others += c.GetStockpile(kind);
    // Six stocks of 10 make 60. A valid kind is left out of the sum, so 50 remains.
    EXPECT_FLOAT_EQ(others, k.kind >= 0 && k.kind <= 5 ? 50.0f : 60.0f);
  }
}

TEST_F(CountryEconomyTest, ManpowerStopsAt9999OnlyInTheDailyUpdate) {
  Country& c = MakeCountry(1);
  c.AddManpower(20000.0f);
  // AddManpower has a floor of 0 but no ceiling; the country began with 10.
  EXPECT_FLOAT_EQ(c.manpower, 20010.0f);
  c.AddManpower(-1.0e6f);
  EXPECT_FLOAT_EQ(c.manpower, 0.0f);
  c.manpower = 9990.0f;
  c.free.manpower = 50.0f;
  EXPECT_FLOAT_EQ(c.GetDailyManpowerGain(), 50.0f);
  c.UpdateStockpiles();
  // 9990 + 50 would be 10040, and the daily update cuts it to 9999.
  EXPECT_FLOAT_EQ(c.manpower, 9999.0f);
  EXPECT_FLOAT_EQ(c.previous_stockpiles[6], 9990.0f);
  // Without the production rule no manpower grows.
  GameRules.production = 0;
  c.manpower = 10.0f;
  c.UpdateStockpiles();
  EXPECT_FLOAT_EQ(c.manpower, 10.0f);
}

TEST_F(CountryEconomyTest, EnergyTurnsIntoOilOnlyWithAFactor) {
  struct Case {
    float factor;
    float oil, energy;
  };
  // No IC: at most max(1, 1 / factor) energy a day.
  for (const Case k : {Case{0.0f, 0.0f, 1000.0f}, Case{0.5f, 1.0f, 998.0f}, Case{2.0f, 2.0f, 999.0f}}) {
    SCOPED_TRACE(k.factor);
    Country c(1);
    c.energy = 1000.0f;
    c.energy_to_oil = k.factor;
    c.UpdateDailyIC();
    EXPECT_FLOAT_EQ(c.oil, k.oil);
    EXPECT_FLOAT_EQ(c.energy, k.energy);
    EXPECT_FLOAT_EQ(c.res_converted[0], k.oil);
    EXPECT_FLOAT_EQ(c.res_converted[1], k.energy - 1000.0f);
  }
  // Energy already below twice the oil stays.
  Country c(1);
  // 100 energy is less than twice the 100 oil, so nothing is converted in spite of the factor.
  c.energy = 100.0f;
  c.oil = 100.0f;
  c.energy_to_oil = 1.0f;
  c.UpdateDailyIC();
  EXPECT_FLOAT_EQ(c.energy, 100.0f);
}

TEST_F(CountryEconomyTest, DailyICFromProvincesEfficiencyDissentAndResources) {
  struct Case {
    int32_t takeover;
    uint32_t controller;
    float dissent, metal;
    int32_t gross, ic;
    float dissentPart, resourcePart;
  };
  // Province 1 gives its full 10 IC and province 2, which is not national, gives 8, or 10 with the
  // takeover setting. Dissent of 10 takes a tenth, 18 - 1.8 = 16.2, cut to 16, but only with the
  // controller entry at 1. Metal of 12 holds the IC at 12, a resource part of -6.
  for (const Case k : {Case{0, 0, 0.0f, 1000.0f, 18, 18, 0.0f, 0.0f}, Case{1, 0, 0.0f, 1000.0f, 20, 20, 0.0f, 0.0f},
                       Case{0, 1, 10.0f, 1000.0f, 18, 16, -1.8f, 0.0f},
                       Case{0, 0, 10.0f, 12.0f, 18, 12, 0.0f, -6.0f}}) {
    SCOPED_TRACE(k.ic);
    Restart();
    Country& c = Industry();
    settings.icTakeover = k.takeover;
    CountryControllerTable[1] = k.controller;
    c.dissent = k.dissent;
    c.metal = k.metal;
    c.UpdateDailyIC();
    EXPECT_EQ(c.gross_ic, k.gross);
    EXPECT_EQ(c.ic, k.ic);
    EXPECT_NEAR(c.ic_dissent_part, k.dissentPart, 1e-4f);
    EXPECT_FLOAT_EQ(c.ic_resource_part, k.resourcePart);
    // Planned from the IC before the resource limit.
    EXPECT_FLOAT_EQ(c.res_ic_planned[2], static_cast<float>(k.ic) - k.resourcePart);
    EXPECT_FLOAT_EQ(c.res_ic_planned[1], 2.0f * c.res_ic_planned[2]);
    EXPECT_FLOAT_EQ(c.res_ic_planned[3], 0.5f * c.res_ic_planned[2]);
  }
}

TEST_F(CountryEconomyTest, SuppliesAndMoneyFromTheSharesOfTheIC) {
  Country& c = Industry();
  // The stockpile update works from the IC stored here, so this call has to come first.
  c.UpdateDailyIC();
  ASSERT_EQ(c.ic, 18);
  c.supply = 0.5f;
  c.consumer = 0.4f;
  c.money = 0.0f;
  c.UpdateStockpiles();
  // Nine IC of supplies use their resources; a quarter of money per IC of consumer goods.
  EXPECT_FLOAT_EQ(c.supplies, 9.0f);
  EXPECT_FLOAT_EQ(c.res_produced[5], 9.0f);
  EXPECT_FLOAT_EQ(c.ic_metal_used, 9.0f);
  EXPECT_FLOAT_EQ(c.metal, 991.0f);
  EXPECT_FLOAT_EQ(c.energy, 982.0f);
  EXPECT_NEAR(c.money, 0.25f * 0.4f * 18.0f * c.policy->GetCgmFactor(), 1e-4f);
  EXPECT_FLOAT_EQ(c.GetResourceExpense(2), 9.0f);
  // The day's inflow is remembered for thirty days.
  for (int day = 0; day < 40; ++day) c.UpdateStockpiles();
  EXPECT_EQ(c.inflow_history[5].GetCount(), 30u);
  EXPECT_FLOAT_EQ(c.GetAverageResourceIncome(5), 9.0f);
}

TEST_F(CountryEconomyTest, TransportCapacityAndItsUse) {
  Country& c = MakeCountry(1);
  Country& other = MakeCountry(2);
  // Without IC the capacity is still ten.
  c.extra_tc = 5;
  c.tc_mod = 2.0f;
  c.UpdateTransportCapacity();
  // The extra capacity is added before the modifier is applied: (10 + 5) * 2 = 30.
  EXPECT_EQ(c.tc, 30);
  EXPECT_EQ(c.tc_used, 0);
  // An occupied province uses 0.5; a saved tc_occupied_mod of 0 divides as 0.01.
  Land(1, &other);
  GetProvince(1)->controller = &c;
  c.controlled_provinces.AddTail(1);
  struct Case {
    float mod, part;
  };
  for (const Case k : {Case{1.0f, 0.5f}, Case{0.5f, 1.0f}, Case{0.0f, 50.0f}}) {
    c.tc_occupied_mod = k.mod;
    c.UpdateTransportCapacity();
    EXPECT_FLOAT_EQ(c.tc_occupied_part, k.part) << k.mod;
    EXPECT_TRUE(std::isfinite(static_cast<float>(c.tc_used)));
  }
  // Buildings under way: a base and a factory.
  c.tc_occupied_mod = 1.0f;
  // Each order has 2 - 1 = 1 building left. The base, kind 6, uses 1.0 and the factory, kind 1,
  // uses 0.5; with 0.5 for the occupied province that makes 2.
  for (uint32_t kind : {6u, 1u}) {
    auto* order = new ProvinceDevelopment;
    order->kind = kind;
    order->size = 2;
    order->done = 1;
    c.developments.AddTail(order);
  }
  c.UpdateTransportCapacity();
  EXPECT_FLOAT_EQ(c.tc_bases_part, 1.0f);
  EXPECT_FLOAT_EQ(c.tc_developments_part, 0.5f);
  EXPECT_EQ(c.tc_used, 2);
  GetProvince(1)->controller = nullptr;
}

TEST_F(CountryEconomyTest, RecountDivisionsFromUnitsPoolAndOrders) {
  Country& c = MakeCountry(1);
  Land(1, &c);
  auto* unit = new LandUnit(kNullId, &c);
  for (int32_t type : {0, 0, 5}) {
    auto* d = new ArmyDivision(kNullId, &c);
    d->type = type;
    unit->divisions.AddTail(d);
  }
  c.units.AddTail(unit);
  // The last two types lie outside the counted range and must be skipped, not written past the end
  // of division_count.
  for (int32_t type : {5, kDivisionTypes, 40}) {
    auto* d = new ArmyDivision(kNullId, &c);
    d->type = type;
    c.division_pool.AddTail(d);
  }
  // The second order has more done than its size of 4, and the negative rest must not be taken
  // from the count.
  for (int done : {1, 9}) {
    auto* order = new DivisionDevelopment;
    order->type = 2;
    order->size = 4;
    order->done = done;
    c.developments.AddTail(order);
  }
  c.RecountDivisions();
  EXPECT_EQ(c.division_count[0], 2u);
  EXPECT_EQ(c.division_count[5], 2u);
  EXPECT_EQ(c.division_count[2], 3u);  // 4 - 1, and nothing for the overdone order
  uint32_t total = 0;
  for (uint32_t n : c.division_count) total += n;
  EXPECT_EQ(total, 7u);
  // The unit is deleted by hand below, so the list has to give it up first.
  c.units.RemoveAll();
  delete unit;
}

// A group that answers for itself needs no stock.
class GroupWithoutNeeds : public UnitGroup {
 public:
  bool NeedsNoStock() const override { return true; }
};

TEST_F(CountryEconomyTest, StockForAnOffensive) {
  Country& c = MakeCountry(1);
  EXPECT_FALSE(c.HasStockForUnits(nullptr));
  GroupWithoutNeeds free;
  EXPECT_TRUE(c.HasStockForUnits(&free));
  UnitGroup group;
  struct Case {
    float supplies, oil;
    bool enough;
  };
  // Even an empty group asks for 100 of both goods, and 99 of either one is too little.
  for (const Case k : {Case{99.0f, 500.0f, false}, Case{500.0f, 99.0f, false}, Case{100.0f, 100.0f, true}}) {
    c.supplies = k.supplies;
    c.oil = k.oil;
    EXPECT_EQ(c.HasStockForUnits(&group), k.enough) << k.supplies << " " << k.oil;
  }
  // Another country's unit may not join.
  Country& other = MakeCountry(2);
  // The stock is still at 100 and 100 from the last case, so the refusal comes from the foreign
  // unit alone.
  LandUnit stranger(kNullId, &other);
  group.units.AddTail(&stranger);
  EXPECT_FALSE(c.HasStockForUnits(&group));
  // The unit is on the stack and is destroyed before the group, which must not still list it.
  group.units.RemoveAll();
}

// Loads a small text file of its own, so the expected strings depend on these formats and not on
// the game's texts.
class EconomyTextTest : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    Put("texts.csv",
        "IC_DRO;IC %d of %d (%d)\\n;\r\nRES_OFFMAP;offmap %.1f\\n;\r\nROL_IC_TECH;tech %+.1f (%.0f%%)\\n;\r\n"
        "ROL_IC_SUM;sum %d;\r\nRES_DRO;bal %+.1f\\n;\r\nRES_DRO_PROD;prod %.1f\\n;\r\n"
        "RES_DRO_MASTER;master %.1f\\n;\r\nRES_MONEY_ON_TECH;tech %.1f\\n;\r\nDAILY_DISSENT;drift %d;\r\n");
    TheTextDatabase.LoadFile("texts.csv", 0);
  }
  void TearDown() override {
    // The text database is global, so these entries would stay for later tests.
    TheTextDatabase.ClearAll();
    DataDirTest::TearDown();
  }
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
};

TEST_F(EconomyTextTest, BreakdownsListTheirNonZeroLines) {
  Country c(1);
  // All parts 0: the header alone.
  EXPECT_EQ(c.GetICBreakdownText(), "IC 0 of 0 (0)\r\n");
  c.ic = 12;
  c.gross_ic = 10;
  c.net_province_ic = 10.0f;
  c.ic_tech_part = 2.0f;
  // The tech share is measured against the provinces' 10 IC: 2 / 10 = 20%. Each line break in the
  // texts comes out as a carriage return and line feed.
  EXPECT_EQ(c.GetICBreakdownText(), "IC 2 of 12 (10)\r\ntech +2.0 (20%)\r\nsum 12");
  c.res_produced[1] = 4.0f;
  c.res_to_master[1] = -1.5f;
  // The balance is the sum of the lines below it, 4.0 - 1.5 = 2.5.
  EXPECT_EQ(c.GetResourceBreakdownText(1), "bal +2.5\r\nprod 4.0\r\nmaster -1.5\r\n");
  EXPECT_EQ(c.GetResourceBreakdownText(6), "");
  c.money_on_research = 3.0f;
  // Research spending is stored as a positive amount and listed as a loss.
  EXPECT_EQ(c.GetResourceBreakdownText(4), "bal -3.0\r\n\r\ntech -3.0\r\n");
  // A text whose conversion does not fit its value is shown as it stands.
  EXPECT_EQ(c.GetDissentText(), "drift %d");
}

}  // namespace
