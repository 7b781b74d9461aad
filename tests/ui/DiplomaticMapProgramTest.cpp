// The diplomatic map mode in the running program, through input only: the 1936 game as Germany;
// a click on France shows France's relations, and the province panel it opens keeps them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "country/CountryTag.h"
#include "support/GameHarness.h"
#include "support/GermanMapPoints.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/InterfaceButton.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
constexpr int32_t kDiplomaticModeButton = 40;
constexpr int32_t kDiplomaticMode = 3;
constexpr int32_t kProvincePanel = 4;

std::vector<uint16_t> Shot(const char* name, int* w) {
  int h = 0;
  std::vector<uint16_t> shot = GameHarness::BackBuffer(w, &h);
  EXPECT_TRUE(qortest::WritePng565(kShotDir / name, shot, *w, h)) << name;
  return shot;
}

void ClickAt(int x, int y) {
  GameHarness::MovePointer(x, y);
  GameHarness::Click(x, y);
}

TEST(DiplomaticMapProgram, AClickOnFranceShowsFrancesRelationsAndItsPanelKeepsThem) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("diplomap"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  const auto ger = static_cast<int32_t>(FindCountryByTag("GER"));
  const auto fra = static_cast<int32_t>(FindCountryByTag("FRA"));
  int fx = 0, fy = 0, ox = 0, oy = 0, width = 0;
  uint32_t french = 0, other = 0;
  std::vector<uint16_t> before;
  std::vector<std::function<void()>> steps;
  steps.push_back([] {
    const InterfaceButton* b = TheLocalPlayer->buttons->GetButton(kDiplomaticModeButton);
    ASSERT_NE(b, nullptr);
    ClickAt(b->x + b->GetWidth() / 2, b->y + b->GetHeight() / 2);
  });
  steps.push_back([&] {
    ASSERT_EQ(TheMap->GetMapMode(), kDiplomaticMode) << "the button shows the diplomatic map";
    EXPECT_EQ(TheMap->GetMapModeCountry(), ger) << "Germany's relations first";
    // France in view: the minimap centres the map on Paris's part of the world.
    const Country* france = GetCountryByIndex(fra);
    ASSERT_NE(france, nullptr);
    const MapPoint paris = GetProvinceCenter(static_cast<int32_t>(france->GetCapital()));
    ASSERT_TRUE(GameHarness::ClickMinimapAt(paris.x, paris.y));
  });
  steps.push_back([&] {
    GameHarness::MovePointer(300, 700);
    ASSERT_TRUE(qortest::QuietPointOf("FRA", fx, fy, &french)) << "no French province in view";
    // Another one, whose colour the selection of the first does not touch.
    ASSERT_TRUE(qortest::QuietPointOf("FRA", ox, oy, &other, [&](const Province& p) { return p.GetId() != french; }));
  });
  steps.push_back([&] {
    before = Shot("diplomatic_map_germany.png", &width);
    ClickAt(fx, fy);
  });
  steps.push_back([&] {
    GameHarness::MovePointer(300, 700);
    EXPECT_EQ(TheMap->GetMapMode(), kDiplomaticMode);
    EXPECT_EQ(TheMap->GetMapModeCountry(), fra) << "the map colours France's relations";
    EXPECT_EQ(TheLocalPlayer->relationsCountry, GetCountryByIndex(fra));
    EXPECT_EQ(TheLocalPlayer->currentPanel, kProvincePanel) << "the click opens the province's panel";
  });
  steps.push_back([&] {
    const auto after = Shot("diplomatic_map_france.png", &width);
    // France is now the country whose relations show: its provinces turn from a foreign
    // country's colour to the colour of the country itself (another than the one clicked,
    // which the selection lights up as well).
    EXPECT_FALSE(qortest::Near(qortest::PixelAt(before, width, ox, oy), qortest::PixelAt(after, width, ox, oy)))
        << "the French province at " << ox << "," << oy << " (" << other << ") changed colour";
    EXPECT_EQ(TheMap->GetMapModeCountry(), fra) << "and keeps it under the province panel";
  });
  size_t next = 0;
  EXPECT_EQ(qortest::RunGameSteps(game, start, steps, next), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(next, steps.size()) << "every step ran";
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

}  // namespace
