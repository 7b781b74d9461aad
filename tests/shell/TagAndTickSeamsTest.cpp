#include <gtest/gtest.h>

#include "core/CountryTagLookup.h"
#include "core/GameDate.h"
#include "data/Globals.h"
#include "events/GameTimer.h"
#include "shell/Seams.h"
#include "support/ScopedService.h"

namespace {

// The game's wiring lends the calendar the scenario's start and the clock's rate, and the
// script files the country tag table; removing the seams gives back the defaults.
TEST(Seams, TheCalendarAndTheScriptsReachUpThroughTheSeams) {
  Globals globals;
  globals.startDate = GameDate(0, 0, 0, 1936);
  GameTimer timer;
  timer.ticksPerHour = 10;
  ScopedService scenario(TheGlobals, &globals);
  ScopedService clock(TheGameTimer, &timer);
  const GameDate date(0, 2, 0, 1936);

  InstallSeams();
  EXPECT_EQ(date.ToTicks(), 480);
  EXPECT_EQ(CountryIndexOfTag("ger"), 3u);
  EXPECT_STREQ(CountryTagOfIndex(3), "GER");
  EXPECT_STREQ(CountryTagOfIndex(999), "MIN");
  timer.ticksPerHour = 0;  // no rate: the default
  EXPECT_EQ(date.ToTicks(), 48 * 66);
  {
    ScopedService noScenario(TheGlobals, static_cast<Globals*>(nullptr));
    ScopedService noClock(TheGameTimer, static_cast<GameTimer*>(nullptr));
    EXPECT_EQ(date.ToTicks(), date.ToHours() * 66);
  }
  timer.ticksPerHour = 10;
  RemoveSeams();

  EXPECT_EQ(date.ToTicks(), date.ToHours() * 66);
  EXPECT_EQ(CountryIndexOfTag("GER"), 0u);
  EXPECT_EQ(CountryTagOfIndex(3), nullptr);
}

}  // namespace
