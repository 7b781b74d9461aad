// The right-click command menu and the map-mode buttons of the running program: the sample
// 1936 game as Germany, the map centred on Berlin with a click on the minimap. Screenshots
// under the build tree.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/UserSettings.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "military/Unit.h"
#include "support/GameHarness.h"
#include "support/GermanMapPoints.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/ContextMenu.h"
#include "ui/InterfaceButton.h"
#include "ui/MessageLogWindow.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";

// A picture that cannot be written is a failure but does not end the calling step, as EXPECT
// carries on.
void Shot(const char* name) {
  int w = 0, h = 0;
  const std::vector<uint16_t> shot = GameHarness::BackBuffer(&w, &h);
  EXPECT_TRUE(qortest::WritePng565(kShotDir / name, shot, w, h)) << name;
}

TEST(CommandMenuProgram, AGermanProvinceOpensItsMenuMovingOffClosesItAMapModeButtonLaysOutAgain) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("command_menu"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  int x = 0, y = 0;
  int32_t panel = -1;
  uint32_t speed = 0;
  std::vector<std::function<void()>> steps;
  steps.push_back([&] {
    const Country* germany = GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("GER")));
    const Province* berlin = germany ? germany->GetCapitalProvince() : nullptr;
    ASSERT_TRUE(berlin && GameHarness::ClickMinimapAt(berlin->army_point.x, berlin->army_point.y));
  });
  steps.push_back([&] {
    ASSERT_TRUE(qortest::QuietGermanPoint(x, y)) << "no German province in view";
    ASSERT_TRUE(TheLocalPlayer);
    panel = TheLocalPlayer->currentPanel;
    speed = TheUserSettings->gameSpeed;
    GameHarness::RightClick(x, y);
  });
  steps.push_back([&] {
    Shot("command_menu_german_province.png");
    ASSERT_NE(TheLocalPlayer->contextMenu, nullptr) << "the right click opened no menu";
    const auto* first = dynamic_cast<const ContextMenuItem*>(TheLocalPlayer->contextMenu->GetHead()->value);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetCommand(), 9u) << "the own-province menu opens with the province entry";
    EXPECT_EQ(TheLocalPlayer->contextMenu->GetCount(), 12u) << "the province entry, a line, ten buildings";
    // The player moves the pointer away from the menu.
    GameHarness::MovePointer(x < 600 ? x + 350 : x - 350, y);
  });
  steps.push_back([&] {
    EXPECT_EQ(TheLocalPlayer->contextMenu, nullptr) << "moving off closes the menu";
    EXPECT_EQ(TheLocalPlayer->currentPanel, panel) << "no command ran";
    EXPECT_EQ(TheUserSettings->gameSpeed, speed);
    // The diplomatic map-mode button, ninth along the bottom.
    const InterfaceButton* button = TheLocalPlayer->buttons->GetButton(40);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->x, 8 + 24 * 8);
    EXPECT_EQ(button->y, 744);
    GameHarness::MovePointer(button->x + 6, button->y + 6);
    GameHarness::Click(button->x + 6, button->y + 6);
  });
  steps.push_back([&] {
    Shot("command_menu_map_mode_button.png");
    EXPECT_EQ(TheMap->GetMapMode(), 3) << "the diplomatic map mode";
    const InterfaceButton* first = TheLocalPlayer->buttons->GetButton(34);
    EXPECT_EQ(first->x, 8) << "the buttons were laid out again";
    EXPECT_EQ(first->y, 744);
  });
  size_t next = 0;
  EXPECT_EQ(qortest::RunGameSteps(game, start, steps, next), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(next, steps.size()) << "every step ran";
}

TEST(CommandMenuProgram, ThePauseButtonOffersEightSpeedsChoosingOneSetsItAndLogsIt) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("speed_menu"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  size_t logged = 0;
  std::vector<std::function<void()>> steps;
  steps.push_back([&] {
    const InterfaceButton* pause = TheLocalPlayer->buttons->GetButton(56);
    ASSERT_NE(pause, nullptr);
    ASSERT_GE(pause->x, 0) << "the pause button is not on screen";
    logged = TheMessageLogWindow ? TheMessageLogWindow->GetCount() : 0;
    GameHarness::RightClick(pause->x + 6, pause->y + 6);
  });
  steps.push_back([&] {
    Shot("command_menu_speeds.png");
    const ContextMenu* menu = TheLocalPlayer->contextMenu;
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetCount(), 11u) << "eight speeds, a line, two display entries";
    size_t line = 0;
    for (const auto* n = menu->GetHead(); n && line < 8; n = n->next, ++line) {
      const auto* item = dynamic_cast<const ContextMenuItem*>(n->value);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->enabled, item->parameter != TheUserSettings->gameSpeed) << "the current speed is grey";
    }
    // The player chooses the slowest speed (or the next one when that is the current).
    const uint32_t choice = TheUserSettings->gameSpeed == 0 ? 1 : 0;
    const int px = menu->frame->x + ContextMenu::kListX + 4;
    const int py = menu->frame->y + ContextMenu::kListY + ContextMenuItem::kHeight * static_cast<int>(choice) + 6;
    GameHarness::MovePointer(px, py);
    GameHarness::Click(px, py);
  });
  steps.push_back([&] {
    EXPECT_LE(TheUserSettings->gameSpeed, 1u);
    EXPECT_EQ(TheLocalPlayer->contextMenu, nullptr) << "the frame went off screen: the menu closed";
    ASSERT_NE(TheMessageLogWindow, nullptr);
    EXPECT_EQ(TheMessageLogWindow->GetCount(), logged + 1) << "the new speed is logged";
  });
  size_t next = 0;
  EXPECT_EQ(qortest::RunGameSteps(game, start, steps, next), 0);
  EXPECT_FALSE(start.failed());
  EXPECT_EQ(next, steps.size());
}

}  // namespace
