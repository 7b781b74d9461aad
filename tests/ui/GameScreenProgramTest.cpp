// The game screen's frame and speed keys in the running program, through input only: the
// 1936 scenario as Germany shows Germany's top bar over the default sidebar, Ctrl '+' raises
// the speed up to 7 and Ctrl '-' lowers it to 0, from the numeric pad and from the main
// keyboard alike, and config.kq written at exit reads back byte-identical.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/UserSettings.h"
#include "support/GameHarness.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";

using Rgb = qortest::PixelRgb;
using qortest::Near;
using qortest::PixelAt;

// The sample skins' colours: Germany's top bar, the default top bar and sidebar.
constexpr Rgb kGermanTopBar{96, 32, 24};
constexpr Rgb kDefaultTopBar{48, 64, 80};
constexpr Rgb kDefaultSidebar{40, 56, 40};

// Ctrl goes down with the key; it is let go a few frames later, as a player's hand does.
void CtrlKey(SDL_Keycode key) {
  GameHarness::PushKey(SDLK_LCTRL, true);
  GameHarness::PressKey(key);
}

TEST(GameScreenProgram, GermanyWearsItsTopBarAndCtrlPlusAndMinusStepTheClockThroughEverySpeed) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir());
  game.manualClock = true;
  qortest::StartAsGermany start;
  enum class Step { Starting, Shown, Pressed, Done } step = Step::Starting;
  int waited = 0;
  size_t presses = 0;
  // Up past the fastest, then down past the slowest: the main keyboard's plus ('=' on this
  // layout) and minus step as the numeric pad's keys do.
  const SDL_Keycode keys[] = {SDLK_KP_PLUS, SDLK_EQUALS, SDLK_KP_PLUS, SDLK_EQUALS, SDLK_KP_PLUS,
                              SDLK_EQUALS,  SDLK_MINUS,  SDLK_KP_MINUS, SDLK_MINUS, SDLK_MINUS,
                              SDLK_MINUS,   SDLK_MINUS,  SDLK_MINUS,    SDLK_MINUS};
  Rgb topBar{}, sidebar{};
  std::vector<uint32_t> speeds;
  game.everyPass = [&] {
    game.ticks.Tick(2);
    ++waited;
    switch (step) {
      case Step::Starting:
        if (!start.Step()) return;
        step = Step::Shown;
        waited = 0;
        return;
      case Step::Shown: {
        int w = 0, h = 0;
        const auto pixels = GameHarness::BackBuffer(&w, &h);
        ASSERT_EQ(w, 1024);
        EXPECT_TRUE(qortest::WritePng565(kShotDir / "game_screen_frame.png", pixels, w, h));
        topBar = PixelAt(pixels, w, 100, 6);
        // The frame's sidebar shows between the top bar and the panel drawn over it.
        sidebar = PixelAt(pixels, w, 150, 90);
        speeds.push_back(TheUserSettings ? TheUserSettings->gameSpeed : 99);
        CtrlKey(keys[presses]);
        step = Step::Pressed;
        waited = 0;
        return;
      }
      case Step::Pressed:
        if (waited == 3) GameHarness::PushKey(SDLK_LCTRL, false);
        if (waited < 5) return;
        speeds.push_back(TheUserSettings ? TheUserSettings->gameSpeed : 99);
        waited = 0;
        if (++presses < std::size(keys)) {
          CtrlKey(keys[presses]);
          return;
        }
        step = Step::Done;
        GameHarness::PushQuit();
        return;
      case Step::Done:
        return;
    }
  };
  EXPECT_EQ(game.Run("", 4000), 0);
  ASSERT_FALSE(start.failed()) << "the menus did not lead into the game";
  ASSERT_EQ(step, Step::Done);
  EXPECT_TRUE(Near(topBar, kGermanTopBar)) << topBar.r << "," << topBar.g << "," << topBar.b;
  EXPECT_FALSE(Near(topBar, kDefaultTopBar));
  EXPECT_TRUE(Near(sidebar, kDefaultSidebar)) << sidebar.r << "," << sidebar.g << "," << sidebar.b;
  // A fresh folder has no config.kq: the defaults' speed 2, then one step per key, 7 and 0
  // the ends.
  EXPECT_EQ(speeds, (std::vector<uint32_t>{2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0, 0}));
  const std::string config = game.ReadDataFile("config.kq");
  ASSERT_EQ(config.size(), kSettingsRecordSize);
  const std::vector<uint8_t> bytes(config.begin(), config.end());
  int32_t speed;
  std::memcpy(&speed, bytes.data() + 718, 4);
  EXPECT_EQ(speed, 0) << "written at exit";
  UserSettings back;
  ASSERT_TRUE(back.FromRecord(bytes));
  EXPECT_EQ(back.ToRecord(), bytes) << "config.kq reads back byte-identical";
}

}  // namespace
