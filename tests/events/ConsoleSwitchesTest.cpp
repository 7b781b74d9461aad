// The console's rule switches: what a loaded or started game clears, and the session
// questions that read them.
#include "events/ConsoleSwitches.h"

#include <gtest/gtest.h>

#include "events/SessionState.h"
#include "support/ScopedService.h"

namespace {

TEST(ConsoleSwitches, AGameClearsEverySwitchButTheTwoDisplayOnes) {
  // Starts from a set with every switch off, whatever ran before.
  ScopedValue<ConsoleSwitchSet> saved(ConsoleSwitches, ConsoleSwitchSet{});
  // Pointers to members let the same list set the switches before the reset and check them after
  // it.
  uint8_t ConsoleSwitchSet::*const cleared[] = {
      &ConsoleSwitchSet::noFog,    &ConsoleSwitchSet::fullControl, &ConsoleSwitchSet::noLimit,
      &ConsoleSwitchSet::noRevolts, &ConsoleSwitchSet::noWar,      &ConsoleSwitchSet::freedom,
      &ConsoleSwitchSet::viewTech, &ConsoleSwitchSet::handsOff,    &ConsoleSwitchSet::acceptAll};
  // Run with 0 and with 1, so a reset that wrote either fixed value to showIds would fail.
  for (uint8_t showIds : {0, 1}) {
    for (auto field : cleared) ConsoleSwitches.*field = 1;
    ConsoleSwitches.showIds = showIds;
    ConsoleSwitches.showCoordinates = 1;
    EXPECT_TRUE(IsFullControl());
    EXPECT_TRUE(IsAcceptAll());
    ConsoleSwitches.ResetForGame();
    for (auto field : cleared) EXPECT_EQ(ConsoleSwitches.*field, 0);
    EXPECT_EQ(ConsoleSwitches.showIds, showIds);
    EXPECT_EQ(ConsoleSwitches.showCoordinates, 1);
    EXPECT_FALSE(IsFullControl());
    EXPECT_FALSE(IsAcceptAll());
  }
}

// The session state holds a function that returns the facts, so the test supplies one. The facts
// are static because the returned pointer is used after the call ends.
NetworkFacts* TwoPlayers() {
  static NetworkFacts facts;
  facts.active = true;
  facts.host = true;
  facts.playerCount = 2;
  return &facts;
}

TEST(ConsoleSwitches, AcceptAllCountsInAGameOfOnePlayerOnly) {
  ScopedValue<ConsoleSwitchSet> saved(ConsoleSwitches, ConsoleSwitchSet{});
  ConsoleSwitches.acceptAll = 1;
  EXPECT_TRUE(IsAcceptAll());
  NetworkFacts* (*const before)() = TheSessionState.network;
  TheSessionState.network = &TwoPlayers;
  EXPECT_FALSE(IsAcceptAll());
  // Put back by hand; the switch is still on and counts again.
  TheSessionState.network = before;
  EXPECT_TRUE(IsAcceptAll());
}

}  // namespace
