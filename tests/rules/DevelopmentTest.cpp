// Production orders day by day: the funding buffer and the gearing bonus, finished parts,
// the due date and the rebase of a loaded order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "core/DataDirFixture.h"
#include "core/Identity.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "events/GameTimer.h"
#include "rules/Development.h"
#include "support/ScopedService.h"

namespace {

// The arguments are hour, day, month and year, with day and month counted from 0, so this is 11
// May 1936.
const GameDate kToday(0, 10, 4, 1936);

// An order whose part takes a fixed number of days whatever the database says.
class FixedDaysOrder : public DivisionDevelopment {
 public:
  explicit FixedDaysOrder(int32_t daysPerPart) : partDays(daysPerPart) {}

 protected:
  // Load takes this figure as today's build days, so the rebase tests can work out their fractions
  // from 40 alone.
  int32_t GetPartBuildDays() const override { return partDays; }

 private:
  int32_t partDays;
};

class DevelopmentTest : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    InitIdRegistries(kNullId, 0);
    timer.date = kToday;
    // Policy factor 1.02 at slider 4: the cap is 0.5, each part adds 0.25.
    globals.economyValues[4] = 0.52f;
    globals.economyValues[5] = 0.25f;
    owner.policy->sliders[4] = 4;
  }
  void TearDown() override {
    DestroyIdRegistries();
    DataDirTest::TearDown();
  }
  template <class Order>
  void Load(Order& order, const std::string& text) {
    // The text begins inside the order's block, so callers pass the closing brace but no opening
    // one.
    Put("o.txt", text);
    ScriptFile file("o.txt", "r");
    ScriptReader reader(&file);
    order.owner = &owner;
    order.Load(reader);
  }

  // Each object is declared before the service entry that points at it. Members are destroyed in
  // reverse order, so the entry goes first and the object after it.
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
  Globals globals;
  ScopedService<Globals> globalsService{TheGlobals, &globals};
  Country owner{5};
};

TEST_F(DevelopmentTest, FullFundingFillsTheBufferToTwoDaysAndKeepsTheGearing) {
  DivisionDevelopment order;
  order.owner = &owner;
  order.days_for_first = 100;
  order.gearing_bonus = 0.25f;
  // Full funding pays 1.2 days into the buffer and the day's work takes 1 out, a gain of 0.2 a
  // day. The tenth day reaches 2.0, and the last three show that it stays there.
  const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f, 1.4f, 1.6f, 1.8f, 2.0f, 2.0f, 2.0f, 2.0f};
  for (float buffer : expected) {
    EXPECT_TRUE(order.AddDailyProgress(1.0f));
    EXPECT_NEAR(order.progress, buffer, 1e-4f);
    EXPECT_FLOAT_EQ(order.gearing_bonus, 0.25f);
  }
  // Thirteen days at 1 / (100 x 0.75) each.
  EXPECT_NEAR(order.total_progress, 13.0f / 75.0f, 1e-5f);
  EXPECT_FLOAT_EQ(order.lastRatio, 1.0f);
}

TEST_F(DevelopmentTest, ADayTheBufferCannotCoverLosesTheGearing) {
  // A ratio pays 1.2 times itself into the buffer, and the day is worked if the buffer then holds
  // at least 1. With 0.84 that is 1.008, just enough. A day that falls short sets the gearing
  // bonus to 0, not merely lower.
  struct Case {
    float buffer, ratio;
    bool worked;
    float gearing;
  } cases[] = {
      {0.0f, 0.0f, false, 0.0f},   // starved on an empty buffer
      {0.5f, 0.0f, false, 0.0f},   // half a day left is not a day
      {1.0f, 0.0f, true, 0.5f},    // a full day in the buffer carries it
      {0.0f, 0.83f, false, 0.0f},  // 0.996 is short of a day
      {0.0f, 0.84f, true, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    DivisionDevelopment order;
    order.owner = &owner;
    order.days_for_first = 10;
    order.progress = c.buffer;
    order.gearing_bonus = 0.5f;
    order.total_progress = 0.3f;
    EXPECT_EQ(order.AddDailyProgress(c.ratio), c.worked);
    EXPECT_FLOAT_EQ(order.gearing_bonus, c.gearing);
    // This takes in the third case: the buffer carries the day and saves the gearing, yet
    // total_progress stays where it was because nothing was paid.
    if (c.ratio == 0.0f) {
      EXPECT_FLOAT_EQ(order.total_progress, 0.3f) << "no funding, no work";
    }
  }
}

TEST_F(DevelopmentTest, NoDaysOrFullGearingNeverDivideByZero) {
  // The length of a part, days x (1 - gearing), is 0 in all three pairs: 0 x 1, 10 x 0 and 0 x 0.
  // Dividing by it would give an infinite total, which the check for a finite value would catch.
  for (const auto& [days, gearing] : {std::pair{0, 0.0f}, std::pair{10, 1.0f}, std::pair{0, 1.0f}}) {
    DivisionDevelopment order;
    order.owner = &owner;
    order.days_for_first = days;
    order.gearing_bonus = gearing;
    order.AddDailyProgress(1.0f);
    EXPECT_TRUE(std::isfinite(order.total_progress));
    EXPECT_TRUE(order.IsPartComplete()) << "a part of no days is done by any funding";
  }
}

TEST_F(DevelopmentTest, FinishedPartsGearUpToThePolicyCapButAnIndustryOrderNever) {
  DivisionDevelopment division;
  ProvinceDevelopment industry;  // kind 1
  ProvinceDevelopment fort;
  // This order has the same class as the industry order, so only its kind accounts for one gearing
  // up and the other not.
  fort.kind = 3;
  for (Development* order : {static_cast<Development*>(&division), static_cast<Development*>(&industry),
                             static_cast<Development*>(&fort)}) {
    order->owner = &owner;
    order->size = 5;
    // There is work here for one part and a quarter, while three parts are finished below, so the
    // total has to stop at 0 instead of going negative.
    order->total_progress = 1.25f;
  }
  // Two parts at 0.25 each reach the cap of 0.5. Without the cap the third would make it 0.75.
  const float gears[] = {0.25f, 0.5f, 0.5f};
  for (float g : gears) {
    for (Development* order : {static_cast<Development*>(&division), static_cast<Development*>(&industry),
                               static_cast<Development*>(&fort)}) {
      // Cleared in each round, so the check below proves that this very FinishPart set it and not
      // an earlier one.
      order->halted = 0;
      order->FinishPart();
      EXPECT_EQ(order->halted, 1) << "the next part's manpower is due";
    }
    EXPECT_FLOAT_EQ(division.gearing_bonus, g);
    EXPECT_FLOAT_EQ(fort.gearing_bonus, g);
    EXPECT_FLOAT_EQ(industry.gearing_bonus, 0.0f);
  }
  EXPECT_FLOAT_EQ(division.total_progress, 0.0f) << "never below zero";
}

TEST_F(DevelopmentTest, TheDueDateCountsThePartUnderWayAndTheGearedPartsToCome) {
  // The last case has two of its three parts done, so only the part under way counts: (1 - 0.75) x
  // 40 = 10. In the second case the gearing goes from 0.25 to 0.5 and stays there, which makes 15
  // + 20 + 20 = 55.
  struct Case {
    bool industry;
    uint8_t size;
    int32_t done;
    float total, gearing;
    int32_t days;  // from today
  } cases[] = {
      // One part: (1 - 0.5) x (1 - 0.25) x 40 = 15.
      {false, 1, 0, 0.5f, 0.25f, 15},
      // Three parts: 15, then 40 x (1 - 0.5) twice (the second step capped).
      {false, 3, 0, 0.5f, 0.25f, 55},
      // An industry order counts the later parts at full length: 20 + 40 + 40.
      {true, 3, 0, 0.5f, 0.0f, 100},
      {false, 3, 2, 0.75f, 0.0f, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.days);
    std::unique_ptr<Development> order(c.industry ? static_cast<Development*>(new ProvinceDevelopment)
                                                  : new DivisionDevelopment);
    order->owner = &owner;
    order->days_for_first = 40;
    order->size = c.size;
    order->done = c.done;
    order->total_progress = c.total;
    order->gearing_bonus = c.gearing;
    // A date far from the expected one, with an hour other than 0, shows that UpdateDueDate
    // replaces the day and the hour alike.
    order->date = GameDate(5, 1, 1, 1900);
    order->UpdateDueDate();
    GameDate due = kToday;
    due.AddDays(c.days);
    EXPECT_EQ(order->date, due);
    EXPECT_EQ(order->date.hour, 0);
  }
  // Nothing left to do leaves the date alone.
  DivisionDevelopment done;
  done.owner = &owner;
  done.total_progress = 1.0f;
  done.date = GameDate(5, 1, 1, 1900);
  done.UpdateDueDate();
  EXPECT_EQ(done.date, GameDate(5, 1, 1, 1900));
}

TEST_F(DevelopmentTest, AScenarioOrderIsRebasedOnTodaysBuildDays) {
  // Due in 10 days of 40: three quarters done; due in the past: done over 1.
  struct Case {
    const char* date;
    float total;
  } cases[] = {
      {"date = { year = 1936 month = may day = 20 }", 0.75f},
      {"date = { year = 1936 month = may day = 0 }", 1.25f},
      {"date = { year = 1937 month = may day = 1 }", 0.1f},  // far ahead: as stored
  };
  // The rebased total is (40 - days left) / 40. Day 20 is 10 days off, giving 30 / 40; day 0 is 10
  // days gone, giving 50 / 40. About a year ahead the result would be negative, so the stored 0.1
  // stays. The stored 7 days give way to 40 in each case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    FixedDaysOrder order(40);
    Load(order, std::string("days_for_first = 7 total_progress = 0.1000 ") + c.date + " }");
    EXPECT_EQ(order.days_for_first, 40);
    EXPECT_NEAR(order.total_progress, c.total, 1e-5f);
  }
}

TEST_F(DevelopmentTest, ASavedOrderKeepsItsDaysAndScalesAStoredDayCount) {
  ScenarioHeader header;
  // With this mark Load does not rebase: the order keeps its 60 days instead of taking 40, and the
  // due date does not enter into the total. The stored 30 is read as days worked, so 30 / 60 =
  // 0.5.
  header.saved = 1;
  ScopedService<ScenarioHeader> headerService{TheScenarioHeader, &header};
  FixedDaysOrder order(40);
  Load(order, "days_for_first = 60 total_progress = 30.0000 date = { year = 1936 month = may day = 20 } }");
  EXPECT_EQ(order.days_for_first, 60);
  EXPECT_FLOAT_EQ(order.total_progress, 0.5f);
  FixedDaysOrder none(40);
  Load(none, "days_for_first = 0 total_progress = 30.0000 }");
  EXPECT_FLOAT_EQ(none.total_progress, 30.0f) << "no days to divide by";
}

TEST_F(DevelopmentTest, AnOrderBlockWithoutIdTakesALocalId) {
  ConvoyDevelopment first, second;
  // The loaded block decides about the id. Without an id entry the order receives one of the
  // runtime type, and with one it keeps exactly what was written.
  Load(first, "size = 2 }");
  Load(second, "id = { type = 3001 id = 7 } }");
  EXPECT_EQ(first.GetTypedId()->type, kFirstRuntimeIdType);
  EXPECT_EQ(*second.GetTypedId(), TypedId(3001, 7));
  ConvoyDevelopment fresh;
  EXPECT_TRUE(fresh.GetTypedId()->IsNull()) << "an order made in the game is given its id";
}

TEST_F(DevelopmentTest, TheStatusShowsTheNextPartTheSeriesAndTheGearing) {
  // GameDate counts days and months from 0, so both are raised by 1 for display: day 4 of month 6
  // reads 5.7.
  Development::InstallDateText([](char* buffer, size_t size, const GameDate& d) {
    std::snprintf(buffer, size, "%d.%d.%d", d.day + 1, d.month + 1, d.year);
  });
  Put("config/text.csv",
      "#;English;x\nNEXTPART;Next %s, ;x\nSERIESFINISHED;all %s;x\nCURR_GEARINGBONUS;bonus %.0f of %.0f;x\n");
  ASSERT_TRUE(TheTextDatabase.LoadAll(0));
  DivisionDevelopment order;
  order.owner = &owner;
  order.days_for_first = 40;
  order.size = 1;
  order.date = GameDate(0, 4, 6, 1936);
  EXPECT_EQ(order.GetStatusText(), "5.7.1936") << "one part: its due date alone";
  order.size = 3;
  order.done = 1;
  order.total_progress = 0.5f;
  order.gearing_bonus = 0.25f;  // 15 days to the next part
  // 11 May plus 15 days is 26 May. The gearing bonus and its cap are shown as percentages, 0.25 as
  // 25 and 0.5 as 50.
  EXPECT_EQ(order.GetStatusText(), "Next 26.5.1936, all 5.7.1936\nbonus 25 of 50");
  order.done = 2;  // the next part is the last: the series ends with it
  // The stored date is still 5 July, but with a single part left the text uses the next part's
  // date in both places.
  EXPECT_EQ(order.GetStatusText(), "Next 26.5.1936, all 26.5.1936\nbonus 25 of 50");
  // A text whose conversions do not fit its arguments is shown as it stands.
  Put("config/text.csv", "#;English;x\nNEXTPART;Next %d%n;x\nSERIESFINISHED;all;x\nCURR_GEARINGBONUS;%s;x\n");
  ASSERT_TRUE(TheTextDatabase.LoadAll(0));
  EXPECT_EQ(order.GetStatusText(), "Next %d%nall\n%s");
  // The texts and the date formatter are global and would outlast this test, so both are cleared
  // here.
  TheTextDatabase.ClearAll();
  Development::InstallDateText(nullptr);
}

}  // namespace
