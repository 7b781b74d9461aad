// The game screen as the player meets it: the goal window on it, answered by Enter or OK;
// the input no window took going to the map's listeners while a game runs; the strip beside
// the map cleared under everything else.
#include "ui/GameScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/DialogTestSupport.h"
#include "engine/GenericButton.h"
#include "engine/MessageDialog.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "support/ScopedService.h"
#include "ui/RowLayoutWindow.h"
#include "ui/ScenarioGoalWindow.h"

using namespace dialogtest;

namespace {

// Feeds hand-built key, mouse and tick events straight into the fixture's screen and reads the
// outcome from its window list, the goal window's flags and the pixels of the back buffer. The
// fixture puts its own scheduler behind TheScheduler for the length of each test, so the event an
// answered goal window posts lands where TimerStarts can count it. Counting takes the due events
// out, so a count covers only what was posted since the one before. The listener test puts a game
// of its own behind the session state and switches its running flag.
class GameScreenTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    schedulerService.emplace(TheScheduler, &scheduler);
  }
  void TearDown() override {
    // Undoes SetUp in reverse: TheScheduler is handed back while the scheduler still exists, and
    // the base fixture goes last.
    scheduler.Clear();
    schedulerService.reset();
    WidgetFixture::TearDown();
  }

  // The start of the clock, when one was posted.
  int TimerStarts() {
    int starts = 0;
    // GetNextDue gives the event away, so each one is deleted here, whatever its type.
    while (CKQEvent* e = scheduler.GetNextDue()) {
      if (e->GetType() == CKQEVT_START_GAME_TIMER) ++starts;
      delete e;
    }
    return starts;
  }

  Scheduler scheduler;
  // Optional, so that the registration can start in SetUp and end in TearDown instead of lasting
  // as long as the fixture object.
  std::optional<ScopedService<Scheduler>> schedulerService;
};

TEST_F(GameScreenTest, TheGoalWindowIsShownAndEnterAnswersItOnce) {
  ScenarioGoalWindow goal(3);
  goal.SetTextKey("STANDARDGAME");
  goal.Show();
  ASSERT_EQ(screen->windows.GetCount(), 1u) << "the window is on the game screen";
  EXPECT_TRUE(goal.shown);
  // It never closes by itself, and another key leaves it.
  SetTicks(1000000);
  screen->HandleInput(Tick().get());
  screen->HandleInput(Key('x').get());
  EXPECT_EQ(screen->windows.GetCount(), 1u);
  // Zero here shows that neither the tick nor the x started the clock, so the 1 further down is
  // Enter's alone.
  EXPECT_EQ(TimerStarts(), 0);
  screen->HandleInput(Key(13).get());
  EXPECT_EQ(screen->windows.GetCount(), 0u);
  EXPECT_TRUE(goal.answered);
  EXPECT_FALSE(goal.shown);
  EXPECT_EQ(TimerStarts(), 1);
  goal.Show();  // once answered, never again
  EXPECT_EQ(screen->windows.GetCount(), 0u);
  EXPECT_EQ(TimerStarts(), 0);
}

TEST_F(GameScreenTest, AClickOnOkAnswersTheGoalWindow) {
  ScenarioGoalWindow goal(3);
  goal.SetTextKey("STANDARDGAME");
  goal.Show();
  ASSERT_EQ(screen->windows.GetCount(), 1u);
  auto* dialog = dynamic_cast<RowLayoutWindow*>(screen->windows.GetHead()->value);
  ASSERT_NE(dialog, nullptr);
  dialog->Draw(0);  // places the button where clicks find it
  const int32_t x = dialog->button->x + dialog->button->GetWidth() / 2;
  const int32_t y = dialog->button->y + dialog->button->GetHeight() / 2;
  // The held-button state is set by hand to agree with the event that follows.
  TheInputState.leftButtonDown = true;
  screen->HandleInput(Mouse(CKQEVT_MOUSELBDOWN, x, y).get());
  TheInputState.leftButtonDown = false;
  screen->HandleInput(Mouse(CKQEVT_MOUSELBUP, x, y).get());
  EXPECT_TRUE(goal.answered);
  EXPECT_EQ(screen->windows.GetCount(), 0u);
  EXPECT_EQ(TimerStarts(), 1);
}

TEST_F(GameScreenTest, AGoalWindowGoneTakesItsOpenWindowOffTheScreen) {
  {
    ScenarioGoalWindow goal(3);
    goal.Show();
    ASSERT_EQ(screen->windows.GetCount(), 1u);
  }
  EXPECT_EQ(screen->windows.GetCount(), 0u);
  // Being destroyed is not an answer, so the clock stays unstarted.
  EXPECT_EQ(TimerStarts(), 0);
}

// Notes the events it is offered and answers with its result.
class Listener : public UIElement {
 public:
  explicit Listener(int result) : result_(result) {}
  int HandleEvent(CKQEvent* event) override {
    seen.push_back(event->GetType());
    return result_;
  }
  std::vector<uint16_t> seen;

 private:
  int result_;
};

// At file scope because the getter below is a lambda turned into a plain function pointer, which
// cannot capture a local.
GameFacts g_game;

TEST_F(GameScreenTest, InputNoWindowTookGoesToTheListenersWhileAGameRuns) {
  ScopedValue game(TheSessionState.game, +[]() -> GameFacts* { return &g_game; });
  // A result of 0 lets the event go on to the next listener, and 3 stops it and becomes
  // HandleInput's own result.
  Listener keys(0), clicks(3), never(3);
  screen->AddInputListener(&keys);
  // Were it added twice, keys would note the one key twice and the comparison with a single
  // CKQEVT_KEYUP would fail.
  screen->AddInputListener(&keys);  // once only
  screen->AddInputListener(&clicks);
  screen->AddInputListener(&never);
  g_game.running = false;
  screen->HandleInput(Key(1).get());
  EXPECT_TRUE(keys.seen.empty()) << "no game runs: the front end's";
  g_game.running = true;
  EXPECT_EQ(screen->HandleInput(Key(1).get()), 3);
  EXPECT_EQ(keys.seen, std::vector<uint16_t>{CKQEVT_KEYUP});
  EXPECT_EQ(clicks.seen, std::vector<uint16_t>{CKQEVT_KEYUP});
  EXPECT_TRUE(never.seen.empty()) << "taken by the one before";
  screen->RemoveInputListener(&clicks);
  screen->HandleInput(Key(2).get());
  EXPECT_EQ(keys.seen.size(), 2u);
  EXPECT_EQ(never.seen.size(), 1u);
  // g_game outlives the test, so the flag is put back.
  g_game.running = false;
}

TEST_F(GameScreenTest, TheFrameClearsTheStripBesideTheMapAndNothingElse) {
  // A filler other than 0 tells cleared pixels from untouched ones.
  Display::backBuffer->Fill(0x1234);
  screen->Draw(GameScreen::kDrawFrame);
  EXPECT_EQ(ScreenPixel(0, 0), 0);
  EXPECT_EQ(ScreenPixel(GameScreen::kSidebarWidth - 1, 767), 0);
  EXPECT_EQ(ScreenPixel(GameScreen::kSidebarWidth, 0), 0x1234);
  Display::backBuffer->Fill(0x1234);
  screen->Draw(GameScreen::kDrawWindows);
  EXPECT_EQ(ScreenPixel(0, 0), 0x1234) << "the windows' pass leaves the frame";
}

}  // namespace
