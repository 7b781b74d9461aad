// The unchanged 1936 game seen from France to the first day of 1940: the player starts as
// France through the menus, sets the fastest speed with Ctrl and '+', provokes no one and
// answers every pop-up as a player does, with a click on its first option. France is at war
// with no one before the German attack on Poland of September 1939; that attack reaches the
// player as the scripted event "Germany invades Poland" on the screen, his choice to declare
// war on Germany on the log band, and the war with Germany stands at the end. No computer
// country stages a coup or an assassination against France on the way. Four game years take
// minutes in an optimized build and hours under the sanitizers: only an optimized build has
// this case (CI's optimized stage runs it). Germany, played the same way to 1939, is at war only
// where the events of those years declare it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "core/GameDate.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "events/CKQEvent.h"
#include "events/EventRouting.h"
#include "support/DiploPopupSteps.h"
#include "support/GameHarness.h"
#include "support/OpenProposal.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/GameScreen.h"
#include "ui/MessageLogWindow.h"

#if defined(__OPTIMIZE__)

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
// The timer's ticks a main-loop pass, as the real timer gives them: only at the fastest speed
// is that a game hour every pass.
constexpr int kTicksAPass = 2;
constexpr char kFastest[] = "Game speed: unlimited";
// The spy actions that topple a cabinet or kill a minister, as they reach their target.
constexpr uint16_t kCoupExecuted = 454, kAssassinationExecuted = 455;

// The coups and assassinations that reached the player's country.
int& BlowsAtPlayer() {
  static int count = 0;
  return count;
}
uint32_t& PlayerIndex() {
  static uint32_t index = 0;
  return index;
}
void CountBlows(const CKQEvent* event) {
  if (!event || (event->GetType() != kCoupExecuted && event->GetType() != kAssassinationExecuted)) return;
  const TypedId to = event->GetReceiver();
  if (to.type == 3 && to.id == PlayerIndex()) ++BlowsAtPlayer();
}

// What a game played as the country to the first day of the year showed.
struct Played {
  bool started = false, fastest = false, shot = false;
  GameDate firstAtWar, end;
  std::string firstEnemies;  // the tags at war with the player on its first day at war
  std::set<std::string> band;
  int blows = 0;
  bool AtWarWith(const char* tag) const { return atWar.count(tag) != 0; }
  std::set<std::string> atWar;  // at the end
  bool germanyAtWarWithPoland = false;
  std::string Band() const {
    std::string shown;
    for (const std::string& line : band) shown += line + "\n";
    return shown;
  }
  bool BandHas(const std::string& text) const {
    for (const std::string& line : band)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

std::string Text(const GameDate& d) {
  char text[24];
  std::snprintf(text, sizeof text, "%d-%02d-%02d", d.year, d.month + 1, d.day + 1);
  return text;
}

// The player starts as the country, sets the fastest speed, answers every window with its
// first option and plays to the first day of the year; the screen is kept once an event's sheet
// shows in the month given (0..11) of the year before.
Played PlayAs(const char* tag, int untilYear, int shotMonth, const char* shotName) {
  Played out;
  GameHarness game(qortest::FreshDir());
  game.manualClock = true;
  game.pausePasses = false;
  bool running = false;
  // A frame a game day while the clock runs, and every pass while a window waits for the player.
  game.drawFrame = [&] { return !running || game.passes % 24 == 0 || qortest::AnyPopupOpen(); };
  qortest::StartAsGermany start = qortest::StartAsGermany::AsCountry(tag, true);
  BlowsAtPlayer() = 0;
  SetProcessObserver(&CountBlows);
  int eventFrames = 0, proposalFrames = 0, messageFrames = 0, speedPresses = 0, waited = 0;
  game.everyPass = [&] {
    game.ticks.Tick(kTicksAPass);
    if (!start.Step()) return;
    running = true;
    const GameDate today = GetGameDate();
    const uint32_t own = FindCountryByTag(tag), ger = FindCountryByTag("GER"), pol = FindCountryByTag("POL");
    PlayerIndex() = own;
    // The outcome, read from the model: the first day at war and with whom, and the wars at the end.
    if (const Country* player = own ? CountryTable[own] : nullptr) {
      out.atWar.clear();
      // The rebels are at war with everyone at war; they are no country's enemy of choice.
      for (uint32_t k = 1; k < kRebelCountry; ++k)
        if (CountryTable[k] && player->IsAtWarWith(k)) out.atWar.insert(CountryTable[k]->tag);
      if (out.firstAtWar.year == 0 && player->IsAtWar()) {
        out.firstAtWar = today;
        for (const std::string& enemy : out.atWar) out.firstEnemies += enemy + " ";
      }
    }
    if (const Country* germany = ger ? CountryTable[ger] : nullptr; germany && pol && germany->IsAtWarWith(pol))
      out.germanyAtWarWithPoland = true;
    if (TheMessageLogWindow)
      for (const auto& entry : TheMessageLogWindow->entries)
        if (out.band.insert(entry->text).second && entry->text.find(kFastest) != std::string::npos) out.fastest = true;
    // The event's sheet is on the screen before the player answers it: its picture is kept.
    if (!out.shot && qortest::OpenEventPopup() && today.year == untilYear - 1 && today.month == shotMonth) {
      int w = 0, h = 0;
      const auto pixels = GameHarness::BackBuffer(&w, &h);
      EXPECT_TRUE(qortest::WritePng565(kShotDir / shotName, pixels, w, h));
      out.shot = true;
    }
    if (qortest::AnswerPausingWindows(eventFrames, proposalFrames, messageFrames)) return;
    if (!out.fastest && speedPresses < 20 && ++waited % 4 == 0) {
      GameHarness::SpeedUpHalf(speedPresses);
      return;
    }
    if (today.year >= untilYear) {
      out.end = today;
      GameHarness::PushQuit();
    }
  };
  EXPECT_EQ(game.Run("", 4000000), 0);
  SetProcessObserver(nullptr);
  out.started = !start.failed();
  out.blows = BlowsAtPlayer();
  return out;
}

TEST(FranceToWarProgram, FranceMeetsTheGermanAttackOfSeptember1939AndNoWarBefore) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  const Played p = PlayAs("FRA", 1940, 8, "france_to_war.png");
  ASSERT_TRUE(p.started) << "the menus did not lead into the game as France";
  ASSERT_TRUE(p.fastest) << "the band never told the fastest speed:\n" << p.Band();
  ASSERT_GE(p.end.year, 1940) << "the game did not reach 1940";
  // No war before the one our events declare.
  ASSERT_GT(p.firstAtWar.year, 0) << "France never went to war";
  EXPECT_TRUE(p.firstAtWar.IsAfter(GameDate(0, 8, 0, 1939)))
      << "France was at war on " << Text(p.firstAtWar) << " with " << p.firstEnemies;
  EXPECT_NE(p.firstEnemies.find("GER"), std::string::npos) << "France's first war was with " << p.firstEnemies;
  EXPECT_TRUE(p.germanyAtWarWithPoland) << "Germany never attacked Poland";
  // The event's sheet, and the player's choice on the band with the event's name.
  EXPECT_TRUE(p.shot) << "the event's sheet was never on the screen in September 1939";
  EXPECT_TRUE(p.BandHas("Declare war on Germany") && p.BandHas("Germany invades Poland"))
      << "the player's choice on the German attack is not on the band:\n" << p.Band();
  EXPECT_TRUE(p.AtWarWith("GER")) << "France is not at war with Germany at the start of 1940";
  EXPECT_EQ(p.blows, 0) << "coups or assassinations staged against France";
  std::printf("France first at war on %s with %s\n", Text(p.firstAtWar).c_str(), p.firstEnemies.c_str());
}

// As Germany to 1939, every event answered with its first option: the union with Austria, the
// demand for the border lands. Germany is at war in those years only where our events declare
// it: with Czechoslovakia, should the conference fail, from October 1938; else with no one.
TEST(FranceToWarProgram, GermanyIsAtWarBefore1939OnlyWhereTheEventsDeclareIt) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  const Played p = PlayAs("GER", 1939, 8, "germany_border_lands.png");
  ASSERT_TRUE(p.started) << "the menus did not lead into the game as Germany";
  ASSERT_TRUE(p.fastest) << "the band never told the fastest speed:\n" << p.Band();
  ASSERT_GE(p.end.year, 1939) << "the game did not reach 1939";
  EXPECT_TRUE(p.BandHas("Bring Austria into the Reich")) << "the union with Austria was not chosen:\n" << p.Band();
  EXPECT_TRUE(p.shot) << "the border-land crisis never showed its sheet in September 1938";
  if (p.firstAtWar.year > 0) {
    EXPECT_TRUE(p.firstAtWar.IsAfter(GameDate(0, 8, 29, 1938)))
        << "Germany was at war on " << Text(p.firstAtWar) << " with " << p.firstEnemies;
    EXPECT_NE(p.firstEnemies.find("CZE"), std::string::npos) << "Germany's first war, on " << Text(p.firstAtWar);
    EXPECT_TRUE(p.BandHas("Settle it by force")) << "a war no event of ours declared:\n" << p.Band();
  }
  EXPECT_EQ(p.blows, 0) << "coups or assassinations staged against Germany";
  std::printf("Germany first at war on %s with %s\n", p.firstAtWar.year ? Text(p.firstAtWar).c_str() : "no day",
              p.firstEnemies.c_str());
}

}  // namespace

#endif
