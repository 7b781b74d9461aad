#pragma once
// The game's own event wiring (the seams through which events and identities reach the
// game model, the interface and the session), installed around each test of a program that
// registers it, as WinMain installs it around the whole game. Per test, so that a test that
// runs WinMain (which removes the seams on its way out) leaves the next one wired.
#include <gtest/gtest.h>

#include "shell/Seams.h"

class EventWiringListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { InstallEventWiring(); }
  void OnTestEnd(const ::testing::TestInfo&) override { RemoveEventWiring(); }
};

// Registers the listener; call once from a namespace-scope initialiser.
inline bool WireEventsAroundEachTest() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new EventWiringListener);
  return true;
}
