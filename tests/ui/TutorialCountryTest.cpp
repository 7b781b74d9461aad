#include "ui/TutorialPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "PlayerFixture.h"
#include "core/TextDatabase.h"
#include "engine/CImage.h"
#include "engine/Drawable.h"
#include "engine/SharedImage.h"
#include "engine/UIEventTypes.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "shell/Seams.h"
#include "support/LedCountry.h"
#include "support/Screenshot.h"
#include "support/ScopedService.h"
#include "ui/GameMessagePopup.h"
#include "ui/GameScreen.h"
#include "ui/MessageCenter.h"
#include "ui/PauseWindow.h"

using namespace dialogtest;

namespace {

namespace fs = std::filesystem;

// File-wide because the session's hook is a plain function pointer: its lambda can capture nothing
// and has to return the address of something that outlives the call. Tests change it between
// frames.
GameFacts g_facts;
// The last value handed to the link's game-over entry; 0 means it was not called since SetUp.
uint32_t g_gameOver = 0;
void SetGameOver(uint32_t value) { g_gameOver = value; }
// Only the game-over entry is filled, the one the Esc test reads back.
const PlayerSessionLink kLink{nullptr, SetGameOver, nullptr, nullptr};

// Fields beyond these three, such as the text keys or the box corners, are set by the test on the
// returned step.
TutorialStep Step(int32_t command, std::vector<int32_t> values = {}, int32_t count = 0) {
  TutorialStep step;
  step.command = command;
  step.values = std::move(values);
  step.count = count;
  return step;
}

// A running single-player tutorial with its country, a scheduler for the pause events and the
// message table.
class TutorialCountryTest : public playertest::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    InstallSeams();
    savedMessages = TheMessageCenter;
    TheMessageCenter.BuildTable();
    previousGame = TheSessionState.game;
    g_facts = GameFacts{};
    g_facts.tutorial = g_facts.running = g_facts.started = true;
    TheSessionState.game = [] { return &g_facts; };
    previousLink = GetPlayerSessionLink();
    InstallPlayerSessionLink(&kLink);
    g_gameOver = 0;
    scheduler = std::make_unique<Scheduler>();
    schedulerService.emplace(TheScheduler, scheduler.get());
    tutorial = qortest::LedCountry<TutorialPlayer>(3);
  }
  void TearDown() override {
    while (auto* node = screen->windows.GetHead()) {
      auto* window = node->value;
      screen->windows.Remove(window);
      delete window;
    }
    tutorial.reset();
    schedulerService.reset();
    scheduler.reset();
    InstallPlayerSessionLink(previousLink);
    TheSessionState.game = previousGame;
    TheMessageCenter = savedMessages;
    RemoveSeams();
    PlayerFixture::TearDown();
  }
  // One frame's tick, then the events it posted, which reach the country as the game's list
  // of countries would hand them on.
  void Frame() {
    tutorial->FilterEvent(Tick().get());
    DeliverPosted();
  }
  void DeliverPosted() {
    while (CKQEvent* event = scheduler->GetNextDue()) {
      tutorial->GetCountry()->HandleEvent(event);
      delete event;
    }
  }
  void Script(std::vector<TutorialStep> steps) { tutorial->steps.assign(steps.begin(), steps.end()); }
  int32_t CurrentCommand() const { return tutorial->GetCurrentStep() ? tutorial->GetCurrentStep()->command : -2; }

  MessageCenter savedMessages;
  GameFacts* (*previousGame)() = nullptr;
  const PlayerSessionLink* previousLink = nullptr;
  std::unique_ptr<Scheduler> scheduler;
  std::optional<ScopedService<Scheduler>> schedulerService;
  qortest::LedCountry<TutorialPlayer> tutorial;
};

// The tutorial is found by asking the local player, in a tutorial game only; the plain player
// is none.
TEST_F(TutorialCountryTest, TheTutorialIsTheLocalPlayerAskedInATutorialGame) {
  EXPECT_EQ(TheLocalPlayer, tutorial.get());
  EXPECT_EQ(TheLocalPlayer->AsTutorial(), tutorial.get());
  EXPECT_EQ(GetTutorialPlayer(), tutorial.get());
  EXPECT_EQ(&tutorial->CountryController::GetCountry(), tutorial.country());
  EXPECT_EQ(tutorial.country()->GetCountryController(), tutorial.get());
  g_facts.tutorial = false;
  EXPECT_EQ(GetTutorialPlayer(), nullptr) << "outside a tutorial game";
  g_facts.tutorial = true;
  tutorial.reset();
  qortest::LedCountry<> plain(3);
  EXPECT_EQ(plain->AsTutorial(), nullptr);
  EXPECT_EQ(GetTutorialPlayer(), nullptr) << "the plain player is no tutorial";
}

// A frame completes at most 100 steps. Of 150, the first frame takes 100 and leaves 50, the second
// takes those 50 and finds the list empty.
TEST_F(TutorialCountryTest, StepsThatCompleteAtOnceRunAHundredAFrame) {
  Script(std::vector<TutorialStep>(150, Step(kTutAlwaysSuccess)));
  Frame();
  EXPECT_EQ(tutorial->stepNumber, 100);
  EXPECT_EQ(tutorial->steps.size(), 50u);
  Frame();
  EXPECT_EQ(tutorial->stepNumber, 150);
  EXPECT_TRUE(tutorial->steps.empty());
  EXPECT_EQ(tutorial->GetCurrentStep(), nullptr);
  EXPECT_EQ(tutorial->succeeded, 1);
}

// The tick still arrives while waitingForPlayers is set, but no step is taken from the list; the
// same script runs once the flag is cleared.
TEST_F(TutorialCountryTest, NothingRunsWhileTheClockWaitsToBeLetGo) {
  Script({Step(kTutAlwaysSuccess)});
  g_facts.waitingForPlayers = true;
  Frame();
  EXPECT_EQ(tutorial->stepNumber, 0);
  g_facts.waitingForPlayers = false;
  Frame();
  EXPECT_EQ(tutorial->stepNumber, 1);
}

TEST_F(TutorialCountryTest, EscEndsTheTutorialDuringAStepAndPassesOnBetweenSteps) {
  EXPECT_EQ(tutorial->FilterEvent(Key(TutorialPlayer::kEscapeKey).get()), 0) << "no step: Esc is the player's";
  EXPECT_EQ(g_gameOver, 0u);
  Script({Step(kTutDisableSelections), Step(kTutAlwaysSuccess)});
  Frame();
  ASSERT_EQ(CurrentCommand(), kTutDisableSelections) << "it never completes";
  EXPECT_EQ(tutorial->FilterEvent(Key('a').get()), 0);
  EXPECT_EQ(tutorial->FilterEvent(Key(TutorialPlayer::kEscapeKey).get()), 3);
  EXPECT_EQ(g_gameOver, 3u) << "the game ends for the player's country";
  EXPECT_EQ(tutorial->GetCurrentStep(), nullptr);
}

TEST_F(TutorialCountryTest, HotSpotsSwallowClicksOutsideAndAClickInsideEndsTheWait) {
  Script({Step(kTutWaitForHotSpotClick)});
  Frame();
  // With no hot spot a click anywhere completes the wait.
  EXPECT_EQ(tutorial->FilterEvent(Mouse(CKQEVT_MOUSELBUP, 5, 5).get()), 0);
  EXPECT_EQ(tutorial->GetCurrentStep(), nullptr);
  // Left, top, right and bottom, with the right and bottom edges included: x 200, y 150 still
  // counts as inside, while x 99 is one pixel too far left.
  tutorial->hotSpots.push_back({100, 100, 200, 150});
  Script({Step(kTutWaitForHotSpotClick)});
  Frame();
  // The left release comes last in the list. It is the event that would complete the wait, yet
  // outside the hot spot it is kept back and the step stays current.
  for (uint16_t type : {CKQEVT_MOUSELBDOWN, CKQEVT_MOUSERBUP, CKQEVT_MOUSELBDOUBLECLICK, CKQEVT_MOUSELBUP})
    EXPECT_EQ(tutorial->FilterEvent(Mouse(type, 99, 120).get()), 3) << type;
  EXPECT_EQ(tutorial->FilterEvent(Mouse(CKQEVT_MOUSEMOVE, 99, 120).get()), 0) << "moves pass";
  EXPECT_EQ(CurrentCommand(), kTutWaitForHotSpotClick);
  EXPECT_EQ(tutorial->FilterEvent(Mouse(CKQEVT_MOUSELBUP, 200, 150).get()), 0) << "the edge is inside";
  EXPECT_EQ(tutorial->GetCurrentStep(), nullptr);
}

// The press is remembered in lastPressedButton and not cleared when a step uses it. With 33
// stored, the step for 34 waits. Once 34 is stored, that step and the following one, which accepts
// 33 or 34, both complete in a single frame.
TEST_F(TutorialCountryTest, IsButtonPressSeesAPressMadeBeforeTheStep) {
  tutorial->ShowPanel(0);
  InterfaceButton& political = *tutorial->buttons->GetButton(33);
  political.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, political.x + 5, political.y + 5).get());
  political.HandleEvent(Mouse(CKQEVT_MOUSELBUP, political.x + 5, political.y + 5).get());
  ASSERT_EQ(tutorial->lastPressedButton, 33);
  Script({Step(kTutIsButtonPress, {34}), Step(kTutIsButtonPress, {33, 34}), Step(kTutDisableSelections)});
  Frame();
  EXPECT_EQ(CurrentCommand(), kTutIsButtonPress) << "34 was not pressed";
  tutorial->lastPressedButton = 34;
  Frame();
  EXPECT_EQ(CurrentCommand(), kTutDisableSelections) << "the stale press still counts";
}

// The first step needs 0, so the stored 5 is enough and the counter goes back to 0. The second
// needs 2 and therefore waits at 0 and at 1 and completes at 2; without the reset the old 5 would
// have satisfied it at once.
TEST_F(TutorialCountryTest, WaitForScrollCountsFromTheLastCompletedWait) {
  tutorial->tutorialCounter = 5;
  Script({Step(kTutWaitForScroll, {}, 0), Step(kTutWaitForScroll, {}, 2), Step(kTutDisableSelections)});
  Frame();
  EXPECT_EQ(tutorial->tutorialCounter, 0) << "a count of 0 completes at once and resets";
  EXPECT_EQ(CurrentCommand(), kTutWaitForScroll);
  tutorial->tutorialCounter = 1;
  Frame();
  EXPECT_EQ(CurrentCommand(), kTutWaitForScroll);
  tutorial->tutorialCounter = 2;
  Frame();
  EXPECT_EQ(CurrentCommand(), kTutDisableSelections);
}

TEST_F(TutorialCountryTest, DisabledButtonsStayOffUntilEnabledAgain) {
  Script({Step(kTutDisableButtons, {2, 3}), Step(kTutDisableSelections)});
  Frame();
  EXPECT_TRUE(tutorial->buttons->GetButton(2)->disabled);
  // Showing the panel lays the buttons out again, so this checks that the country's own
  // disabledButtons list is applied after it and not just the flag set earlier.
  tutorial->ShowPanel(0);
  EXPECT_TRUE(tutorial->buttons->GetButton(3)->disabled) << "the layout switches them off again";
  Script({Step(kTutEnableButtons, {3})});
  // DisableSelections is still current and never completes, so it has to be dropped before the new
  // script can start.
  tutorial->currentStep.reset();
  Frame();
  EXPECT_FALSE(tutorial->buttons->GetButton(3)->disabled);
  EXPECT_EQ(tutorial->disabledButtons, std::vector<int32_t>{2});
}

// The message step's pop-up on the game screen; none when it opened none.
UIElement* NewestWindow(GameScreen& screen) {
  auto* tail = screen.windows.GetTail();
  return tail ? tail->value : nullptr;
}

// Two pauses overlap here: the count StopTime holds and the clock pause of the message step.
// Closing the pop-up ends only the second, so the pause window reports running while the tutorial
// still reports paused.
TEST_F(TutorialCountryTest, AStopTimePauseOutlivesTheMessageSteps) {
  TutorialStep message = Step(kTutShowMessage);
  message.textKeys = {"K_NAME", "K_DESC"};
  Script({Step(kTutStopTime), message, Step(kTutDisableSelections)});
  Frame();
  ASSERT_EQ(CurrentCommand(), kTutShowMessage);
  UIElement* popup = NewestWindow(*screen);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(static_cast<UIElement*>(tutorial->messageWindow), popup) << "the pop-up its message opened";
  EXPECT_TRUE(tutorial->IsPaused());
  EXPECT_TRUE(tutorial->pauseWindow->IsPaused()) << "the step paused the clock";
  // Closes the pop-up the way the list requires, out of the list first and then deleted. The next
  // frame finds it gone and completes the message step.
  screen->windows.Remove(popup);
  delete popup;
  Frame();
  EXPECT_EQ(CurrentCommand(), kTutDisableSelections);
  EXPECT_FALSE(tutorial->pauseWindow->IsPaused()) << "the step lifted its own pause";
  EXPECT_TRUE(tutorial->IsPaused()) << "StopTime's count is still held";
}

TEST_F(TutorialCountryTest, AMessageNeverLiftsThePlayersOwnPause) {
  // A pause event toggles the clock. The message step must therefore notice that the clock already
  // stands still and post none, both when it opens its pop-up and when it completes.
  auto* pause = new PauseEvent(CKQEVT_PAUSE, kBroadcastId);
  pause->Record().playerSlot = 0;
  PostEventLocal(pause);
  DeliverPosted();
  ASSERT_TRUE(tutorial->pauseWindow->IsPaused());
  TutorialStep message = Step(kTutShowMessage);
  message.textKeys = {"K_NAME", "K_DESC"};
  Script({message, Step(kTutDisableSelections)});
  Frame();
  EXPECT_TRUE(tutorial->pauseWindow->IsPaused()) << "a second pause event would have lifted it";
  UIElement* popup = NewestWindow(*screen);
  ASSERT_NE(popup, nullptr);
  screen->windows.Remove(popup);
  delete popup;
  Frame();
  EXPECT_EQ(CurrentCommand(), kTutDisableSelections);
  EXPECT_TRUE(tutorial->pauseWindow->IsPaused()) << "the player's pause is his to lift";
}

TEST_F(TutorialCountryTest, AMessageShownOnlyInTheLogCompletesAtTheNextRun) {
  // Sends the message to the log, so no pop-up opens and there is nothing to wait for. The step
  // still stays current until the next frame. TearDown restores the changed table.
  TheMessageCenter.SetChoice(0, kDisplayInLog);
  TutorialStep message = Step(kTutShowMessage);
  message.textKeys = {"K_NAME", "K_DESC"};
  Script({message, Step(kTutDisableSelections)});
  Frame();
  EXPECT_EQ(CurrentCommand(), kTutShowMessage);
  EXPECT_EQ(tutorial->messageWindow, nullptr);
  Frame();
  EXPECT_EQ(CurrentCommand(), kTutDisableSelections);
}

// Step numbers count from 1. Skipping to 7 drops six steps and sets the number to 6, and the next
// frame starts the seventh, whose count is 1006 because the counts begin at 1000. Skipping to 1
// drops nothing, so all ten remain.
TEST_F(TutorialCountryTest, SkipToStepMakesTheSavedStepRunNext) {
  std::vector<TutorialStep> steps;
  for (int32_t i = 0; i < 10; ++i) steps.push_back(Step(kTutArmyIn, {}, 1000 + i));
  Script(steps);
  tutorial->SkipToStep(7);
  EXPECT_EQ(tutorial->stepNumber, 6);
  Frame();
  EXPECT_EQ(tutorial->stepNumber, 7);
  EXPECT_EQ(tutorial->GetTutorialStep(), 7u);
  ASSERT_NE(tutorial->GetCurrentStep(), nullptr);
  EXPECT_EQ(tutorial->GetCurrentStep()->count, 1006) << "the seventh line";
  Script(steps);
  tutorial->currentStep.reset();
  tutorial->SkipToStep(1);
  EXPECT_EQ(tutorial->stepNumber, 0);
  EXPECT_EQ(tutorial->steps.size(), 10u);
}

// Distinct pixel values of a rectangle of the 8-bit overlay.
std::set<uint8_t> IndicesIn(CImage& image, int left, int top, int right, int bottom) {
  // All four edges are included. Rows are found through the image's pitch, which need not equal
  // its width, and the pixel pointer is used only between Lock and Unlock.
  std::set<uint8_t> seen;
  const uint8_t* base = image.Lock();
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) seen.insert(base[static_cast<size_t>(y) * image.pitch + x]);
  image.Unlock();
  return seen;
}

TEST_F(TutorialCountryTest, TheScreenBoxIsCutClearAndFramedInTheDarkScreen) {
  TutorialStep dark = Step(kTutDarkScreen);
  // Places the band: further down, rows 600 and 601 must hold no pixel of the dark index 1.
  dark.extra = 600;
  TutorialStep box = Step(kTutScreenBox);
  box.x1 = 300, box.y1 = 100, box.x2 = 700, box.y2 = 400;
  Script({dark, box, Step(kTutDisableSelections)});
  Frame();
  ASSERT_EQ(tutorial->darkScreen, 1);
  CImage& overlay = *tutorial->darkOverlay->image;
  ASSERT_EQ(overlay.bytesPerPixel, 1);
  // One pixel in from each side of the box, because the frame is drawn on the box's own edge
  // pixels.
  EXPECT_EQ(IndicesIn(overlay, 301, 101, 699, 399), std::set<uint8_t>{0}) << "clear inside";
  EXPECT_EQ(IndicesIn(overlay, 300, 100, 700, 100), std::set<uint8_t>{2}) << "the top side";
  EXPECT_EQ(IndicesIn(overlay, 300, 100, 300, 400), std::set<uint8_t>{2}) << "the left side";
  EXPECT_EQ(IndicesIn(overlay, 0, 0, 1023, 99), std::set<uint8_t>{1}) << "dark above";
  EXPECT_EQ(IndicesIn(overlay, 0, 600, 1023, 601).count(1), 0u) << "the band drawn at its place";
  // The whole overlay as a picture beside the tests' other screenshots.
  std::vector<uint16_t> pixels(1024u * 768u);
  const uint8_t* base = overlay.Lock();
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      const uint8_t i = base[static_cast<size_t>(y) * overlay.pitch + x];
      // Overlay index to 16-bit 565 colour: 0 clear becomes white, 1 dark becomes black, 2 the
      // frame becomes yellow, and other indices become dark grey.
      pixels[static_cast<size_t>(y) * 1024 + x] = i == 0 ? 0xFFFF : i == 1 ? 0x0000 : i == 2 ? 0xFE60 : 0x39E7;
    }
  overlay.Unlock();
  const fs::path shots = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
  ASSERT_TRUE(qortest::WritePng565(shots / "tutorial_dark_screen_overlay.png", pixels, 1024, 768));
  EXPECT_TRUE(fs::exists(shots / "tutorial_dark_screen_overlay.png"));
}

TEST_F(TutorialCountryTest, WaitForEnterEndsOnTheEnterKeyWithoutTheButtonDrawn) {
  Script({Step(kTutWaitForEnter), Step(kTutDisableSelections)});
  Frame();
  ASSERT_EQ(tutorial->enterShown, 1);
  EXPECT_NE(tutorial->FilterEvent(Key(TutorialPlayer::kEnterKey).get()), 0);
  EXPECT_EQ(tutorial->enterShown, 0);
  Frame();
  EXPECT_EQ(CurrentCommand(), kTutDisableSelections);
}

// The values are read as x and y pairs, so 100 and 200 make one arrow and 300 has no partner. The
// tick alone cannot complete the step, because the arrows are created in DrawInterface.
TEST_F(TutorialCountryTest, ArrowsAreMadeAtTheNextDrawingAndPairsStayWhole) {
  TutorialStep arrows = Step(kTutAddArrowsPos, {100, 200, 300});
  Script({arrows, Step(kTutDisableSelections)});
  Frame();
  EXPECT_EQ(CurrentCommand(), kTutAddArrowsPos) << "the arrows wait for the drawing";
  tutorial->DrawInterface(2);
  EXPECT_EQ(tutorial->arrows.size(), 1u) << "the odd last value is ignored";
  Frame();
  EXPECT_EQ(CurrentCommand(), kTutDisableSelections);
}

// A window over part of the map that takes the left releases on it.
class ClickTaker : public UIElement {
 public:
  // Looks at x only, from 300 to 310 inclusive, and returns 3 to stop the event there.
  int HandleEvent(CKQEvent* event) override {
    if (event->GetType() != CKQEVT_MOUSELBUP || EventX(event) < 300 || EventX(event) > 310) return 0;
    ++clicks;
    return 3;
  }
  int clicks = 0;
};

// A click meets the windows first, then the tutorial's filter, then the panel's buttons. The point
// 305, 305 lies outside the hot spot, so the filter would have kept it had the window not come
// first.
TEST_F(TutorialCountryTest, WindowsSeeTheClicksHotSpotsSwallow) {
  tutorial->ShowPanel(0);
  tutorial->hotSpots.push_back({500, 500, 600, 600});
  auto* window = new ClickTaker;  // the window list deletes it
  screen->windows.AddTail(window);
  EXPECT_EQ(screen->HandleInput(Mouse(CKQEVT_MOUSELBUP, 305, 305).get()), 3);
  EXPECT_EQ(window->clicks, 1) << "the window before the tutorial sees it";
  InterfaceButton& political = *tutorial->buttons->GetButton(33);
  const int32_t x = political.x + 4, y = political.y + 4;
  ASSERT_FALSE(tutorial->IsInHotSpot(x, y));
  EXPECT_EQ(screen->HandleInput(Mouse(CKQEVT_MOUSELBDOWN, x, y).get()), 3);
  EXPECT_EQ(screen->HandleInput(Mouse(CKQEVT_MOUSELBUP, x, y).get()), 3);
  // HandleInput returns 3 for a click that is merely kept back, so the return value does not show
  // whether the button was reached; the recorded press does.
  EXPECT_EQ(tutorial->lastPressedButton, 0) << "the button never saw the click";
  tutorial->hotSpots.push_back({x - 4, y - 4, x + 4, y + 4});
  screen->HandleInput(Mouse(CKQEVT_MOUSELBDOWN, x, y).get());
  screen->HandleInput(Mouse(CKQEVT_MOUSELBUP, x, y).get());
  EXPECT_EQ(tutorial->lastPressedButton, 33) << "inside a hot spot the button takes it";
}

}  // namespace
