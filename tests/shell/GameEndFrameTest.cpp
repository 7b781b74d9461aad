// The frame that ends a game: the player country's end screen opens (a tutorial's chapter
// screen instead) and every window of the game screen goes, once each, and so does the in-game
// menu the player had open when another machine's game ended it.
#include <gtest/gtest.h>

#include <memory>

#include "FrontEndFixture.h"
#include "rules/SessionReceiver.h"
#include "shell/FrontEndManager.h"
#include "shell/GameSession.h"
#include "shell/MainLoop.h"
#include "support/LedCountry.h"
#include "support/ScopedService.h"
#include "ui/GameScreen.h"
#include "ui/InGameMenu.h"
#include "ui/LocalPlayer.h"

namespace {

class GameEndFrame : public frontendtest::FrontEndFixture {};

// Counts its own deletion.
class CountedWindow : public UIElement {
 public:
  explicit CountedWindow(int* deleted) : deleted_(deleted) {}
  ~CountedWindow() override { ++*deleted_; }

 private:
  int* deleted_;
};

TEST_F(GameEndFrame, TheEndOpensAFrontEndScreenAndClosesEachWindowOnce) {
  for (const bool tutorial : {false, true}) {
    qortest::LedCountry<> player(20);  // built without a game screen: no interface of its own
    GameScreen screen;
    ScopedService<GameScreen> screenService(TheGameScreen, &screen);
    FrontEndManager manager;
    ScopedService<FrontEndManager> managerService(TheFrontEndManager, &manager);
    SessionReceiver receiver;
    receiver.endCode = 3;
    ScopedService<SessionReceiver> receiverService(TheSessionReceiver, &receiver);
    ScopedService<GameTimer> noClock(TheGameTimer, nullptr);
    int deleted = 0;
    auto* window = new CountedWindow(&deleted);
    screen.AddWindow(window);
    screen.AddWindow(window);
    screen.AddWindow(new CountedWindow(&deleted));
    auto* session = new GameSession();
    session->tutorial = tutorial;
    session->ReturnToFrontEnd = 20;
    ScopedService<GameSession> sessionService(TheGameSession, session);
    OpenInGameMenu();
    ASSERT_NE(TheInGameMenu, nullptr);
    RunFrame();
    EXPECT_EQ(TheGameSession, nullptr) << "the game is over";
    EXPECT_EQ(TheInGameMenu, nullptr) << "the front end's clicks would go to the game's menu";
    EXPECT_EQ(deleted, 2) << "each window once; tutorial " << tutorial;
    EXPECT_TRUE(screen.windows.IsEmpty());
    EXPECT_NE(manager.currentScreen, nullptr) << "a front-end screen is open";
    EXPECT_TRUE(IsFrontEndActive());
    delete manager.currentScreen;
    manager.currentScreen = nullptr;
  }
}

}  // namespace
