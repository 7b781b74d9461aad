// The console in the running program, through input only: in the 1936 game as Germany, F12
// drops the console over the map; "event 1900 FRA" and Enter make France declare war on
// Germany, which the log band tells; "save" and "load" of that game start it again with a
// new, closed and empty console.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "country/Country.h"
#include "support/DataFolder.h"
#include "support/GameHarness.h"
#include "support/MessageLogLines.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/ConsoleWindow.h"
#include "ui/MessageLogWindow.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

// Plays the whole game from a callback that runs on each pass of its loop. A small state machine
// presses keys, types commands and waits by counting passes, while flags outside the callback
// collect what was seen on the screen, in the country table and in the log. The flags are judged
// only after the game has ended, so a step that never succeeds runs into its pass limit and shows
// up as a failed expectation.
const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
constexpr uint32_t kGermany = 3;
// Magenta in 565 format: red and blue full, green zero.
constexpr uint16_t kCursorColour = 0xF81F;

bool AtWar(uint32_t a, uint32_t b) { return CountryTable[a] && CountryTable[a]->IsAtWarWith(b); }

// Gives 0 when no country has the tag, so a result of 0 cannot be told from a country at index 0.
uint32_t IndexOfTag(const char* tag) {
  for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryCount); ++i)
    if (CountryTable[i] && std::string(CountryTable[i]->tag) == tag) return i;
  return 0;
}

TEST(ConsoleProgram, F12OpensItAnEventDeclaresWarAndALoadBringsANewConsole) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir());
  game.manualClock = true;
  qortest::StartAsGermany start;
  enum class Step { Starting, Opened, Typed, War, Saved, Loaded, Done } step = Step::Starting;
  int waited = 0;
  bool cursorSeen = false, darkened = false, atWar = false, logged = false;
  size_t linesBefore = 0;
  uint16_t mapPixelBefore = 0;
  const ConsoleWindow* loadedConsole = nullptr;
  // Both start at values the final checks reject, so a load step that was never reached cannot
  // pass.
  int32_t loadedLines = -1;
  uint8_t loadedOpen = 1;
  std::string bandLine;
  game.everyPass = [&] {
    game.ticks.Tick(step == Step::Starting ? 2 : 10);
    ++waited;
    // Resets the counter with each change of step, so the limits below count passes within the
    // current step.
    auto next = [&](Step s) {
      step = s;
      waited = 0;
    };
    switch (step) {
      case Step::Starting: {
        if (!start.Step()) return;
        int w = 0;
        const auto pixels = GameHarness::BackBuffer(&w);
        // The buffer is one row after another, so this is the pixel at x 200, y 150: with a width
        // of 800 it is entry 120200. It is taken before F12 as the measure for the darkening.
        if (!pixels.empty()) mapPixelBefore = pixels[static_cast<size_t>(150) * w + 200];
        linesBefore = TheMessageLogWindow ? TheMessageLogWindow->GetCount() : 0;
        GameHarness::PressKey(SDLK_F12);
        next(Step::Opened);
        return;
      }
      case Step::Opened: {
        int w = 0, h = 0;
        const auto pixels = GameHarness::BackBuffer(&w, &h);
        if (waited > 2 && !pixels.empty()) {
          // The cursor blinks, so one sighting in any pass is enough and the flag is never
          // cleared.
          if (pixels[static_cast<size_t>(295) * w + 3] == kCursorColour) cursorSeen = true;
          // Compares red and blue, five bits each, with one step allowed for rounding: a red of 20
          // may be 11 at most.
          const uint16_t now = pixels[static_cast<size_t>(150) * w + 200];
          // Half brightness: every channel at most half of what it was.
          if (((now >> 11) <= (mapPixelBefore >> 11) / 2 + 1) && ((now & 0x1F) <= (mapPixelBefore & 0x1F) / 2 + 1))
            darkened = true;
        }
        if (waited == 6) {
          EXPECT_TRUE(qortest::WritePng565(kShotDir / "console_open.png", pixels, w, h));
        }
        if (waited < 12) return;
        GameHarness::TypeText("event 1900 FRA");
        GameHarness::PressKey(SDLK_RETURN);
        next(Step::Typed);
        return;
      }
      case Step::Typed: {
        const uint32_t france = IndexOfTag("FRA");
        // Each country keeps its own view of the war, so both are asked in the same pass.
        if (AtWar(france, kGermany) && AtWar(kGermany, france)) atWar = true;
        if (const std::string line = qortest::LastLogLineWith(linesBefore, " : War!: "); !line.empty()) {
          logged = true;
          bandLine = line;
        }
        if (!(atWar && logged) && waited < 1500) return;
        // The open console keeps taking the keys, whatever pop-up the war opened.
        next(Step::War);
        return;
      }
      case Step::War:
        if (waited < 10) return;
        GameHarness::TypeText("save consoletest");
        GameHarness::PressKey(SDLK_RETURN);
        next(Step::Saved);
        return;
      case Step::Saved:
        if (waited < 10) return;
        GameHarness::TypeText("load consoletest");
        GameHarness::PressKey(SDLK_RETURN);
        next(Step::Loaded);
        return;
      case Step::Loaded:
        // The old console holds lines; the new one starts empty.
        if (TheConsoleWindow && TheConsoleWindow->lineCount != 0 && waited < 2000) return;
        // Holds even when the console is already empty or gone, which leaves the load at least 40
        // passes to bring up the new window.
        if (waited < 40) return;
        loadedConsole = TheConsoleWindow;
        if (loadedConsole) {
          // Copied now because the window may not outlive the run; afterwards the pointer is only
          // compared with null.
          loadedLines = loadedConsole->lineCount;
          loadedOpen = loadedConsole->open;
        }
        next(Step::Done);
        GameHarness::PushQuit();
        return;
      case Step::Done:
        return;
    }
  };
  EXPECT_EQ(game.Run("", 9000), 0);
  ASSERT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_TRUE(cursorSeen) << "the console's cursor blinks under its band";
  EXPECT_TRUE(darkened) << "the band darkens the map";
  EXPECT_TRUE(atWar) << "France and Germany are at war on both sides";
  EXPECT_TRUE(logged) << "the log band tells of the war";
  EXPECT_TRUE(fs::exists(game.root() / "scenarios" / "consoletest.kqg")) << "save wrote the game";
  ASSERT_NE(loadedConsole, nullptr);
  EXPECT_EQ(loadedLines, 0);
  EXPECT_EQ(loadedOpen, 0);
}

}  // namespace
