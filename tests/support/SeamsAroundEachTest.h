#pragma once
// The game's own seams (hooks, resolvers, the broadcast table), installed around each test of
// a program that registers this, as WinMain installs them around the whole game. Per test, so
// that a test that runs WinMain (which removes the seams on its way out) leaves the next one
// wired.
#include <gtest/gtest.h>

#include "shell/Seams.h"

class SeamsListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { InstallSeams(); }
  void OnTestEnd(const ::testing::TestInfo&) override { RemoveSeams(); }
};

// Registers the listener; call once from a namespace-scope initialiser.
inline bool InstallSeamsAroundEachTest() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new SeamsListener);
  return true;
}
