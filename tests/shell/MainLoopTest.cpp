#include "shell/MainLoop.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/PriorityList.h"
#include "shell/GameSession.h"
#include "support/ScopedService.h"
#include "ui/ConsoleWindow.h"

namespace {

class CountingElement : public ConsoleWindow {
 public:
  int Draw(uint32_t) override {
    ++draws;
    return 0;
  }
  int draws = 0;
};

class RunFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sessionService.emplace(TheGameSession, &session);
    consoleService.emplace(TheConsoleWindow, &console);
    overlaysService.emplace(AnimationList, &overlays);
    overlays.Insert(&overlay, 100, 0);
  }
  void TearDown() override {
    overlays.RemoveValue(&overlay);
    overlaysService.reset();
    consoleService.reset();
    sessionService.reset();
    FrameGuard = 0;
  }
  GameSession session;
  CountingElement console;
  CountingElement overlay;
  PriorityList overlays;
  std::optional<ScopedService<GameSession>> sessionService;
  std::optional<ScopedService<ConsoleWindow>> consoleService;
  std::optional<ScopedService<PriorityList>> overlaysService;
};

TEST_F(RunFrameTest, DrawsOverlaysAndConsoleOnlyOnceTheGameHasStarted) {
  RunFrame();
  EXPECT_EQ(overlay.draws, 0);
  EXPECT_EQ(console.draws, 0);
  session.started = true;
  RunFrame();
  EXPECT_EQ(overlay.draws, 1);
  EXPECT_EQ(console.draws, 1);
  EXPECT_EQ(FrameGuard, 0);
  // The console is drawn even before the overlay list exists.
  ScopedService noOverlays(AnimationList, nullptr);
  RunFrame();
  EXPECT_EQ(console.draws, 2);
}

TEST_F(RunFrameTest, NestedCallReturnsAtOnce) {
  session.started = true;
  FrameGuard = 1;
  RunFrame();
  EXPECT_EQ(overlay.draws, 0);
  EXPECT_EQ(console.draws, 0);
  EXPECT_EQ(FrameGuard, 1);
}

}  // namespace
