// The whole program from the main menu into a game: single player, the sample 1936 scenario,
// a nation by its shield, START; the game runs with that nation played by the human and the
// map shows. The set-up screen and the first game frame are left as pictures in the build tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "country/Country.h"
#include "country/CountryTag.h"
#include "shell/CountryButton.h"
#include "shell/CountrySelection.h"
#include "shell/FrontEndManager.h"
#include "shell/GameSession.h"
#include "shell/ScenarioList.h"
#include "shell/SinglePlayerSetupScreen.h"
#include "SetupScreenSteps.h"
#include "support/GameHarness.h"
#include "support/Screenshot.h"
#include "support/TestDir.h"
#include "ui/LocalPlayer.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";

void Shoot(const std::string& name) {
  int w = 0, h = 0;
  const auto pixels = GameHarness::BackBuffer(&w, &h);
  ASSERT_TRUE(qortest::WritePng565(kShotDir / name, pixels, w, h)) << name;
}

void Click(int x, int y) {
  GameHarness::PushMouseButton(x, y, true);
  GameHarness::PushMouseButton(x, y, false);
}

using qortest::SetupScreen;

// Distinct colours in a rectangle of the screen: a drawn map has many, a flat picture few.
size_t ColoursIn(int left, int top, int right, int bottom) {
  int w = 0, h = 0;
  const auto pixels = GameHarness::BackBuffer(&w, &h);
  std::set<uint16_t> seen;
  for (int y = top; y < bottom && y < h; y += 3)
    for (int x = left; x < right && x < w; x += 3) seen.insert(pixels[static_cast<size_t>(y) * w + x]);
  return seen.size();
}

TEST(SinglePlayerProgram, MainMenuToThe1936ScenarioWithAChosenNation) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir());
  game.manualClock = true;
  enum class Step { Menu, Setup, FileTaken, NationChosen, Starting, Running, Done } step = Step::Menu;
  int waited = 0;
  uint32_t chosen = 0;
  std::string path;
  int32_t playerCountry = -1;
  uint32_t controller = 0;
  size_t mapColours = 0, setupColours = 0;
  game.everyPass = [&] {
    game.ticks.Tick(2);
    ++waited;
    switch (step) {
      case Step::Menu:
        // The menu lets its first five events pass by.
        if (waited < 10) return;
        Click(512, 350 + 40 * 1 + 16);
        step = Step::Setup;
        waited = 0;
        return;
      case Step::Setup: {
        SinglePlayerSetupScreen* screen = SetupScreen();
        if (!screen || waited < 10) return;
        bool found = false;
        const bool clicked = qortest::ClickScenarioEntry(*screen, "1936", &found);
        ASSERT_TRUE(found);
        if (!clicked) return;  // not laid out yet
        // A newcomer's first choice is the whole game, and no two entries read alike.
        std::vector<std::string> files, shown;
        screen->lists[0]->ForEachEntry([&](ScenarioEntry& e) {
          files.push_back(e.name);
          shown.push_back(e.ShownText());
        });
        ASSERT_FALSE(files.empty());
        EXPECT_EQ(files.front(), "1936") << "the first scenario offered";
        EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size())
            << "scenarios that share a name";
        step = Step::FileTaken;
        waited = 0;
        return;
      }
      case Step::FileTaken: {
        SinglePlayerSetupScreen* screen = SetupScreen();
        if (waited < 3) return;
        ASSERT_TRUE(screen && screen->countrySelection);
        path = screen->GetScenarioPath();
        const CountrySelection& row = *screen->countrySelection;
        for (int32_t slot = 0; slot < row.nationCount; ++slot)
          if (std::string(GetCountryTagRecord(row.shields[slot]->country).tag) == "GER") {
            const CountryButton& shield = *row.shields[slot];
            chosen = shield.country;
            Click(shield.x + shield.GetWidth() / 2, shield.y + shield.GetHeight() / 2);
          }
        ASSERT_NE(chosen, 0u);
        step = Step::NationChosen;
        waited = 0;
        return;
      }
      case Step::NationChosen:
        if (waited < 3) return;
        ASSERT_NE(SetupScreen(), nullptr);
        ASSERT_EQ(SetupScreen()->ChosenCountry(), static_cast<int32_t>(chosen));
        // The picture written is checked too: the set-up screen with its shields, not a flat one.
        setupColours = ColoursIn(0, 0, 1024, 768);
        Shoot("single_player_setup.png");
        Click(864 + 20, 704 + 10);
        step = Step::Starting;
        waited = 0;
        return;
      case Step::Starting:
        if (!TheGameSession || !TheGameSession->started) {
          if (waited > 400) {
            step = Step::Done;
          }
          return;
        }
        // The pointer rests away from the map's scrolling edges; Enter answers the goal window.
        GameHarness::CentrePointer();
        GameHarness::PressKey(SDLK_RETURN);
        step = Step::Running;
        waited = 0;
        return;
      case Step::Running:
        if (waited < 20) return;
        playerCountry = TheLocalPlayer ? static_cast<int32_t>(TheLocalPlayer->GetCountry()->GetTypedId()->id) : -1;
        controller = CountryControllerTable[chosen];
        // The overview map under the sidebar.
        mapColours = ColoursIn(8, 664, 216, 744);
        Shoot("single_player_first_frame.png");
        step = Step::Done;
        GameHarness::PushQuit();
        return;
      case Step::Done:
        return;
    }
  };
  EXPECT_EQ(game.Run("WINDOWED", 1500), 0);
  EXPECT_EQ(step, Step::Done);
  EXPECT_EQ(path, "scenarios\\1936");
  EXPECT_EQ(playerCountry, static_cast<int32_t>(chosen));
  EXPECT_EQ(controller, 1u);
  EXPECT_GT(mapColours, 20u) << "the map is drawn";
  EXPECT_GT(setupColours, 20u) << "the set-up screen is drawn";
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

}  // namespace
