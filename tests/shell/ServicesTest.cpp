/*
 * Checks the table that starts and shuts down services, with a four-row table of its own and with
 * the game's real one. The small table's callbacks write to a shared log, so a test can compare
 * the exact order of makes and frees. Since the log and the globals outlive a test, SetUp clears
 * the log and TearDown shuts the table down once more. The tests on the real table pin its order
 * of rows and check which globals a shutdown clears.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/PriorityList.h"
#include "engine/Input.h"
#include "engine/VideoPlayer.h"
#include "shell/FrontEndManager.h"
#include "shell/GameSession.h"
#include "shell/Services.h"
#include "support/ScopedService.h"
#include "ui/ConsoleWindow.h"
#include "ui/GameScreen.h"
#include "core/UserSettings.h"
#include "ui/InfoMarkers.h"

namespace {

// Four services: a, b whose create fails after making its object, c, and d which the
// game makes itself. Each keeps a heap object in its global.
std::vector<std::string> g_log;
int* g_a = nullptr;
int* g_b = nullptr;
int* g_c = nullptr;
int* g_d = nullptr;

// Overwrites the global without freeing what it held, so starting twice leaks unless the table
// calls the row's free in between.
bool Make(const char* name, int*& global) {
  g_log.push_back(std::string("make ") + name);
  global = new int(1);
  return true;
}
// Logs even when the global is already null, which is why "free d" shows up in tests that made no
// d. Setting null after the delete makes a repeated call harmless.
void Free(const char* name, int*& global) {
  g_log.push_back(std::string("free ") + name);
  delete global;
  global = nullptr;
}

// A row's position is both its index for Start and its place in the shutdown order. Make returns
// true, so the negation in b reports a failure while g_b is already set.
constexpr ServiceEntry kEntries[] = {
    {"a", [] { return Make("a", g_a); }, [] { Free("a", g_a); }},
    {"b", [] { return !Make("b", g_b); }, [] { Free("b", g_b); }},
    {"c", [] { return Make("c", g_c); }, [] { Free("c", g_c); }},
    {"d", nullptr, [] { Free("d", g_d); }},
};
// Must list the rows in the order of kEntries, as the values are used as indexes into it.
enum : size_t { kA, kB, kC, kD };

class ServiceTableTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  void TearDown() override { table.Shutdown(); }
  ServiceTable table{kEntries};
};

TEST_F(ServiceTableTest, ShutdownFreesWhatWasStartedInTheTableOrder) {
  EXPECT_TRUE(table.Start(kC));
  EXPECT_TRUE(table.Start(kA));
  g_d = new int(1);  // as the game would leave it
  EXPECT_TRUE(table.IsStarted(kA));
  EXPECT_FALSE(table.IsStarted(kB));
  table.Shutdown();
  // c was started before a, yet a is freed first because the row order decides. b has a create
  // that was not run, so it is skipped; d has none and is freed regardless.
  const std::vector<std::string> expected = {"make c", "make a", "free a", "free c", "free d"};
  EXPECT_EQ(g_log, expected);
  EXPECT_EQ(g_a, nullptr);
  EXPECT_EQ(g_c, nullptr);
  EXPECT_EQ(g_d, nullptr);
  EXPECT_FALSE(table.AnyStarted());
}

TEST_F(ServiceTableTest, AFailingStepLeavesNothingBehind) {
  EXPECT_TRUE(table.Start(kA));
  EXPECT_FALSE(table.Start(kB));
  // The failed create left its object in the global, and Start does not clean it up; that is left
  // to Shutdown.
  EXPECT_NE(g_b, nullptr);
  table.Shutdown();
  // "free b" must appear although Start returned false, or the half-made object would leak.
  const std::vector<std::string> expected = {"make a", "make b", "free a", "free b", "free d"};
  EXPECT_EQ(g_log, expected);
  EXPECT_EQ(g_a, nullptr);
  EXPECT_EQ(g_b, nullptr);
  EXPECT_FALSE(table.AnyStarted());
}

TEST_F(ServiceTableTest, StartingAgainFreesTheOldOneFirstAndShutdownOnlyOnce) {
  table.Start(kA);
  table.Start(kA);
  table.Shutdown();
  table.Shutdown();
  // The second Start adds "free a" and "make a". The first Shutdown frees a and d; the second
  // finds a no longer started and runs only d's free again.
  const std::vector<std::string> expected = {"make a", "free a", "make a", "free a", "free d", "free d"};
  EXPECT_EQ(g_log, expected);
}

TEST_F(ServiceTableTest, WhatTheGameMakesCannotBeStarted) {
  EXPECT_FALSE(table.Start(kD));
  EXPECT_FALSE(table.IsStarted(kD));
  EXPECT_TRUE(g_log.empty());
}

TEST(GameServices, TheShutdownOrderIsFixed) {
  const char* const order[] = {"game timer",    "user settings",     "game session",   "session receiver", "music",
                               "game-speed control", "video player",  "front-end manager", "sound device",   "console window",
                               "map",           "game screen",       "front-end shadows", "animation list", "globals",
                               "battle history", "fonts",
                               "battle progress bitmaps",
                               "button pieces", "dialog frame sets", "screen spans",   "display",
                               "palettes",      "input handler",     "network owner"};
  // An assertion that stops the test, since the loop below would read past the end of a table
  // shorter than the expected list.
  ASSERT_EQ(GameServices().size(), std::size(order));
  ASSERT_EQ(GameServices().size(), static_cast<size_t>(Service::kCount));
  for (size_t i = 0; i < std::size(order); ++i) EXPECT_STREQ(GameServices().entry(i).name, order[i]);
  EXPECT_STREQ(GameServices().entry(static_cast<size_t>(Service::kFrontEndManager)).name,
               "front-end manager");
}

TEST(GameServices, ShutdownClearsTheGlobalsOfWhatItMadeAndWhatTheGameLeft) {
  for (Service s : {Service::kUserSettings, Service::kVideoPlayer, Service::kFrontEndManager,
                    Service::kGameScreen, Service::kAnimationList, Service::kGameSpeedControl})
    EXPECT_TRUE(StartService(s));
  EXPECT_NE(TheInfoMarkerList, nullptr);
  EXPECT_NE(TheUserSettings, nullptr);
  EXPECT_NE(TheVideoPlayer, nullptr);
  EXPECT_NE(TheFrontEndManager, nullptr);
  EXPECT_NE(TheGameScreen, nullptr);
  EXPECT_NE(AnimationList, nullptr);
  EXPECT_TRUE(IsServiceStarted(Service::kGameScreen));
  // These two are put in their globals without StartService, and the shutdown must still clear
  // them.
  TheGameSession = new GameSession;
  TheConsoleWindow = new ConsoleWindow;
  // Installed by hand, not made by the table: the table leaves it alone.
  InputHandler handler;
  // The handler lives on the stack, so a shutdown that deleted whatever the global holds would be
  // undefined behaviour here. The input handler has a row, but it was not started.
  ScopedService handlerScope(TheInputHandler, &handler);

  ShutdownServices();
  EXPECT_EQ(TheUserSettings, nullptr);
  EXPECT_EQ(TheVideoPlayer, nullptr);
  EXPECT_EQ(TheFrontEndManager, nullptr);
  EXPECT_EQ(TheGameScreen, nullptr);
  EXPECT_EQ(AnimationList, nullptr);
  EXPECT_EQ(TheInfoMarkerList, nullptr);
  EXPECT_EQ(TheGameSession, nullptr);
  EXPECT_EQ(TheConsoleWindow, nullptr);
  EXPECT_EQ(TheInputHandler, &handler);
  EXPECT_FALSE(GameServices().AnyStarted());
}

}  // namespace
