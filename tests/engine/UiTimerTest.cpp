#include "engine/UiTimer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "events/GameTimer.h"
#include "support/ScopedService.h"

namespace {

class UiTimerTest : public ::testing::Test {
 protected:
  void At(uint32_t ticks) { timer.totalTicks.store(ticks); }
  GameTimer timer;
  ScopedService<GameTimer> service{TheGameTimer, &timer};
};

// Whole units left, counted from a start that may sit just before the counter wraps.
TEST_F(UiTimerTest, CountsWholeUnitsTowardZeroAndRunsOutOnTime) {
  for (uint32_t start : {0u, 5000u, 0xFFFFFF00u}) {
    At(start);
    UiTimer t(30, "chat");
    const uint32_t end = start + 30 * 70;
    struct Case {
      uint32_t at;
      int32_t remaining;
      int expired;
    };
    const Case cases[] = {
        {start, 30, 0},  {start + 1, 29, 0}, {end - 70, 1, 0}, {end - 69, 0, 0},
        {end - 1, 0, 0}, {end, 0, 1},        {end + 69, 0, 1}, {end + 70, -1, 1},
    };
    for (const Case& c : cases) {
      At(c.at);
      EXPECT_EQ(t.GetRemaining(), c.remaining) << start << " + " << (c.at - start);
      EXPECT_EQ(t.IsExpired(), c.expired) << start << " + " << (c.at - start);
      // As a marker it asks to be removed exactly when it has run out.
      EXPECT_EQ(t.HandleEvent(nullptr), c.expired);
    }
    EXPECT_EQ(t.text, "chat");
  }
}

TEST_F(UiTimerTest, ZeroUnitsRunOutAtOnceAndNoTextIsEmpty) {
  At(777);
  UiTimer t(0, nullptr);
  EXPECT_EQ(t.IsExpired(), 1);
  EXPECT_EQ(t.GetRemaining(), 0);
  EXPECT_TRUE(t.text.empty());
}

// The game clock stopped (a pause) leaves the real-time count running, and that alone counts.
TEST_F(UiTimerTest, APauseDoesNotStopIt) {
  At(100);
  UiTimer t(2, nullptr);
  timer.Stop();
  const uint32_t running = timer.runningTicks.load();
  At(100 + 140);
  EXPECT_EQ(timer.runningTicks.load(), running);
  EXPECT_EQ(t.IsExpired(), 1);
}

TEST_F(UiTimerTest, TheMarkerBaseKeepsNoLimitUntilATimeoutIsSet) {
  At(10);
  InfoMarker marker;
  EXPECT_EQ(marker.noTickLimit, 1);
  EXPECT_EQ(marker.HandleEvent(nullptr), 0);
  marker.SetTimeout(3);
  EXPECT_EQ(marker.noTickLimit, 0);
  EXPECT_EQ(marker.dueTick, 10u + 210u);
}

}  // namespace
