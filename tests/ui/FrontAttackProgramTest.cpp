// The computer's fronts seen from the other side, through input only: the 1936 game as France on
// a data copy whose scenario has Germany at war with France from its first day; within 30 game
// days German armies attack a French province, and the player is told so by the battle line of
// the message log ("Report theyslcom: <province>, Germany" in the sample's texts).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "events/SessionState.h"
#include "support/GameHarness.h"
#include "support/OpenProposal.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "support/WarScenario.h"
#include "ui/GameScreen.h"
#include "ui/MessageLogWindow.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
// Enough ticks for a game hour at any speed: the clock gives at most one a frame.
constexpr int kTicksAnHour = 500;
// A month: time for the armies to gather on the border by rail and strike.
constexpr int kDays = 30;

uint32_t DayNumber(const GameDate& d) { return (static_cast<uint32_t>(d.year) * 12 + d.month) * 31 + d.day; }

TEST(FrontAttackProgram, GermanArmiesAttackAFrenchProvinceWithinThirtyDays) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir());
  ASSERT_TRUE(qortest::WriteScenarioWithWar(game.root(), "GER", "FRA")) << "the scenario has no treaty to write the war before";
  game.manualClock = true;
  game.pausePasses = false;
  bool running = false;
  // A frame a game day while the month runs on, and every pass while a pop-up waits for the
  // player, so that its buttons and icons stand where they are clicked.
  game.drawFrame = [&] { return !running || game.passes % 24 == 0 || qortest::AnyPopupOpen(); };
  qortest::StartAsGermany start = qortest::StartAsGermany::AsCountry("FRA", true);
  enum class Step { Starting, Running, Done } step = Step::Starting;
  size_t linesSeen = 0, windowsBefore = 0;
  int eventFrames = 0, proposalFrames = 0, boxFrames = 0;
  uint32_t firstDay = 0, attackDay = 0, lastDay = 0;
  std::string attackLine;
  game.everyPass = [&] {
    game.ticks.Tick(step == Step::Starting ? 2 : kTicksAnHour);
    switch (step) {
      case Step::Starting:
        if (!start.Step()) return;
        linesSeen = TheMessageLogWindow ? TheMessageLogWindow->GetCount() : 0;
        windowsBefore = TheGameScreen ? TheGameScreen->windows.GetCount() : 0;
        firstDay = DayNumber(GetGameDate());
        running = true;
        step = Step::Running;
        return;
      case Step::Running: {
        lastDay = DayNumber(GetGameDate());
        // Pop-ups that hold the clock are answered as a France that fights alone would: the
        // other countries' proposals declined (an alliance accepted would bring its partner
        // into the war, and Germany's attacks to the partner's border), the messages and
        // events read away; any other window closed with Enter.
        if (!qortest::AnswerOpenPopups(eventFrames, proposalFrames) && !qortest::CloseOpenMessage(boxFrames) &&
            TheGameScreen && TheGameScreen->windows.GetCount() > windowsBefore)
          GameHarness::PressKey(SDLK_RETURN);
        const size_t count = TheMessageLogWindow ? TheMessageLogWindow->GetCount() : 0;
        for (; linesSeen < count && attackLine.empty(); ++linesSeen) {
          const std::string& text = TheMessageLogWindow->entries[linesSeen]->text;
          if (text.find("Report theyslcom: ") != std::string::npos &&
              text.find("Germany") != std::string::npos)
            attackLine = text;
        }
        linesSeen = count;
        if (!attackLine.empty()) {
          attackDay = lastDay;
          int w = 0, h = 0;
          const auto pixels = GameHarness::BackBuffer(&w, &h);
          EXPECT_TRUE(qortest::WritePng565(kShotDir / "front_attack_on_france.png", pixels, w, h));
        }
        if (!attackLine.empty() || lastDay > firstDay + kDays) {
          step = Step::Done;
          GameHarness::PushQuit();
        }
        return;
      }
      case Step::Done:
        return;
    }
  };
  EXPECT_EQ(game.Run("", 40000), 0);
  ASSERT_FALSE(start.failed()) << "the menus did not lead into the game as France";
  ASSERT_FALSE(attackLine.empty()) << "no German attack on France reported by the last day seen, "
                                   << lastDay - firstDay << " days in";
  EXPECT_LE(attackDay, firstDay + kDays) << attackLine;
  std::printf("the first German attack on day %u: %s\n", attackDay - firstDay, attackLine.c_str());
}

}  // namespace
