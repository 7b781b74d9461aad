// The whole program under the dummy drivers: start-up shows the loading progress and the
// main menu; the credits roll and return; the exit button ends the program. The screens
// are left as pictures in the build tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/Widget.h"
#include "engine/WidgetList.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "shell/CreditsScreen.h"
#include "shell/FrontEndManager.h"
#include "shell/MainMenuScreen.h"
#include "shell/Services.h"
#include "support/GameHarness.h"
#include "support/Screenshot.h"
#include "support/TestDir.h"

namespace {

using qortest::GameHarness;

const std::filesystem::path kShotDir = std::filesystem::path(QOR_TEST_BINARY_DIR) / "screenshots";

void Shoot(const std::string& name) {
  int w = 0, h = 0;
  const auto pixels = GameHarness::BackBuffer(&w, &h);
  ASSERT_TRUE(qortest::WritePng565(kShotDir / name, pixels, w, h)) << name;
}

int CurrentScreenId() {
  return TheFrontEndManager && TheFrontEndManager->currentScreen ? TheFrontEndManager->currentScreen->GetScreenId()
                                                                   : -1;
}

void Click(int x, int y) {
  GameHarness::PushMouseButton(x, y, true);
  GameHarness::PushMouseButton(x, y, false);
}

// The centre of a main-menu button.
void ClickMenuButton(int index) { Click(512, 350 + 40 * index + 16); }

TEST(FrontEndProgram, LoadingMenuCreditsAndExit) {
  GameHarness game(qortest::FreshDir());
  const uint16_t white = 0xFFFF;
  bool barSeen = false, barStopsAt98 = false, menuFirst = false;
  game.At(1, [&] {
    // Nothing has drawn since start-up: the last loading step is still on screen.
    int w = 0, h = 0;
    const auto pixels = GameHarness::BackBuffer(&w, &h);
    ASSERT_EQ(w, 1024);
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * w + x]; };
    barSeen = at(0, 656) == white && at(500, 660) == white && at(1003, 656) == white;
    barStopsAt98 = at(1010, 656) != white || at(1010, 655) == white;
    menuFirst = IsFrontEndActive() && CurrentScreenId() == kMainMenuScreenId;
    Shoot("loading.png");
  });
  game.At(12, [&] {
    Shoot("main_menu.png");
    ClickMenuButton(3);
  });
  int screenAfterCreditsClick = -1;
  size_t creditRows = 0;
  game.At(15, [&] {
    screenAfterCreditsClick = CurrentScreenId();
    auto* credits = dynamic_cast<CreditsScreen*>(TheFrontEndManager->currentScreen);
    ASSERT_NE(credits, nullptr);
    creditRows = credits->rows->GetCount();
    // Roll the credits on until the screen is full of text.
    auto tick = std::make_unique<SimpleEvent>(CKQEVT_TIMER_TICK_LOOP, kBroadcastId);
    for (int i = 0; i < 420; ++i) credits->Update(tick.get());
  });
  game.At(17, [&] {
    Shoot("credits.png");
    Click(100, 100);
  });
  int screenAfterCredits = -1;
  game.At(19, [&] { screenAfterCredits = CurrentScreenId(); });
  // The menu lets its first five events pass by; a frame brings one.
  game.At(27, [&] { ClickMenuButton(MainMenuScreen::kExitButton); });
  EXPECT_EQ(game.Run("WINDOWED", 60), 0);
  EXPECT_TRUE(barSeen) << "a white bar 5 rows high at y = 656";
  EXPECT_TRUE(barStopsAt98);
  EXPECT_TRUE(menuFirst);
  EXPECT_EQ(screenAfterCreditsClick, kCreditsScreenId);
  EXPECT_GT(creditRows, 5u);
  EXPECT_EQ(screenAfterCredits, kMainMenuScreenId);
  EXPECT_LT(game.passes, 32) << "the exit button ends the program";
  EXPECT_EQ(TheFrontEndManager, nullptr);
  EXPECT_FALSE(GameServices().AnyStarted());
  EXPECT_EQ(Display::backBuffer, nullptr);
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

}  // namespace
