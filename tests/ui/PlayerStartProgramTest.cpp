// The running program opens the game on the player's capital: the 1936 game started as Germany
// through the menus shows Berlin in the middle of the map, selected, with the province panel.
// The first frame's screenshot goes under the build tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "country/Country.h"
#include "support/GameHarness.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";

TEST(PlayerStartProgram, TheGameOpensCentredOnTheCapitalSelected) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("start"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  bool shown = false;
  uint32_t capital = 0, selected = 0;
  int32_t panel = -1;
  MapPoint centre{}, capitalCentre{};
  int32_t tile = 32;
  game.everyPass = [&] {
    game.ticks.Tick(2);
    if (shown || !start.Step()) return;
    int w = 0, h = 0;
    const auto pixels = GameHarness::BackBuffer(&w, &h);
    EXPECT_TRUE(qortest::WritePng565(kShotDir / "game_opens_on_capital.png", pixels, w, h));
    if (TheLocalPlayer && TheMap) {
      capital = TheLocalPlayer->GetCountry()->GetCapital();
      selected = TheMap->GetSelectedProvince();
      panel = TheLocalPlayer->currentPanel;
      centre = TheMap->GetCentre();
      tile = 32 << TheMap->GetZoom();
      capitalCentre = GetProvinceCenter(static_cast<int32_t>(capital));
    }
    shown = true;
    GameHarness::PushQuit();
  };
  EXPECT_EQ(game.Run("WINDOWED", 3000), 0);
  ASSERT_FALSE(start.failed()) << "the menus did not start the game";
  ASSERT_TRUE(shown);
  ASSERT_GT(capital, 0u) << "Germany has a capital";
  EXPECT_EQ(selected, capital) << "the capital is selected";
  EXPECT_EQ(panel, 4) << "its province panel is shown";
  // The view keeps to whole map tiles.
  EXPECT_LE(std::abs(centre.x - capitalCentre.x), tile) << "the map is centred on it";
  EXPECT_LE(std::abs(centre.y - capitalCentre.y), tile) << "the map is centred on it";
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

}  // namespace
