// The program closed in the middle of a game starts again in the same process as a fresh one
// does: the in-game menu of the game before, open or closing after its quit question, is gone,
// and the main menu leads into a new game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/GameHarness.h"
#include "support/SaveSteps.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/InGameMenu.h"
#include "ui/LocalPlayer.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

struct Ending {
  const char* name;
  // What the player does in the first game before the window is closed.
  std::vector<std::function<void()>> steps;
};

const std::vector<Ending>& Endings() {
  static const std::vector<Ending> endings = {
      {"the in-game menu open", {[] { qortest::ClickInterfaceButton(qortest::kInGameMenuButton); }}},
      {"the quit question turned down with Escape",
       {[] { qortest::ClickInterfaceButton(qortest::kInGameMenuButton); },
        [] {
          ASSERT_NE(TheInGameMenu, nullptr);
          qortest::ClickButtonCentre(*TheInGameMenu->buttons[InGameMenu::kQuit]);
        },
        [] { GameHarness::PressKey(SDLK_ESCAPE); }}},
  };
  return endings;
}

TEST(RestartProgram, AGameClosedWithItsMenuLeavesNothingThatHoldsUpTheNextStart) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  for (const Ending& ending : Endings()) {
    SCOPED_TRACE(ending.name);
    {
      GameHarness game(qortest::FreshDir("restart_first"));
      game.manualClock = true;
      qortest::StartAsGermany start;
      std::vector<std::function<void()>> steps = ending.steps;
      size_t next = 0;
      EXPECT_EQ(qortest::RunGameSteps(game, start, steps, next), 0);
      ASSERT_FALSE(start.failed()) << "the first start did not lead into the game";
      EXPECT_EQ(next, steps.size());
    }
    GameHarness game(qortest::FreshDir("restart_second"));
    game.manualClock = true;
    qortest::StartAsGermany start;
    bool menuOpen = true;
    std::vector<std::function<void()>> steps = {[&] { menuOpen = TheInGameMenu != nullptr; }};
    size_t next = 0;
    EXPECT_EQ(qortest::RunGameSteps(game, start, steps, next), 0);
    EXPECT_FALSE(start.failed()) << "the menus did not lead into the second game";
    EXPECT_EQ(next, steps.size());
    EXPECT_FALSE(menuOpen) << "the second game starts with a menu open";
  }
}

}  // namespace
