// Germany's first dated event in the running 1936 game, through the screens only: its sheet
// opens and holds the clock; a click on the second option applies that option and closes it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/NamedCounter.h"
#include "data/Globals.h"
#include "engine/GenericButton.h"
#include "events/GameTimer.h"
#include "scripting/GameEvent.h"
#include "support/GameHarness.h"
#include "support/OpenEventPopup.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/EventPopup.h"
#include "ui/GameScreen.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;
using qortest::OpenEventPopup;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";

// Counts every month as 31 days, so the result is not a true day count, but it rises with the
// date. Months start at 0: February 1936 with day 0 gives (1936 * 12 + 1) * 31 = 720223, one more
// than January with day 30. That is enough for the equality and order checks below.
uint32_t DayNumber(const GameDate& d) { return (static_cast<uint32_t>(d.year) * 12 + d.month) * 31 + d.day; }

// Also false while no globals exist.
bool Flag(const char* name) { return TheGlobals && TheGlobals->GetFlags()->IsSet(name); }

TEST(EventPopupProgram, GermanysFirstEventHoldsTheClockAndItsSecondOptionApplies) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir());
  game.manualClock = true;
  qortest::StartAsGermany start;
  enum class Step { Starting, Waiting, Held, Clicked, Done } step = Step::Starting;
  int waited = 0;
  uint32_t shownEvent = 0, heldDay = 0, afterDay = 0;
  GameDate shownOn;
  // Starts as true so that a run that never sees the sheet cannot satisfy the check that the flags
  // were clear.
  bool dayKept = false, closed = false, flagsBefore = true;
  bool shopsFull = false, armed = false;
  size_t buttons = 0;
  // A state machine advanced once per pass. waited counts the passes in the current step and goes
  // back to 0 at each change of step up to Clicked.
  game.everyPass = [&] {
    ++waited;
    switch (step) {
      case Step::Starting:
        game.ticks.Tick(2);
        if (!start.Step()) return;
        step = Step::Waiting;
        waited = 0;
        return;
      case Step::Waiting:
        game.ticks.Tick(100);
        if (EventPopup* popup = OpenEventPopup()) {
          // The values are copied now because the sheet is gone when they are checked. A sheet
          // without an event leaves 0, which fails the comparison with 1003.
          shownEvent = popup->event ? popup->event->GetId().id : 0;
          shownOn = TheGameTimer->date;
          heldDay = DayNumber(shownOn);
          buttons = popup->buttons.size();
          flagsBefore = Flag("four_year_plan") || Flag("consumer_goods");
          step = Step::Held;
          waited = 0;
        } else if (waited > 20000) {
          // Gives up after 20000 passes without a sheet; shownEvent is then still 0 and the test
          // fails.
          step = Step::Done;
          GameHarness::PushQuit();
        }
        return;
      case Step::Held: {
        game.ticks.Tick(100);
        // Acts on the 30th pass, after 30 * 100 = 3000 ticks with the sheet open, so an unchanged
        // day means the clock was held.
        if (waited < 30) return;
        dayKept = DayNumber(TheGameTimer->date) == heldDay;
        int w = 0, h = 0;
        const auto pixels = GameHarness::BackBuffer(&w, &h);
        EXPECT_TRUE(qortest::WritePng565(kShotDir / "event_popup_first_german_event.png", pixels, w, h));
        EventPopup* popup = OpenEventPopup();
        // Without a second button there is nothing to click; the run ends with closed still false.
        if (!popup || popup->buttons.size() < 2) {
          step = Step::Done;
          GameHarness::PushQuit();
          return;
        }
        const GenericButton& second = *popup->buttons[1];
        GameHarness::Click(second.x + second.GetWidth() / 2, second.y + second.GetHeight() / 2);
        step = Step::Clicked;
        waited = 0;
        return;
      }
      case Step::Clicked:
        game.ticks.Tick(100);
        // Looked at once, on the fifth pass after the click. The flags and the date wait until
        // pass 300, which gives the date time to move on.
        if (waited == 5) closed = OpenEventPopup() == nullptr;
        if (waited < 300) return;
        shopsFull = Flag("consumer_goods");
        armed = Flag("four_year_plan");
        afterDay = DayNumber(TheGameTimer->date);
        step = Step::Done;
        GameHarness::PushQuit();
        return;
      // Passes that come after the quit request change nothing.
      case Step::Done: return;
    }
  };
  EXPECT_EQ(game.Run("", 40000), 0);
  // Stops here on failure, since the values below mean nothing if the game was never reached.
  ASSERT_FALSE(start.failed()) << "the menus did not lead into the game";
  ASSERT_EQ(shownEvent, 1003u) << "the four-year plan of 1 February is Germany's first";
  EXPECT_EQ(shownOn.month, 1) << "February";
  EXPECT_EQ(buttons, 2u);
  EXPECT_FALSE(flagsBefore);
  EXPECT_TRUE(dayKept) << "the sheet holds the clock";
  EXPECT_TRUE(closed) << "the click closes the sheet";
  EXPECT_TRUE(shopsFull) << "the second option applies";
  EXPECT_FALSE(armed) << "the first does not";
  EXPECT_GT(afterDay, heldDay) << "the date runs again";
}

}  // namespace
