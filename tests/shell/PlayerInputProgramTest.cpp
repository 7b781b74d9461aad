// A player's game through input only: the main menu, the 1936 scenario as Germany at the
// fastest speed the options offer, the goal window answered with Enter, the clock running on
// the real timer, the map moved by the arrow keys and by a click on the minimap. And a window
// of another size than the picture still takes a click where the picture shows the button.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "country/CountryTag.h"
#include "core/GameDate.h"
#include "core/UserSettings.h"
#include "events/GameTimer.h"
#include "shell/CountryButton.h"
#include "shell/CountrySelection.h"
#include "shell/FrontEndManager.h"
#include "shell/GameOptionsDialog.h"
#include "shell/GameSession.h"
#include "shell/ScenarioList.h"
#include "shell/SinglePlayerSetupScreen.h"
#include "engine/Button.h"
#include "engine/RadioGroup.h"
#include "engine/WidgetList.h"
#include "SetupScreenSteps.h"
#include "support/MessageBoxes.h"
#include "support/GameHarness.h"
#include "support/Screenshot.h"
#include "support/TestDir.h"
#include "world/Map.h"
#include "world/Minimap.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;
using Clock = std::chrono::steady_clock;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";

// Where SINGLE PLAYER sits in the main menu's picture.
constexpr int kSinglePlayerX = 512, kSinglePlayerY = 350 + 40 * 1 + 16;

using qortest::SetupScreen;

// Distinct colours in a rectangle of the back buffer (every pixel).
size_t ColoursIn(const std::vector<uint16_t>& pixels, int w, int left, int top, int right, int bottom) {
  std::set<uint16_t> seen;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) seen.insert(pixels[static_cast<size_t>(y) * w + x]);
  return seen.size();
}

// Of the main view's pixels over sea (a grid every 16 pixels, below the goal window's rows and
// above the message log band, which darkens what lies under it), how many show the sea's blue;
// and how many were probed.
struct SeaProbe {
  int probed = 0;
  int blue = 0;
};

SeaProbe ProbeSea(const std::vector<uint16_t>& pixels, int w, int h) {
  SeaProbe probe;
  // The view's rows under the top bar, right of the sidebar panel: the game opens on the
  // capital, Berlin, with the sea to the north.
  for (int y = 80; y < h - 112; y += 16)
    for (int x = 280; x < w; x += 16) {
      const MapPoint at = TheMap->ScreenToMap(x, y);
      const Province* p = GetProvince(TheMap->GetProvinceAt(at.x, at.y));
      if (!p || !p->IsSea()) continue;
      const uint16_t c = pixels[static_cast<size_t>(y) * w + x];
      const int r = (c >> 11) << 3, g = ((c >> 5) & 63) << 2, b = (c & 31) << 3;
      ++probe.probed;
      if (b > r + 16 && b > g) ++probe.blue;
    }
  return probe;
}

template <class Element>
void ClickCentreOf(Element& w) {
  GameHarness::Click(w.x + w.GetWidth() / 2, w.y + w.GetHeight() / 2);
}

TEST(PlayerInputProgram, The1936ScenarioAsGermanyPlayedByKeysAndClicks) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir());
  enum class Step {
    Menu, Setup, FileTaken, NationChosen, OptionsOpen, RowOpen, SpeedChosen, Accepted, Starting,
    GoalShown, Running, KeyScroll, MinimapClick, Done
  } step = Step::Menu;
  int waited = 0;
  uint32_t chosenSpeed = 0;
  bool firstFrameSeen = false;
  size_t stripColours = 0, mapColours = 0, goalColours = 0;
  GameDate startDate, afterWait, ranTo;
  double seconds = 0;
  Clock::time_point runFrom;
  MapPoint beforeKey, afterKey, afterMinimap, minimapTarget;
  int32_t shownMode = -1;
  SeaProbe sea;
  game.everyPass = [&] {
    ++waited;
    switch (step) {
      case Step::Menu:
        if (waited < 10) return;
        GameHarness::Click(kSinglePlayerX, kSinglePlayerY);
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
        step = Step::FileTaken;
        waited = 0;
        return;
      }
      case Step::FileTaken: {
        if (waited < 3) return;
        SinglePlayerSetupScreen* screen = SetupScreen();
        ASSERT_TRUE(screen && screen->countrySelection);
        const CountrySelection& row = *screen->countrySelection;
        bool found = false;
        for (int32_t slot = 0; slot < row.nationCount; ++slot)
          if (std::string(GetCountryTagRecord(row.shields[slot]->country).tag) == "GER") {
            ClickCentreOf(*row.shields[slot]);
            found = true;
          }
        ASSERT_TRUE(found);
        step = Step::NationChosen;
        waited = 0;
        return;
      }
      case Step::NationChosen:
        if (waited < 3) return;
        ClickCentreOf(*SetupScreen()->buttons[SinglePlayerSetupScreen::kOptions]);
        step = Step::OptionsOpen;
        waited = 0;
        return;
      case Step::OptionsOpen: {
        if (waited < 3) return;
        GameOptionsDialog* dialog = SetupScreen()->optionsDialog.get();
        ASSERT_TRUE(dialog && dialog->rows);
        // The game speed's row opens on a click.
        OptionRow* speed = nullptr;
        for (auto* node = dialog->rows->GetHead(); node; node = node->next)
          if (auto* row = dynamic_cast<OptionRow*>(node->value); row && row->id == 2) speed = row;
        ASSERT_NE(speed, nullptr);
        ClickCentreOf(*speed);
        step = Step::RowOpen;
        waited = 0;
        return;
      }
      case Step::RowOpen: {
        if (waited < 3) return;
        OptionRow* speed = SetupScreen()->optionsDialog->openRow;
        ASSERT_NE(speed, nullptr) << "the speed row did not open";
        // Its last value is the fastest.
        ClickCentreOf(*speed->buttons[speed->count - 1]);
        step = Step::SpeedChosen;
        waited = 0;
        return;
      }
      case Step::SpeedChosen:
        if (waited < 3) return;
        ClickCentreOf(*SetupScreen()->buttons[SinglePlayerSetupScreen::kAccept]);
        step = Step::Accepted;
        waited = 0;
        return;
      case Step::Accepted:
        if (waited < 3) return;
        chosenSpeed = TheUserSettings->gameSpeed;
        ClickCentreOf(*SetupScreen()->buttons[SinglePlayerSetupScreen::kStart]);
        step = Step::Starting;
        waited = 0;
        return;
      case Step::Starting: {
        if (!TheGameSession || !TheGameSession->started) {
          if (waited > 2000) step = Step::Done;
          return;
        }
        // The first frame of the game: the strip beside the map holds no loading picture
        // (above the minimap it is one colour), the map and the goal window are drawn.
        int w = 0, h = 0;
        const auto pixels = GameHarness::BackBuffer(&w, &h);
        ASSERT_EQ(w, 1024);
        firstFrameSeen = true;
        // Below the interface buttons of the top bar and the panels.
        stripColours = ColoursIn(pixels, w, 0, 90, 224, 650);
        // The minimap in the strip's corner; the goal window over the map's upper half.
        mapColours = ColoursIn(pixels, w, 8, 664, 216, 744);
        goalColours = ColoursIn(pixels, w, 224, 0, 1024, 384);
        EXPECT_TRUE(qortest::WritePng565(kShotDir / "player_input_first_frame.png", pixels, w, h));
        startDate = TheGameTimer->date;
        GameHarness::CentrePointer();
        step = Step::GoalShown;
        waited = 0;
        return;
      }
      case Step::GoalShown:
        // The clock waits for the answer.
        if (waited < 30) return;
        afterWait = TheGameTimer->date;
        GameHarness::PressKey(SDLK_RETURN);
        runFrom = Clock::now();
        step = Step::Running;
        waited = 0;
        return;
      case Step::Running: {
        seconds = std::chrono::duration<double>(Clock::now() - runFrom).count();
        ranTo = TheGameTimer->date;
        if (seconds < 4 && ranTo.ToHours() - startDate.ToHours() < 48) return;
        // A computer country's report (an influence) may lie over the sea: closed first.
        if (qortest::CloseTopMessageBox()) return;
        {
          int w = 0, h = 0;
          const auto pixels = GameHarness::BackBuffer(&w, &h);
          shownMode = TheMap->GetMapMode();
          sea = ProbeSea(pixels, w, h);
          EXPECT_TRUE(qortest::WritePng565(kShotDir / "player_input_running.png", pixels, w, h));
        }
        beforeKey = TheMap->GetCentre();
        GameHarness::PressKey(SDLK_RIGHT);
        step = Step::KeyScroll;
        waited = 0;
        return;
      }
      case Step::KeyScroll: {
        if (waited < 5) return;
        afterKey = TheMap->GetCentre();
        const Minimap* minimap = TheMap->GetMinimap();
        ASSERT_NE(minimap, nullptr);
        // A point a quarter into the minimap's picture.
        const int rx = minimap->GetWidth() / 4, ry = minimap->GetHeight() / 4;
        minimapTarget = {rx * 29952 / minimap->GetWidth(), ry * 11520 / minimap->GetHeight()};
        GameHarness::Click(8 + rx, 664 + ry);
        step = Step::MinimapClick;
        waited = 0;
        return;
      }
      case Step::MinimapClick:
        if (waited < 5) return;
        afterMinimap = TheMap->GetCentre();
        step = Step::Done;
        GameHarness::PushQuit();
        return;
      case Step::Done:
        return;
    }
  };
  EXPECT_EQ(game.Run("WINDOWED", 6000), 0);
  ASSERT_EQ(step, Step::Done);
  EXPECT_EQ(chosenSpeed, 6u) << "the fastest speed the options offer";
  ASSERT_TRUE(firstFrameSeen);
  EXPECT_GT(stripColours, 1u) << "the sidebar panel is drawn beside the map";
  EXPECT_GT(mapColours, 20u) << "the minimap is drawn";
  EXPECT_GT(goalColours, 8u) << "the goal window is drawn";
  EXPECT_TRUE(afterWait == startDate) << "the clock ran before the goal window was answered";
  const double days = (ranTo.ToHours() - startDate.ToHours()) / 24.0;
  std::printf("[ game time ] %.2f game days in %.2f s at speed %u: %.2f game days per real second\n", days, seconds,
              chosenSpeed, seconds > 0 ? days / seconds : 0.0);
  EXPECT_GE(days, 1.0) << "the date advances after the answer";
  // The game opens in the terrain mode; its sea is blue in the main view as on the minimap.
  EXPECT_EQ(shownMode, 1);
  ASSERT_GT(sea.probed, 20) << "no sea in the view";
  EXPECT_GT(sea.blue, sea.probed * 9 / 10) << sea.blue << " of " << sea.probed << " sea pixels are blue";
  // One tile to the right at zoom 0.
  EXPECT_EQ(afterKey.y, beforeKey.y);
  EXPECT_NE(afterKey.x, beforeKey.x) << "the right arrow key scrolls the map";
  EXPECT_NEAR(afterMinimap.x, minimapTarget.x, 64) << "a minimap click centres the map there";
  EXPECT_NEAR(afterMinimap.y, minimapTarget.y, 64);
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

// The window made larger and wider than the picture: the picture is scaled into it with bars
// at the sides, and a click where SINGLE PLAYER shows opens the set-up screen.
TEST(PlayerInputProgram, AWindowOfAnotherSizeTakesAClickWhereThePictureShowsTheButton) {
  GameHarness game(qortest::FreshDir());
  int waited = 0;
  bool clicked = false, setupShown = false;
  int windowW = 0, windowH = 0;
  game.everyPass = [&] {
    ++waited;
    if (waited == 3) {
      // The player drags the window's edges.
      SDL_SetWindowSize(GameHarness::Window(), 1600, 900);
      return;
    }
    if (waited == 12) {
      SDL_GetWindowSize(GameHarness::Window(), &windowW, &windowH);
      // The picture is 900 / 768 as large and centred: 1200 pixels wide from x = 200.
      const double scale = std::min(windowW / 1024.0, windowH / 768.0);
      const int left = static_cast<int>((windowW - 1024 * scale) / 2);
      const int top = static_cast<int>((windowH - 768 * scale) / 2);
      GameHarness::Click(left + static_cast<int>(kSinglePlayerX * scale),
                         top + static_cast<int>(kSinglePlayerY * scale));
      clicked = true;
      return;
    }
    if (clicked && SetupScreen()) {
      setupShown = true;
      GameHarness::PushQuit();
    }
  };
  game.Run("WINDOWED", 200);
  EXPECT_EQ(windowW, 1600);
  EXPECT_EQ(windowH, 900);
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(setupShown) << "the click did not reach SINGLE PLAYER";
}

}  // namespace
