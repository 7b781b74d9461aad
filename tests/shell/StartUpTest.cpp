#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "country/CountryTag.h"
#include "country/Country.h"
#include "country/RevoltDefinition.h"
#include "data/Globals.h"
#include "engine/PriorityList.h"
#include "engine/Display.h"
#include "engine/Input.h"
#include "engine/MusicPlayer.h"
#include "engine/SoundInterface.h"
#include "engine/VideoPlayer.h"
#include "events/GameTimer.h"
#include "events/SessionState.h"
#include "rules/SessionReceiver.h"
#include "shell/DateText.h"
#include "shell/FrontEndManager.h"
#include "shell/MainWindow.h"
#include "shell/Services.h"
#include "shell/StartUp.h"
#include "shell/VersionBlock.h"
#include "support/GameHarness.h"
#include "support/TestDir.h"
#include "ui/ConsoleWindow.h"
#include "ui/GameScreen.h"
#include "core/UserSettings.h"

namespace {

// Every service start-up makes is gone and its global cleared.
void ExpectNoServiceLeft() {
  EXPECT_FALSE(GameServices().AnyStarted());
  EXPECT_EQ(TheUserSettings, nullptr);
  EXPECT_EQ(TheVideoPlayer, nullptr);
  EXPECT_EQ(TheInputHandler, nullptr);
  EXPECT_EQ(TheSoundInterface, nullptr);
  EXPECT_EQ(TheMusicPlayer, nullptr);
  EXPECT_EQ(TheGameTimer, nullptr);
  EXPECT_EQ(AnimationList, nullptr);
  EXPECT_EQ(TheGameScreen, nullptr);
  EXPECT_EQ(TheFrontEndManager, nullptr);
  EXPECT_EQ(Display::backBuffer, nullptr);
}

TEST(StartUp, ClosingTheWindowShutsTheGameDown) {
  qortest::GameHarness game(qortest::FreshDir());
  bool sawFrontEnd = false;
  bool sawPicture = false;
  bool loadedDatabase = false;
  bool sessionReceiver = false;
  game.At(3, [&] {
    sawFrontEnd = IsFrontEndActive() && MainWindow != nullptr;
    // The front end answers pings before any game made its own session receiver.
    sessionReceiver = TheSessionReceiver != nullptr;
    // The database is in: models, modifiers (the snow row, a signed penalty), the province table, the player table.
    loadedDatabase = TheGlobals && TheGlobals->GetProvinceTable() && Globals::GetUnitTypeListCount(0) > 0 &&
                     TheGlobals->GetUnitModifier(0, 1) == -30 && CountryControllerTable[283] == 4;
    auto pixels = qortest::GameHarness::BackBuffer();
    sawPicture = std::any_of(pixels.begin(), pixels.end(), [](uint16_t p) { return p != 0; });
    TheConsoleWindow = new ConsoleWindow;  // as a game would leave it
    qortest::GameHarness::PushQuit();
  });
  EXPECT_EQ(game.Run("WINDOWED"), 0);
  EXPECT_TRUE(sawFrontEnd);
  EXPECT_TRUE(loadedDatabase);
  EXPECT_TRUE(sessionReceiver);
  EXPECT_EQ(TheSessionReceiver, nullptr);
  // Unload freed the models with the globals.
  EXPECT_EQ(TheGlobals, nullptr);
  EXPECT_EQ(Globals::GetUnitTypeListCount(0), 0);
  EXPECT_TRUE(sawPicture) << "the start picture stays in the back buffer";
  EXPECT_LE(game.passes, 5);  // the quit message ends the loop in the pass that takes it
  EXPECT_EQ(ShuttingDown, 1);
  EXPECT_EQ(MainWindow, nullptr);
  ExpectNoServiceLeft();
  EXPECT_EQ(TheConsoleWindow, nullptr);
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
  // The sample colour and revolt tables were read: England is red, Poland revolts from 226.
  EXPECT_EQ(GetCountryColour(1), 255u);
  EXPECT_EQ(RevoltDefinitions[13].capital, 226);
  EXPECT_EQ(RevoltDefinitions[52].regularId, 8u);
  // The start-up logged its way into the emptied debug log.
  const std::string log = game.ReadDataFile("savedebug.txt");
  EXPECT_NE(log.find("Video Initialized!\r\n"), std::string::npos);
  EXPECT_NE(log.find("Core GFX initialized!\r\n"), std::string::npos);
}

TEST(StartUp, ReadsTheLanguageDateFormatsAndVersion) {
  qortest::GameHarness game(qortest::FreshDir());
  game.At(1, [] { qortest::GameHarness::PushQuit(); });
  EXPECT_EQ(game.Run(""), 0);
  EXPECT_STREQ(DateFormat, "M D, Y");  // the sample language's "DATE"
  EXPECT_STREQ(TimeFormat, "H:00 M D, Y");
  EXPECT_EQ(TheVersionBlock.version, 60405u);
  EXPECT_EQ(std::string(TheVersionBlock.text).rfind("Kelvast Sarnith v 1.2 (", 0), 0u);
  EXPECT_STREQ(LobbyServerName, "localhost");
}

TEST(StartUp, WrongAdjacencyTableStopsBeforeAnyWindow) {
  auto root = qortest::FreshDir();
  qortest::GameHarness game(root);
  std::filesystem::remove_all(root / "map");
  std::filesystem::create_directories(root / "map");
  std::ofstream(root / "map" / "adjacent.tbl", std::ios::binary)
      << std::string(qortest::GameHarness::kAdjacencySize - 1, '\0');
  EXPECT_EQ(game.Run(""), 1);
  EXPECT_EQ(game.passes, 0);
  EXPECT_EQ(MainWindow, nullptr);
  ExpectNoServiceLeft();
}

TEST(StartUp, AWindowThatCannotOpenLeavesNoServiceBehind) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "the video driver is already chosen in this process";
  qortest::GameHarness game(qortest::FreshDir());
  const char* old = std::getenv("SDL_VIDEODRIVER");
  const std::string oldDriver = old ? old : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  const int result = game.Run("WINDOWED");
  if (old)
    setenv("SDL_VIDEODRIVER", oldDriver.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(game.passes, 0);
  EXPECT_EQ(MainWindow, nullptr);
  ExpectNoServiceLeft();
}

}  // namespace
