#include "events/SessionState.h"
#include "shell/FrontEndManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "data/ScenarioHeader.h"
#include "engine/Dialog.h"
#include "engine/GenericButton.h"
#include "engine/MessageDialog.h"
#include "engine/UiTimer.h"
#include "ui/GameScreen.h"
#include "ui/UiSeams.h"
#include "shell/CreditsScreen.h"
#include "shell/LobbyScreen.h"
#include "shell/StartUp.h"
#include "platform/Socket.h"
#include "shell/MainMenuScreen.h"
#include "net/NetworkOwner.h"
#include "net/NetSession.h"
#include "support/ScopedService.h"

namespace {

using frontendtest::FrontEndFixture;

// A screen that finishes on its first event in the direction and with the ids given.
class FinishingScreen : public FrontEndScreen {
 public:
  // The path pointer is kept, not copied, so the caller's string has to outlive the screen.
  // Without one, GetScenarioPath falls back to the base class's default scenario.
  FinishingScreen(int32_t id, int32_t next, bool forwards, const char* path = nullptr)
      : FrontEndScreen(nullptr), id_(id), next_(next), path_(path) {
    forward = forwards ? 1 : 0;
    ignoreCount = 0;
  }
  // The answer 1 means finished. The manager then reads the direction and, going forward, the next
  // id.
  int Update(CKQEvent*) override { return 1; }
  int32_t GetScreenId() override { return id_; }
  int32_t GetNextScreen() override { return next_; }
  const char* GetScenarioPath() override { return path_ ? path_ : FrontEndScreen::GetScenarioPath(); }

 private:
  int32_t id_, next_;
  const char* path_;
};

class FrontEndManagerTest : public FrontEndFixture {
 protected:
  void TearDown() override {
    manager.Shutdown();
    // A set-up screen read the scenarios' headers; the program's end frees the last one.
    delete TheScenarioHeader;
    TheScenarioHeader = nullptr;
    FrontEndFixture::TearDown();
  }

  // Replaces the open screen and lets it finish.
  int Finish(FinishingScreen* screen) {
    // The manager holds a plain pointer, so the old screen is deleted here before it is
    // overwritten; deleting null on the first call does nothing. The active flag is set again
    // because an earlier finish may have cleared it. The result is the manager's own answer, 3
    // when it has acted on the finished screen.
    delete manager.currentScreen;
    manager.currentScreen = screen;
    manager.active = 1;
    return manager.Update(Tick().get());
  }

  int32_t ScreenId() const { return manager.currentScreen ? manager.currentScreen->GetScreenId() : -1; }

  FrontEndManager manager;
};

TEST_F(FrontEndManagerTest, StartsEmptyWithTheFixedSeed) {
  EXPECT_EQ(manager.currentScreen, nullptr);
  EXPECT_EQ(manager.active, 0);
  EXPECT_EQ(manager.historyDepth, 0u);
  EXPECT_EQ(manager.chosenSeed, 4711u);
  EXPECT_EQ(manager.Update(Tick().get()), 0);
  EXPECT_EQ(manager.Draw(0), 0);
}

TEST_F(FrontEndManagerTest, OpeningTheMainMenuEmptiesTheBackStack) {
  // Only the depth is raised; the entries below it are not filled in, as opening the menu has to
  // drop them unread.
  manager.historyDepth = 3;
  manager.SetScreen(kMainMenuScreenId);
  EXPECT_EQ(manager.historyDepth, 0u);
  EXPECT_EQ(manager.active, 1);
  EXPECT_NE(dynamic_cast<MainMenuScreen*>(manager.currentScreen), nullptr);
}

// Back at the main menu no player of an earlier session keeps a slot.
TEST_F(FrontEndManagerTest, TheMainMenuEmptiesTheSessionsPlayerSlots) {
  // The globals point at these local objects until the scope ends. Slot 1 is filled by hand, so
  // the values checked below can only come from opening the menu: an empty name, country -1 and
  // ready 0.
  NetSession session;
  NetworkOwner owner(1);  // over the session of the test
  ScopedService sessionService(TheNetSession, &session);
  ScopedService ownerService(TheNetworkOwner, &owner);
  session.slots[1].name = "Bob";
  session.slots[1].country = 7;
  session.slots[1].ready = 1;
  manager.SetScreen(kMainMenuScreenId);
  EXPECT_TRUE(session.slots[1].name.empty());
  EXPECT_EQ(session.slots[1].country, -1);
  EXPECT_EQ(session.slots[1].ready, 0);
}

TEST_F(FrontEndManagerTest, IdsWithoutAScreenChangeNothing) {
  manager.SetScreen(kMainMenuScreenId);
  FrontEndScreen* menu = manager.currentScreen;
  manager.historyDepth = 2;
  for (int32_t id : {10, 11, 14, 15, -1}) {
    manager.SetScreen(id);
    EXPECT_EQ(manager.currentScreen, menu) << id;
    EXPECT_EQ(manager.active, 1) << id;
    EXPECT_EQ(manager.historyDepth, 2u) << id;
  }
  // The loop cannot tell a flag left alone from one set to 1 again. Starting from 0 shows that an
  // id without a screen does not activate the front end either.
  manager.active = 0;
  manager.SetScreen(10);
  EXPECT_EQ(manager.active, 0);
}

// Going forward pushes the id of the screen that finished, not of the one that opens: 3, then 5,
// give the stack 3, 5. Going back pops 5 and opens it, and the 0 that the finishing screen names
// as its next is ignored.
TEST_F(FrontEndManagerTest, ForwardPushesAndBackPops) {
  EXPECT_EQ(Finish(new FinishingScreen(3, kCreditsScreenId, true)), 3);
  EXPECT_EQ(ScreenId(), kCreditsScreenId);
  EXPECT_EQ(manager.active, 1);
  ASSERT_EQ(manager.historyDepth, 1u);
  EXPECT_EQ(manager.history[0], 3u);

  EXPECT_EQ(Finish(new FinishingScreen(5, kCreditsScreenId, true)), 3);
  EXPECT_EQ(manager.historyDepth, 2u);
  EXPECT_EQ(Finish(new FinishingScreen(kCreditsScreenId, 0, false)), 3);
  EXPECT_EQ(manager.historyDepth, 1u);
  EXPECT_EQ(ScreenId(), 5) << "back to the address screen";
  // Back from the last one returns to the first screen, the menu here.
  manager.history[0] = kCreditsScreenId;
  EXPECT_EQ(Finish(new FinishingScreen(5, 0, false)), 3);
  EXPECT_EQ(manager.historyDepth, 0u);
  EXPECT_EQ(ScreenId(), kCreditsScreenId);
}

TEST_F(FrontEndManagerTest, BackStackNeverOverrunsNorPopsWhenEmpty) {
  // The ids pushed are 100 to 112, thirteen for ten places. The three oldest, 100 to 102, drop out
  // and the rest move down, so 103 ends at index 0 and 112 at index 9.
  for (uint32_t i = 0; i < 13; ++i) Finish(new FinishingScreen(static_cast<int32_t>(100 + i), kCreditsScreenId, true));
  ASSERT_EQ(manager.historyDepth, FrontEndManager::kHistorySize);
  // The oldest ids made room: 103 .. 112 remain.
  EXPECT_EQ(manager.history[0], 103u);
  EXPECT_EQ(manager.history[9], 112u);
  for (int i = 0; i < 10; ++i) Finish(new FinishingScreen(kCreditsScreenId, 0, false));
  EXPECT_EQ(manager.historyDepth, 0u);
  // Nothing left to go back to: the main menu.
  manager.SetScreen(kCreditsScreenId);
  // With depth 0 a step back has no id to pop: the main menu opens, and the depth stays 0 instead
  // of counting below it.
  EXPECT_EQ(Finish(new FinishingScreen(kCreditsScreenId, 0, false)), 3);
  EXPECT_EQ(manager.historyDepth, 0u);
  EXPECT_EQ(ScreenId(), kMainMenuScreenId);
  EXPECT_EQ(manager.active, 1);
}

TEST_F(FrontEndManagerTest, FinishingWith14HandsOverThePath) {
  manager.historyDepth = 2;
  // Naming the start-game id as the next screen closes the front end instead of opening anything.
  // Update still answers 3, but the screen is gone and the stack is empty.
  EXPECT_EQ(Finish(new FinishingScreen(2, kStartGameScreenId, true, "scenarios\\save games\\mine")), 3);
  EXPECT_EQ(manager.active, 0);
  EXPECT_EQ(manager.currentScreen, nullptr);
  EXPECT_EQ(manager.historyDepth, 0u);
  EXPECT_STREQ(manager.chosenPath, "scenarios\\save games\\mine");
  EXPECT_FALSE(IsFrontEndActive());

  // A screen without a path of its own replaces the path left by the first finish with the
  // default, so nothing stale remains.
  Finish(new FinishingScreen(2, kStartGameScreenId, true));
  EXPECT_STREQ(manager.chosenPath, "scenarios\\Race For The Gold");

  // A path longer than the field is cut, never overrun.
  const std::string longPath(500, 'x');
  Finish(new FinishingScreen(2, kStartGameScreenId, true, longPath.c_str()));
  // One place of the field is kept for the terminating zero, hence the size less one.
  EXPECT_EQ(std::string(manager.chosenPath), longPath.substr(0, FrontEndManager::kChosenPathSize - 1));
}

TEST_F(FrontEndManagerTest, ScreensStillWorkingKeepTheirAnswer) {
  manager.SetScreen(kMainMenuScreenId);
  FrontEndScreen* menu = manager.currentScreen;
  EXPECT_EQ(manager.Update(Tick().get()), 3) << "settling";
  // A new screen swallows its first five events and answers 3 to them. Clearing the count skips
  // that wait, and the menu's own answer 0 then comes through the manager unchanged.
  menu->ignoreCount = 0;
  EXPECT_EQ(manager.Update(Tick().get()), 0);
  EXPECT_EQ(manager.currentScreen, menu);
}

// A lobby port where nothing listens: the name server cannot be reached at once.
uint32_t ClosedPort() {
  // Port 0 lets the system pick a free port. The number is read before the listener is destroyed
  // on return, so afterwards a connection to it should be refused.
  platform::TcpListener listener;
  listener.Listen("127.0.0.1", 0);
  return listener.Port();
}

TEST_F(FrontEndManagerTest, LobbyOpensOnTheStack) {
  ScopedValue<uint32_t> port(LobbyPort, ClosedPort());
  Finish(new FinishingScreen(0, 3, true));
  Finish(new FinishingScreen(3, kLobbyScreenId, true));
  EXPECT_NE(dynamic_cast<LobbyScreen*>(manager.currentScreen), nullptr);
  EXPECT_EQ(manager.active, 1);
  ASSERT_EQ(manager.historyDepth, 2u);
  EXPECT_EQ(manager.history[0], 0u);
  EXPECT_EQ(manager.history[1], 3u);
}

// With the game screen's window list and what message windows are built from.
class LobbyFailureTest : public FrontEndManagerTest {
 protected:
  void SetUp() override {
    FrontEndManagerTest::SetUp();
    // When the base set-up skips or fails, the game screen stays null, and TearDown takes that as
    // the sign that none of the following was built.
    if (IsSkipped() || HasFatalFailure()) return;
    CreateDialogFrameSets();
    CreateGenericButtonPieces();
    CreateScreenSpans();
    screen = std::make_unique<GameScreen>();
    screenService.emplace(TheGameScreen, screen.get());
    InstallUiSeams();
  }
  void TearDown() override {
    if (screen) {
      // Undone in the reverse order of SetUp: the global pointer is cleared before the game screen
      // it points to is deleted, and the drawing pieces go after the windows that use them.
      RemoveUiSeams();
      screenService.reset();
      screen.reset();
      DestroyScreenSpans();
      DestroyGenericButtonPieces();
      DestroyDialogFrameSets();
    }
    FrontEndManagerTest::TearDown();
  }

  static std::vector<uint8_t> Pixels(const CImageBase* image) {
    // A missing image gives an empty vector. Two of those would compare equal, so the test first
    // checks that the shown window has pixels.
    if (!image || !image->surface) return {};
    return {image->surface, image->surface + static_cast<size_t>(image->pitch) * image->height};
  }

  // Declared before the service that points to it, so that it is destroyed after it.
  std::unique_ptr<GameScreen> screen;
  std::optional<ScopedService<GameScreen>> screenService;
};

TEST_F(LobbyFailureTest, ShowsTheLobbyMessageOverTheLobby) {
  ScopedValue<uint32_t> port(LobbyPort, ClosedPort());
  // A fixed tick count makes the closing time exact: 5000 + 4 * 70 = 5280.
  timer->totalTicks.store(5000);
  Finish(new FinishingScreen(0, 3, true));
  Finish(new FinishingScreen(3, kLobbyScreenId, true));
  ASSERT_NE(dynamic_cast<LobbyScreen*>(manager.currentScreen), nullptr);
  // The name server's refusal reaches the screen's next frames.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The refusal arrives in its own time, so frames are run until a window opens. The deadline
  // turns a message that does not come into a failure of the count below instead of a hang.
  while (screen->windows.GetCount() == 0 && std::chrono::steady_clock::now() < until) {
    manager.Update(Tick().get());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(screen->windows.GetCount(), 1u);
  auto* shown = dynamic_cast<MessageDialog*>(screen->windows.GetHead()->value);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->closeTimer->due, 5000 + 4 * 70);
  EXPECT_NE(dynamic_cast<LobbyScreen*>(manager.currentScreen), nullptr);

  // The lobby's name is the title, the failure the text: the same window drawn from the
  // texts directly matches it pixel for pixel, the other way round does not.
  MessageDialog same(GetText("GL_NAME"), GetText("GL_NO_NAME_SERVER"), 4);
  MessageDialog swapped(GetText("GL_NO_NAME_SERVER"), GetText("GL_NAME"), 4);
  // Both dialogs live on the stack, while the game screen frees the windows in its list. They have
  // to leave the list before it could delete them, and before the windows are counted again.
  screen->RemoveWindow(&same);
  screen->RemoveWindow(&swapped);
  EXPECT_EQ(shown->width, same.width);
  EXPECT_EQ(shown->height, same.height);
  EXPECT_FALSE(Pixels(shown->background).empty());
  EXPECT_EQ(Pixels(shown->background), Pixels(same.background));
  EXPECT_NE(Pixels(shown->background), Pixels(swapped.background));

  // Enter closes it and the game screen frees it; the lobby stays.
  screen->HandleInput(Key(13).get());
  // From here on the pointer to the shown dialog is dangling and must not be read.
  EXPECT_EQ(screen->windows.GetCount(), 0u);
  EXPECT_NE(dynamic_cast<LobbyScreen*>(manager.currentScreen), nullptr);
}

TEST_F(FrontEndManagerTest, SetUpScreensDrawANewSeed) {
  manager.SetScreen(2);
  EXPECT_NE(manager.chosenSeed, 4711u);
  EXPECT_NE(manager.chosenSeed, 0u);
  manager.Shutdown();
  EXPECT_EQ(manager.active, 0);
  EXPECT_EQ(manager.currentScreen, nullptr);
}

TEST(FrontEndSeed, ProductOfTheClockFieldsWithoutZeroes) {
  // The fields stand in the order year, month, day of the week, day, hour, minute, second,
  // millisecond. The second case has four zeroes, which are left out: 2024 * 5 * 19 = 192280. With
  // all fields zero the product is the starting 1.
  struct Case {
    SystemTimeFields time;
    uint32_t seed;
  } cases[] = {
      {{2024, 5, 3, 17, 9, 41, 12, 345}, 2024u * 5 * 3 * 17 * 9 * 41 * 12 * 345},
      // Sunday, the hour after midnight, a whole minute and second, millisecond 0.
      {{2024, 5, 0, 19, 0, 0, 0, 0}, 2024u * 5 * 19},
      {{2024, 5, 0, 19, 0, 30, 0, 0}, 2024u * 5 * 19 * 30},
      {{}, 1u},
      // Wraps around in 32 bits.
      {{2030, 12, 6, 31, 23, 59, 59, 999}, static_cast<uint32_t>(2030ull * 12 * 6 * 31 * 23 * 59 * 59 * 999)},
  };
  // The first case wraps too: its full product is 788455879200, and the unsigned literal makes the
  // expected value wrap in the same way.
  for (const Case& c : cases) EXPECT_EQ(SeedFromTime(c.time), c.seed);
  const SystemTimeFields now = CurrentUtcTime();
  // The real clock can only be checked for plausible ranges.
  EXPECT_GE(now.year, 2024);
  EXPECT_LE(now.dayOfWeek, 6);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.milliseconds, 999);
}

}  // namespace
