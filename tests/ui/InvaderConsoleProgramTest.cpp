// The invader and the work statistics in the running program, through the console only: in
// the 1936 game as Germany, "alienattack" with a German province brings the invader with its
// 32 divisions, whose war on Germany the log band tells; "jstart", some game hours and
// "jstop" leave the air planners' statistics in savedebug.txt of the game's data folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ai/agents/AIWorkStatistics.h"
#include "country/Country.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "support/GameHarness.h"
#include "support/MessageLogLines.h"
#include "support/OpenProposal.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/MessageLogWindow.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

constexpr uint32_t kGermany = 3;
constexpr uint32_t kInvader = 163;
constexpr int32_t kOcean = 8;
constexpr int32_t kRiver = 9;

// A German land province other than the capital: where the invaders land.
uint32_t LandingProvince() {
  const Country* germany = CountryTable[kGermany];
  if (!germany) return 0;
  for (const ListNode<uint32_t>* n = germany->owned_provinces.GetHead(); n; n = n->next) {
    const Province* p = n->deleted ? nullptr : GetProvince(n->value);
    if (p && n->value != germany->GetCapital() && p->controller == germany && p->terrain != kOcean &&
        p->terrain != kRiver)
      return n->value;
  }
  return 0;
}

int32_t DivisionsOf(const Country* country) {
  int32_t count = 0;
  for (const ListNode<Unit*>* n = country ? country->units.GetHead() : nullptr; n; n = n->next)
    if (!n->deleted && n->value) count += static_cast<int32_t>(n->value->divisions.GetCount());
  return count;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), {}};
}

TEST(InvaderConsoleProgram, AlienAttackBringsAnInvaderAtWarAndJstopWritesTheWorkStatistics) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir());
  game.manualClock = true;
  qortest::StartAsGermany start(true);
  enum class Step { Starting, Opened, Landed, Clearing, Started, Measuring, Stopped } step = Step::Starting;
  int waited = 0, eventFrames = 0, proposalFrames = 0, messageFrames = 0, quiet = 0;
  uint32_t landing = 0;
  size_t linesBefore = 0;
  int32_t invaderDivisions = -1;
  bool atWar = false, told = false;
  int32_t measuredFrom = 0, hoursMeasured = 0;
  std::string bandLine, debugBefore;
  // The player reads away what pauses the game: messages, scripted events, proposals.
  const auto answerPopups = [&] {
    return qortest::AnswerPausingWindows(eventFrames, proposalFrames, messageFrames);
  };
  game.everyPass = [&] {
    game.ticks.Tick(step == Step::Starting ? 2 : 10);
    ++waited;
    auto next = [&](Step s) {
      step = s;
      waited = 0;
    };
    switch (step) {
      case Step::Starting:
        if (!start.Step()) return;
        linesBefore = TheMessageLogWindow ? TheMessageLogWindow->GetCount() : 0;
        GameHarness::PressKey(SDLK_F12);
        next(Step::Opened);
        return;
      case Step::Opened:
        if (waited < 12) return;
        landing = LandingProvince();
        GameHarness::TypeText(("alienattack " + std::to_string(landing)).c_str());
        GameHarness::PressKey(SDLK_RETURN);
        next(Step::Landed);
        return;
      case Step::Landed: {
        const Country* invader = CountryTable[kInvader];
        // Counted at once, before a day of the invader's own can add more.
        if (invader && invaderDivisions < 0) invaderDivisions = DivisionsOf(invader);
        if (invader && invader->IsAtWarWith(kGermany) && CountryTable[kGermany]->IsAtWarWith(kInvader)) atWar = true;
        if (const std::string line = qortest::LastLogLineWith(linesBefore, " : War!: "); !line.empty()) {
          told = true;
          bandLine = line;
        }
        if (!(atWar && told) && waited < 1500) return;
        GameHarness::PressKey(SDLK_F12);
        next(Step::Clearing);
        return;
      }
      case Step::Clearing:
        if (waited < 5) return;
        quiet = answerPopups() ? 0 : quiet + 1;
        if (quiet == 15 && IsLocalPlayerPaused()) GameHarness::PressKey(SDLK_PAUSE);
        if ((quiet < 30 || IsLocalPlayerPaused()) && waited < 3000) return;
        debugBefore = ReadFile(game.root() / "savedebug.txt");
        GameHarness::PressKey(SDLK_F12);
        GameHarness::TypeText("jstart");
        GameHarness::PressKey(SDLK_RETURN);
        next(Step::Started);
        return;
      case Step::Started:
        // The typed keys reach the console on the next pass: it is closed only after them.
        if (waited < 2) return;
        GameHarness::PressKey(SDLK_F12);
        measuredFrom = GetGameDate().ToHours();
        next(Step::Measuring);
        return;
      case Step::Measuring:
        answerPopups();
        hoursMeasured = GetGameDate().ToHours() - measuredFrom;
        // The agents' hourly ticks are dated events, behind the clock while the frames are
        // busy: measured until the air marshals have ticked.
        if ((hoursMeasured < 6 || !GetAIWorkStatistics().byTag.count(264)) && waited < 8000) return;
        GameHarness::PressKey(SDLK_F12);
        GameHarness::TypeText("jstop");
        GameHarness::PressKey(SDLK_RETURN);
        next(Step::Stopped);
        return;
      case Step::Stopped:
        if (waited == 10) GameHarness::PushQuit();
        return;
    }
  };
  EXPECT_EQ(game.Run("", 12000), 0);
  ASSERT_FALSE(start.failed()) << "the menus did not lead into the game";
  ASSERT_NE(landing, 0u) << "Germany holds a province besides its capital";
  EXPECT_GE(invaderDivisions, 32) << "the invader arrives with its 32 divisions";
  EXPECT_TRUE(atWar) << "the invader and Germany are at war";
  EXPECT_TRUE(told) << "the log band tells the player of the war";
  const std::string debug = ReadFile(game.root() / "savedebug.txt");
  ASSERT_GE(debug.size(), debugBefore.size());
  const std::string written = debug.substr(debugBefore.size());
  EXPECT_GE(hoursMeasured, 6) << "the game ran on while measured";
  EXPECT_NE(written.find("LineSample\t264\t"), std::string::npos) << written;
  EXPECT_NE(written.find("CountrySample\tNo unit\t"), std::string::npos) << written;
}

}  // namespace
