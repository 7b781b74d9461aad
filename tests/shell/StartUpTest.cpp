#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "country/CountryTag.h"
#include "rules/UnitNames.h"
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
#include "support/DataFolder.h"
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

// The prompt a critical error of that message shows.
std::string CriticalPrompt(const std::string& message) {
  return "\n---  " + message + "  ---\nDo you still want to continue?";
}

std::string SampleDataFile(const char* rel) {
  std::ifstream in(std::filesystem::path(QOR_TEST_DATA_DIR) / rel, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files of the test's data folder, written over the sample's; an empty text removes the file.
using DataFiles = std::vector<std::pair<const char*, std::string>>;
void WriteDataFiles(const std::filesystem::path& root, const DataFiles& files) {
  for (const auto& [rel, bytes] : files) {
    const std::filesystem::path file = qortest::PrivateDataFile(root, rel);
    std::filesystem::remove(file);
    if (!bytes.empty()) std::ofstream(file, std::ios::binary) << bytes;
  }
}

// Faulty tables read before the window: their prompts come in the order of the steps that read
// them (the country table, the text tables in their order, the terrain table), and all before
// the window opens.
TEST(StartUp, FaultyTablesPromptInTheirStepsOrderBeforeTheWindow) {
  const std::string badKey = CriticalPrompt("ERROR in language file, token 'BAD KEY'\n");
  const std::string otherKey = CriticalPrompt("ERROR in language file, token 'OTHER KEY'\n");
  const std::string badTerrain =
      CriticalPrompt("map\\terrain types.csv: bad terrain types (ends before terrain 0)\n");
  std::string country = SampleDataFile("db/country.csv");
  // An unknown tag: its line goes to record 0, put back below.
  country = country.substr(0, country.rfind("END;")) + "QQQ;Red;ENG;ENG;\r\nEND;;;;\r\n";
  const CountryTag unknownTag = CountryTagTable[0];
  struct Case {
    const char* what;
    DataFiles files;
    std::vector<std::string> prompts;
  };
  const Case cases[] = {
      {"spaced keys in two text tables",
       {{"config/modtext.csv", "OTHER KEY;y\r\n"}, {"config/messages.csv", "BAD KEY;x\r\n"}},
       {otherKey, badKey}},
      {"a bad country table, a spaced key and a short terrain table",
       {{"db/country.csv", country},
        {"config/messages.csv", "BAD KEY;x\r\n"},
        {"map/terrain types.csv", "Id;Name;Factor\r\n"}},
       {CriticalPrompt("Error in DB"), badKey, badTerrain}},
      {"no main text table and a short terrain table",
       {{"config/text.csv", ""}, {"map/terrain types.csv", "Id;Name;Factor\r\n"}},
       {CriticalPrompt("TextDB Error: config\\text.csv is missing or holds no text"), badTerrain}},
  };
  for (const Case& c : cases) {
    const auto root = qortest::FreshDir();
    qortest::GameHarness game(root);
    WriteDataFiles(root, c.files);
    game.At(1, [] { qortest::GameHarness::PushQuit(); });
    EXPECT_EQ(game.Run(""), 0) << c.what;
    const std::vector<std::string> beforeWindow(
        game.prompts.begin(), game.prompts.end() - std::min<ptrdiff_t>(game.promptsOverWindow, game.prompts.size()));
    EXPECT_EQ(beforeWindow, c.prompts) << c.what;
  }
  CountryTagTable[0] = unknownTag;
}

// The letters the unit names keep follow the language's texts, which are in before the names.
TEST(StartUp, UnitNamesKeepTheLettersTheLanguagesTextsChoose) {
  struct Case {
    const char* no;  // "No" is the English texts' word
    const char* kept;
  };
  const Case cases[] = {{"No", "OddName"}, {"Nein", "Odd#Name"}};
  for (const Case& c : cases) {
    const auto root = qortest::FreshDir();
    qortest::GameHarness game(root);
    WriteDataFiles(root, {{"config/new_text.csv", std::string("NO;") + c.no + "\r\n"},
                          {"db/unitnames.csv", SampleDataFile("db/unitnames.csv") + "ENG;Inf;Odd#Name\r\n"}});
    std::vector<std::string> names;
    game.At(1, [&names] {
      names = DivisionNameList(FindCountryByTag("ENG"), ParseUnitNameType("Inf"));
      qortest::GameHarness::PushQuit();
    });
    EXPECT_EQ(game.Run(""), 0) << c.no;
    EXPECT_NE(std::find(names.begin(), names.end(), c.kept), names.end()) << c.no;
    EXPECT_TRUE(game.prompts.empty()) << c.no;
  }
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
    loadedDatabase = TheGlobals && TheGlobals->GetProvinceCombatStats() && Globals::GetUnitTypeListCount(0) > 0 &&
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
