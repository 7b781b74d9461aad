// The date and stock conditions on a small world.
#include <gtest/gtest.h>

#include <functional>

#include "ConditionWorld.h"

namespace {

using namespace conditiontest;

class DateStockConditionsTest : public ConditionWorld {};

// GameDate stores month and day from zero, while scripts count from one. Month index 5 is June, so
// "month = 6" first holds there, and day index 14 is the first to satisfy "day = 15". Both tests
// are "at least": later months and days hold as well.
TEST_F(DateStockConditionsTest, DatesCountMonthsAndDaysFromOne) {
  Country& ger = MakeCountry(kGer);
  for (int month = 0; month < 12; ++month) {
    timer.date = GameDate(0, 0, month, 1941);
    EXPECT_EQ(Holds("month = 6", ger), month >= 5) << "month index " << month;
  }
  for (int day = 0; day < 30; ++day) {
    timer.date = GameDate(0, day, 0, 1936);
    EXPECT_EQ(Holds("day = 15", ger), day + 1 >= 15) << "day " << day + 1;
  }
  timer.date = GameDate(0, 0, 0, 1939);
  EXPECT_FALSE(Holds("year = 1940", ger));
  timer.date = GameDate(0, 0, 0, 1940);
  EXPECT_TRUE(Holds("year = 1940", ger));
  EXPECT_TRUE(Holds("year = 1940", nullptr)) << "the date needs no country";
}

TEST_F(DateStockConditionsTest, StocksCompareAsEachConditionSays) {
  Country& ger = MakeCountry(kGer);
  const struct {
    const char* trigger;
    std::function<void(Country&, float)> set;
    float value;
    bool holds;
  } cases[] = {
      {"manpower = 100", [](Country& c, float v) { c.manpower = v; }, 100.0f, false},
      {"manpower = 100", [](Country& c, float v) { c.manpower = v; }, 100.5f, true},
      {"oil = 100", [](Country& c, float v) { c.oil = v; }, 100.0f, true},
      {"oil = 100", [](Country& c, float v) { c.oil = v; }, 99.9f, false},
      {"energy = 5", [](Country& c, float v) { c.energy = v; }, 5.0f, true},
      {"metal = 5", [](Country& c, float v) { c.metal = v; }, 4.5f, false},
      {"rare_materials = 5", [](Country& c, float v) { c.rare_materials = v; }, 5.0f, true},
      {"supplies = 5", [](Country& c, float v) { c.supplies = v; }, 4.99f, false},
      {"convoypool = 10", [](Country& c, float v) { c.transports = v; }, 9.9f, false},
      {"convoypool = 10", [](Country& c, float v) { c.transports = v; }, 10.0f, true},
      {"nuke = 2", [](Country& c, float v) { c.nuke = static_cast<int32_t>(v); }, 1.0f, false},
      {"nuke = 2", [](Country& c, float v) { c.nuke = static_cast<int32_t>(v); }, 2.0f, true},
  };
  // One country serves all rows, and values set by earlier rows stay in place. That does no harm
  // because each row sets the stock it tests just before the check.
  for (const auto& c : cases) {
    c.set(ger, c.value);
    EXPECT_EQ(Holds(c.trigger, ger), c.holds) << c.trigger << " at " << c.value;
    EXPECT_FALSE(Holds(c.trigger, nullptr)) << c.trigger << " without a country";
  }
}

TEST_F(DateStockConditionsTest, DifficultyEqualsTheUsersLevelAndNamesIt) {
  Country& ger = MakeCountry(kGer);
  settings.difficulty = 2;
  EXPECT_TRUE(Holds("difficulty = 2", ger));
  EXPECT_FALSE(Holds("difficulty = 1", ger));
  EXPECT_FALSE(Holds("difficulty = 3", ger));
  // The line shows the level being played, not the one asked for. With the setting at 2 the
  // trigger asks for 3, and the text still says Normal; only the colour tells that the condition
  // fails.
  EXPECT_EQ(Describe("difficulty = 3", &ger), kRed + "Played on Normal|") << "the level, never the value";
  EXPECT_EQ(Describe("not = { difficulty = 3 }", &ger), kGreen + "Not on Normal|");
  settings.difficulty = 4;
  EXPECT_EQ(Describe("difficulty = 4", &ger), kGreen + "Played on Very hard|");
}

TEST_F(DateStockConditionsTest, LinesShowTheValues) {
  Country& ger = MakeCountry(kGer);
  ger.oil = 50.0f;
  ger.transports = 3.0f;
  // The colours follow from the stocks set above: 50 oil covers 40, so green, and 3 transports
  // fall short of 4, so red. Manpower is not set here, so its green line relies on what
  // MakeCountry gives.
  EXPECT_EQ(Describe("year = 1940 month = 7 oil = 40 manpower = 5 convoypool = 4", &ger),
            kGreen + "Year 1940|" + kRed + "Month 7|" + kGreen + "Oil 40|" + kGreen + "Manpower 5|" + kRed +
                "Convoys 4|");
  EXPECT_EQ(Describe("not = { year = 1941 }", &ger), kGreen + "Before 1941|");
}

}  // namespace
