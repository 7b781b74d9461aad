// Messages in the running program, through input only: in the 1936 game as Germany, France
// declares war (a scripted event of the test's own data); the dated line appears in the log
// band and history.txt, a pop-up holds the clock, and Enter closes it so the date runs again.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "events/SessionState.h"
#include "support/DataFolder.h"
#include "support/GameHarness.h"
#include "support/MessageBoxes.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/GameScreen.h"
#include "ui/MessageLogWindow.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";

// France takes the first action of its event on the second day: war on Germany.
constexpr const char kWarEvent[] =
    "event = {\r\n"
    "\tid = 9901\r\n"
    "\tcountry = FRA\r\n"
    "\tname = \"EVT_1001_NAME\"\r\n"
    "\tdesc = \"EVT_1001_DESC\"\r\n"
    "\tdate = { day = 2 month = january year = 1936 }\r\n"
    "\taction_a = {\r\n"
    "\t\tname = \"EVT_1001_ACTA\"\r\n"
    "\t\tcommand = { type = war which = GER }\r\n"
    "\t}\r\n"
    "}\r\n";

constexpr int32_t kDeclWar = 18;

uint32_t DayNumber(const GameDate& d) { return (static_cast<uint32_t>(d.year) * 12 + d.month) * 31 + d.day; }

TEST(MessageProgram, ADeclarationOfWarIsLoggedAndItsPopupHoldsTheClockUntilEnter) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir());
  {
    const fs::path events = qortest::PrivateDataFile(game.root(), "db/events/1936_politics.txt");
    std::ofstream(events, std::ios::binary | std::ios::app) << "\r\n" << kWarEvent;
  }
  game.manualClock = true;
  qortest::StartAsGermany start;
  enum class Step { Starting, Waiting, Held, Closed, Done } step = Step::Starting;
  int waited = 0;
  size_t linesBefore = 0;
  uint32_t heldDay = 0, afterDay = 0;
  bool pausedWhileOpen = false, dayKept = false;
  std::string bandLine;
  game.everyPass = [&] {
    game.ticks.Tick(step == Step::Starting ? 2 : 40);
    ++waited;
    switch (step) {
      case Step::Starting:
        if (!start.Step()) return;
        linesBefore = TheMessageLogWindow ? TheMessageLogWindow->GetCount() : 0;
        step = Step::Waiting;
        waited = 0;
        return;
      case Step::Waiting:
        if (!qortest::MessageBoxesOfType(kDeclWar).empty()) {
          int w = 0, h = 0;
          const auto pixels = GameHarness::BackBuffer(&w, &h);
          EXPECT_TRUE(qortest::WritePng565(kShotDir / "message_declaration_of_war.png", pixels, w, h));
          // The newest line of the war: a caught spy may be logged after it.
          if (TheMessageLogWindow)
            for (size_t i = TheMessageLogWindow->entries.size(); i > linesBefore && bandLine.empty(); --i)
              if (TheMessageLogWindow->entries[i - 1]->text.find(" : War!: ") != std::string::npos)
                bandLine = TheMessageLogWindow->entries[i - 1]->text;
          heldDay = DayNumber(GetGameDate());
          step = Step::Held;
          waited = 0;
        } else if (waited > 3000) {
          step = Step::Done;
          GameHarness::PushQuit();
        }
        return;
      case Step::Held:
        if (waited < 30) return;
        dayKept = DayNumber(GetGameDate()) == heldDay;
        pausedWhileOpen = !qortest::MessageBoxesOfType(kDeclWar).empty();
        // Boxes raised meanwhile lie over the declaration: the player closes them first.
        if (MessageBoxPopup* top = qortest::TopMessageBox(); top && top->type() != kDeclWar) {
          GameHarness::PressKey(SDLK_RETURN);
          waited = 29;
          return;
        }
        GameHarness::PressKey(SDLK_RETURN);
        step = Step::Closed;
        waited = 0;
        return;
      case Step::Closed:
        if (waited < 400) return;
        afterDay = DayNumber(GetGameDate());
        step = Step::Done;
        GameHarness::PushQuit();
        return;
      case Step::Done:
        return;
    }
  };
  EXPECT_EQ(game.Run("", 8000), 0);
  ASSERT_FALSE(start.failed()) << "the menus did not lead into the game";
  ASSERT_NE(heldDay, 0u) << "no pop-up opened";
  EXPECT_NE(bandLine.find(" : War!: "), std::string::npos) << bandLine;
  EXPECT_TRUE(dayKept) << "the pop-up holds the clock";
  EXPECT_TRUE(pausedWhileOpen);
  EXPECT_GT(afterDay, heldDay) << "Enter closed the pop-up and the date runs";
  const std::string history = game.ReadDataFile("history.txt");
  EXPECT_NE(history.find(bandLine), std::string::npos) << history;
}

}  // namespace
