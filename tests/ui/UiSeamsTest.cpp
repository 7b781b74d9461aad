#include "ui/UiSeams.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "../core/DataDirFixture.h"
#include "country/Country.h"
#include "country/CountryController.h"
#include "engine/Display.h"
#include "engine/MusicPlayer.h"
#include "engine/Palette.h"
#include "engine/Widget.h"
#include "engine/WindowHost.h"
#include "military/Unit.h"
#include "platform/PathResolver.h"
#include "support/LedCountry.h"
#include "support/NullDisplay.h"
#include "support/SampleDataRoot.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "ui/GameScreen.h"
#include "ui/LocalPlayer.h"
#include "ui/TutorialPlayer.h"
#include "world/MapPlayer.h"

namespace {

// The token starts at 1 and the first taker sets it to 0, so just one element gets it until it is
// set again. Without a screen, or without the hooks, taking it succeeds.
TEST(UiEngineSeams, TheGameScreenHostsWindowsAndKeepsTheHoverToken) {
  GameScreen screen;
  {
    // Installs here and removes at the end of the block, so the checks after the block see the
    // engine without the interface.
    ScopedSeams seams(InstallUiSeams, RemoveUiSeams);
    EXPECT_EQ(GetWindowHost(), nullptr) << "no game screen yet";
    EXPECT_TRUE(TakeHoverToken()) << "without a game screen every element may highlight";
    ScopedService gameScreen(TheGameScreen, &screen);
    EXPECT_EQ(GetWindowHost(), static_cast<WindowHost*>(&screen));
    screen.hoverToken = 1;
    EXPECT_TRUE(TakeHoverToken());
    EXPECT_EQ(screen.hoverToken, 0);
    EXPECT_FALSE(TakeHoverToken()) << "taken for this tick";
  }
  // Removed: the engine is on its own again, whatever screen exists.
  ScopedService gameScreen(TheGameScreen, &screen);
  EXPECT_EQ(GetWindowHost(), nullptr);
  EXPECT_TRUE(TakeHoverToken());
}

TEST(UiEngineSeams, MusicFollowsTheLocalPlayersWar) {
  qortest::LedCountry<> playerCountry(1);
  LocalPlayer& player = *playerCountry;
  ScopedService local(TheLocalPlayer, &player);
  GameScreen screen;
  ScopedService gameScreen(TheGameScreen, &screen);
  {
    ScopedSeams seams(InstallUiSeams, RemoveUiSeams);
    player.GetCountry()->relations.atWar = 1;
    EXPECT_EQ(GetStandardPlaylist(), MusicPlayer::kWar);
    player.GetCountry()->relations.atWar = 0;
    EXPECT_EQ(GetStandardPlaylist(), MusicPlayer::kPeace);
    ScopedService<LocalPlayer> none(TheLocalPlayer, nullptr);
    EXPECT_EQ(GetStandardPlaylist(), MusicPlayer::kLobby);
  }
  player.GetCountry()->relations.atWar = 1;
  EXPECT_EQ(GetStandardPlaylist(), MusicPlayer::kLobby) << "not installed";
}

// The map reads the local player's scroll fields through the lookup the interface installs.
TEST(UiEngineSeams, TheMapFindsTheLocalPlayersScrollFields) {
  qortest::LedCountry<> playerCountry(1);
  LocalPlayer& player = *playerCountry;
  ScopedService local(TheLocalPlayer, &player);
  {
    ScopedSeams seams(InstallUiSeams, RemoveUiSeams);
    ASSERT_EQ(GetMapPlayer(), static_cast<MapPlayer*>(&player));
    EXPECT_TRUE(GetMapPlayer()->IsMapPanelActive());
    player.currentPanel = 14;
    EXPECT_FALSE(GetMapPlayer()->IsMapPanelActive());
    EXPECT_FALSE(GetMapPlayer()->CanCommandUnit(nullptr));
    ScopedService<LocalPlayer> none(TheLocalPlayer, nullptr);
    EXPECT_EQ(GetMapPlayer(), nullptr);
  }
  EXPECT_EQ(GetMapPlayer(), nullptr) << "not installed";
}

TEST(UiModelSeams, TheModelAsksThePlayersCountryWhoMayCommandAUnit) {
  qortest::LedCountry<> playerCountry(1);
  LocalPlayer& player = *playerCountry;
  Country other(2);
  LandUnit own(kNullId, player.GetCountry()), foreign(kNullId, &other);
  ScopedSeams seams(InstallUiSeams, RemoveUiSeams);
  {
    ScopedService<LocalPlayer> none(TheLocalPlayer, nullptr);
    EXPECT_EQ(GetMapPlayer(), nullptr) << "no local player country";
  }
  // A player country is the local player from its construction on.
  EXPECT_EQ(TheLocalPlayer, &player);
  EXPECT_TRUE(GetMapPlayer()->CanCommandUnit(&own));
  EXPECT_FALSE(GetMapPlayer()->CanCommandUnit(&foreign));
}

// Cursors are numbered in the order they are loaded. The game screen's hook must run before the
// display loads its own cursor, which gives 1 and 2 to the screen and 3 to the display; the other
// order would shift all three.
TEST(UiEngineSeams, ARebuiltDisplayReloadsTheGameScreensCursors) {
  platform::SetDataRoot(qortest::SampleDataRoot());
  platform::ClearPathCache();
  std::unique_ptr<platform::NullDisplayBackend> backend;
  qortest::StartNullDisplay(backend, 1024, 768);
  // The display needs a mode before it can be restored.
  ASSERT_TRUE(Display::SetMode(1024, 768, 16, false));
  GameScreen screen;
  ScopedService gameScreen(TheGameScreen, &screen);
  {
    ScopedSeams seams(InstallUiSeams, RemoveUiSeams);
    Display::RestoreAfterActivation();
  }
  // The screen's two pictures first, then the display's own active cursor.
  EXPECT_EQ(screen.inactiveCursor, 1);
  EXPECT_EQ(screen.activeCursor, 2);
  EXPECT_EQ(ActiveCursorIndex, 3);
  EXPECT_EQ(Display::currentCursor, 3);
  // The display and the data root are process-wide, so both are put back for the tests that
  // follow.
  qortest::CloseNullDisplay();
  platform::SetDataRoot(".");
}

// Controller kind 1 is the local player beside a plain country, the tutorial's in a tutorial
// game; once the interface is gone CreateCountry makes the country without one.
class UiCountryMakerTest : public qortest::DataDirTest {};

TEST_F(UiCountryMakerTest, KindOneIsThePlayersCountry) {
  static GameFacts game;
  ScopedValue facts(TheSessionState.game, +[]() -> GameFacts* { return &game; });
  ScopedValue kind(CountryControllerTable[3], 1u);
  struct Case {
    bool installed;
    bool tutorial;
    const std::type_info* leader;  // none for a country without a controller
  } const cases[] = {
      {true, false, &typeid(LocalPlayer)},
      {true, true, &typeid(TutorialPlayer)},
      {false, false, nullptr},
  };
  for (const Case& c : cases) {
    game = {};
    game.tutorial = c.tutorial;
    std::unique_ptr<Country> made;
    if (c.installed) {
      ScopedSeams seams(InstallUiSeams, RemoveUiSeams);
      made.reset(CreateCountry(3));
    } else {
      made.reset(CreateCountry(3));
    }
    ASSERT_TRUE(made);
    EXPECT_EQ(typeid(*made), typeid(Country)) << c.installed << " tutorial " << c.tutorial;
    const CountryController* leader = made->GetCountryController();
    if (!c.leader) {
      EXPECT_EQ(leader, nullptr);
      continue;
    }
    ASSERT_NE(leader, nullptr) << " tutorial " << c.tutorial;
    EXPECT_EQ(typeid(*leader), *c.leader) << " tutorial " << c.tutorial;
    EXPECT_EQ(&leader->GetCountry(), made.get());
  }
  DeleteAllPalettes();
}

}  // namespace
