// The production screen's ordering rules on tables: the model list's order, the brigade limits,
// the counters, an order's costs, the installation kinds and the trade rows' count bars.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "country/Country.h"
#include "data/Globals.h"
#include "military/DivisionModel.h"
#include "support/ScopedIdRegistries.h"
#include "ui/economy/ProductionOrders.h"

namespace {

// The list is a fixed order of its own, not the type number: 0 to 20 run straight, then come 26,
// 27, 21, 24, 23, 22 and 25, and 28 to 30 close it. Each type from 0 to 30 stands in it once, so a
// dropped or doubled type fails here too.
TEST(ProductionOrders, TheModelListRunsThroughTheTypesWithTheLargerShipsLast) {
  const std::array<int32_t, 31> expected = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                            16, 17, 18, 19, 20, 26, 27, 21, 24, 23, 22, 25, 28, 29, 30};
  EXPECT_EQ(DivisionTypeListOrder(), expected);
}

TEST(ProductionOrders, ACategoryListsItsAvailableModelsHighestFirst) {
  qortest::ScopedIdRegistries ids;
  struct Models {
    int32_t type, count;
    std::vector<int32_t> available;
  };
  // Count is how many models the global tables get for a type, available which of them the country
  // is given. Type 0 has three but lacks model 1, so the land list must skip from 2 to 0. Type 22
  // is given none here and its starting model is scrapped below, so it must not show up among the
  // ships.
  const Models divisions[] = {{0, 3, {0, 2}}, {12, 1, {0}}, {21, 1, {0}}, {22, 2, {}}, {26, 2, {0, 1}}};
  Country country(20);
  for (const Models& m : divisions) {
    for (int32_t i = 0; i < m.count; ++i) Globals::AppendUnitTypeModel(m.type, NewDivisionModelForType(m.type));
    for (int32_t model : m.available) country.AddDivisionModel(m.type, model);
  }
  // Brigade type 4 has models 0, 1 and 2; with 0 scrapped below, only 2 and 1 are left to list.
  for (int32_t i = 0; i < 3; ++i) Globals::AppendBrigadeTypeModel(4, NewBrigadeModelForType(4));
  country.AddBrigadeModel(4, 1);
  country.AddBrigadeModel(4, 2);
  Globals::AppendBrigadeTypeModel(0, NewBrigadeModelForType(0));
  country.AddBrigadeModel(0, 0);  // type 0 is no brigade
  // A country starts with model 0 of every type; a scrapped model is not offered.
  country.scrapped_division_models[22].AddTail(0);
  country.scrapped_brigade_models[4].AddTail(0);

  using C = std::vector<ModelChoice>;
  EXPECT_EQ(ListModelChoices(country, kLandCategory), (C{{0, 2, false}, {0, 0, false}}));
  EXPECT_EQ(ListModelChoices(country, kAirCategory), (C{{12, 0, false}}));
  // Two orders meet here: the types follow the model list's order, 26 before 21, and within type
  // 26 the higher model comes first.
  EXPECT_EQ(ListModelChoices(country, kNavalCategory), (C{{26, 1, false}, {26, 0, false}, {21, 0, false}}))
      << "the larger ships come after the smaller";
  EXPECT_EQ(ListModelChoices(country, kBrigadeCategory), (C{{4, 2, true}, {4, 1, true}}));
  // The model tables are global, so they are emptied before another test fills them.
  Globals::ClearUnitModels();
}

// Limit and shown slots agree except for type 27, which may take one brigade but shows no slot.
// The last two rows, -1 and 31, lie outside the types and must give 0.
TEST(ProductionOrders, BrigadeLimitsAndShownSlotsPerDivisionType) {
  struct Case {
    int32_t type, limit, shown;
  } cases[] = {{0, 1, 1},  {10, 1, 1}, {11, 0, 0}, {13, 0, 0}, {14, 1, 1}, {16, 1, 1}, {17, 0, 0},
               {20, 0, 0}, {21, 5, 5}, {22, 2, 2}, {23, 3, 3}, {24, 4, 4}, {25, 1, 1}, {26, 1, 1},
               {27, 1, 0}, {28, 0, 0}, {30, 0, 0}, {-1, 0, 0}, {31, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(BrigadeTickLimit(c.type), c.limit) << c.type;
    EXPECT_EQ(BrigadeSlotsShown(c.type), c.shown) << c.type;
  }
}

TEST(ProductionOrders, TheTickedBrigadesTravelInTypeOrderFromType1) {
  uint8_t selected[kProductionBrigadeTypes] = {};
  // The flags are indexed by brigade type. Flag 0 is set but must be left out, because a 0 in the
  // result marks an unused place: 2, 5 and 7 are packed to the front and two zeros follow.
  selected[0] = selected[7] = selected[2] = selected[5] = 1;
  EXPECT_EQ(SelectedBrigadeTypes(selected), (std::array<int32_t, 5>{2, 5, 7, 0, 0}));
  // Seven types from 1 up are now ticked; the lowest five fill the array, and 13 and 20 are
  // dropped.
  for (int32_t t : {9, 11, 13, 20}) selected[t] = 1;
  EXPECT_EQ(SelectedBrigadeTypes(selected), (std::array<int32_t, 5>{2, 5, 7, 9, 11})) << "five at most";
}

// Stepping keeps only the lower bound: 4 less 5 is raised to 1, while 98 plus 5 gives 103.
// Bringing that back to 99 is left to ClampUnitCounter, and until then the plus button must count
// as disabled at 103.
TEST(ProductionOrders, CountersStepByFiveWithShiftAndNeverFallBelowOne) {
  struct Case {
    int32_t value;
    bool plus, shift;
    int32_t result;
  } cases[] = {{98, true, true, 103}, {98, true, false, 99}, {1, false, false, 1},
               {4, false, true, 1},   {7, false, true, 2},   {5, true, false, 6}};
  for (const Case& c : cases)
    EXPECT_EQ(StepCounter(c.value, c.plus, c.shift), c.result) << c.value << c.plus << c.shift;
  EXPECT_FALSE(CounterMinusEnabled(1));
  EXPECT_TRUE(CounterMinusEnabled(2));
  EXPECT_TRUE(CounterPlusEnabled(98)) << "plus stops only above 98";
  EXPECT_FALSE(CounterPlusEnabled(99));
  EXPECT_FALSE(CounterPlusEnabled(103));
  EXPECT_EQ(ClampUnitCounter(103), 99);
  EXPECT_EQ(ClampUnitCounter(0), 1);
  EXPECT_EQ(ClampUnitCounter(50), 50);
}

// Plus is on while count times runs is below the allowance: 1 times 2 is below 3, but 2 times 1 is
// not below 2. A zero or negative allowance turns it off.
TEST(ProductionOrders, TheReactorsPlusStopsAtTheFreeAllowance) {
  struct Case {
    int32_t count, runs, freeAllowance;
    bool enabled;
  } cases[] = {{1, 1, 1, false},  // an allowance of 2 with a reactor of level 1
               {1, 1, 2, true},   {2, 1, 2, false}, {1, 2, 3, true}, {3, 1, 3, false},
               {1, 1, 0, false},  {1, 1, -2, false}, {99, 99, 10000, true}};
  for (const Case& c : cases)
    EXPECT_EQ(ReactorPlusEnabled(c.count, c.runs, c.freeAllowance), c.enabled)
        << c.count << "x" << c.runs << " of " << c.freeAllowance;
}

TEST(ProductionOrders, ABrigadesCostIsSpreadOverTheDivisionsDaysAndNoneWithoutDays) {
  // Cost times brigade days over division days: 2.0 * 30 / 60 is 1.0.
  EXPECT_FLOAT_EQ(ExtraBrigadeCost(2.0f, 30, 60), 1.0f);
  EXPECT_FLOAT_EQ(ExtraBrigadeCost(0.5f, 90, 45), 1.0f);
  EXPECT_EQ(ExtraBrigadeCost(2.0f, 30, 0), 0.0f) << "a division of no days divides nothing";
  // Zero days on both sides would be 0 / 0, which is not a number in floating point; the result
  // has to stay finite.
  EXPECT_TRUE(std::isfinite(ExtraBrigadeCost(3.0f, 0, 0)));
}

// A kind sets either building or convoy, and -1 means the other does not apply. The kind is not
// the building number: kind 3 orders building 7. Kinds 4 and 16 order nothing, yet still get a
// picture instead of a null pointer.
TEST(ProductionOrders, EachInstallationKindOrdersItsBuildingOrConvoy) {
  struct Case {
    int32_t kind, building, convoy;
    const char* picture;
  } cases[] = {{3, 7, -1, "ill_inst_navalbase.bmp"}, {5, 6, -1, "ill_inst_airbase.bmp"},
               {6, 1, -1, "ill_inst_factory.bmp"},   {7, 4, -1, "ill_inst_aa.bmp"},
               {8, 3, -1, "ill_inst_lfort.bmp"},     {9, 2, -1, "ill_inst_cfort.bmp"},
               {10, 8, -1, "ill_inst_radar.bmp"},    {11, 9, -1, "ill_inst_nuclear.bmp"},
               {12, 10, -1, "ill_inst_rocket.bmp"},  {13, 5, -1, "ill_inst_infra.bmp"},
               {14, -1, 1, "ill_inst_escort.bmp"},   {15, -1, 0, "ill_inst_convoy.bmp"},
               {4, -1, -1, "ill_inst_airbase.bmp"},  {16, -1, -1, "ill_inst_airbase.bmp"}};
  for (const Case& c : cases) {
    const InstallationKind k = GetInstallationKind(c.kind);
    EXPECT_EQ(k.building, c.building) << c.kind;
    EXPECT_EQ(k.convoy, c.convoy) << c.kind;
    EXPECT_STREQ(k.picture, c.picture) << c.kind;
  }
}

// The quarter is cut, not rounded: 35.9 / 4 is 8.975 and shows frame 8. The huge amount and the
// NaN matter because converting a float outside the integer's range is undefined in C++, so both
// have to be caught before the conversion.
TEST(ProductionOrders, ACountBarShowsAQuarterOfTheAmountUpToNine) {
  struct Case {
    float amount;
    int32_t frame;
  } cases[] = {{3.9f, 0}, {4.0f, 1},   {10.0f, 2}, {35.9f, 8},  {36.0f, 9},
               {100.0f, 9}, {0.0f, 0}, {-5.0f, 0}, {1e30f, 9}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const Case& c : cases) EXPECT_EQ(ResourceBarFrame(c.amount), c.frame) << c.amount;
}

}  // namespace
